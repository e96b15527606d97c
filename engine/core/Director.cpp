/*
 * Drives the frame loop and maps the design picture onto the window. Each frame goes through
 * step(), which run() feeds with measured time and stepFrames() with the nominal interval. Scene
 * calls only fill pendingScene_, and step() makes the switch before it updates the scheduler. The
 * fit is computed anew from frame size, design size and policy on every query, so the setters have
 * nothing to refresh.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

DesignFit FitDesign(const Size& frame, const Size& design, ResolutionPolicy policy) {
  DesignFit fit{0, 0, frame.width, frame.height};
  // The negated tests also catch NaN; a design without a positive size would break the divisions
  // below, so it gets the whole frame.
  if (policy == ResolutionPolicy::ExactFit || !(design.width > 0) || !(design.height > 0)) {
    return fit;
  }
  // The axis that limits the scale is covered whole; the other one gets the bars.
  const float byWidth = frame.width / design.width;
  const float byHeight = frame.height / design.height;
  // For an 800x480 design in a 1920x1080 frame the scales are 2.4 and 2.25, so height limits: the
  // picture is 1800 wide and x is 60.
  if (byWidth <= byHeight) {
    fit.height = design.height * byWidth;
    // Rounding can make the product slightly larger than the frame; floor would then give -1,
    // hence the clamp to 0.
    fit.y = std::max(0.0f, std::floor((frame.height - fit.height) / 2));
  } else {
    fit.width = design.width * byHeight;
    fit.x = std::max(0.0f, std::floor((frame.width - fit.width) / 2));
  }
  return fit;
}

Director::Director() = default;

Director* Director::getInstance() {
  static Director* instance = new Director();
  return instance;
}

void Director::resetForTests() {
  Director* self = getInstance();
  self->scheduler_.resetState();
  self->interval_ = 1.0 / 60.0;
  self->animating_ = true;
  self->displayStats_ = false;
  self->frameSize_ = Size{800, 480};
  self->designSize_ = Size{800, 480};
  self->policy_ = ResolutionPolicy::ExactFit;
  // Dropped without onExit: a test's scene may refer to objects already gone.
  self->runningScene_.reset();
  self->pendingScene_.reset();
  self->ending_ = false;
  self->totalFrames_ = 0;
  self->totalTime_ = 0;
}

Scheduler& Director::getScheduler() { return scheduler_; }

void Director::setAnimationInterval(double seconds) {
  // NaN fails the first test and is refused too; the previous interval stays in force.
  if (!(seconds > 0) || seconds > 10) {
    log("Director: frame interval %g s refused", seconds);
    return;
  }
  interval_ = seconds;
}

double Director::getAnimationInterval() const { return interval_; }

void Director::startAnimation() { animating_ = true; }
void Director::stopAnimation() { animating_ = false; }
bool Director::isAnimating() const { return animating_; }

void Director::setDisplayStats(bool on) { displayStats_ = on; }
bool Director::isDisplayStats() const { return displayStats_; }

void Director::setFrameSize(float width, float height) {
  if (!(width > 0) || !(height > 0)) {
    log("Director: frame size %gx%g refused", width, height);
    return;
  }
  frameSize_ = Size{width, height};
}

Size Director::getFrameSize() const { return frameSize_; }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!(width > 0) || !(height > 0)) {
    log("Director: design size %gx%g refused", width, height);
    return;
  }
  designSize_ = Size{width, height};
  policy_ = policy;
}

Size Director::getWinSize() const { return designSize_; }

DesignFit Director::getDesignFit() const { return FitDesign(frameSize_, designSize_, policy_); }

float Director::getScaleX() const { return getDesignFit().width / designSize_.width; }
float Director::getScaleY() const { return getDesignFit().height / designSize_.height; }

void Director::runWithScene(std::shared_ptr<Scene> scene) {
  if (runningScene_ || pendingScene_) {
    log("Director: runWithScene with a scene already set; replacing it");
  }
  replaceScene(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
  if (!scene) {
    log("Director: replaceScene with no scene ignored");
    return;
  }
  // A second call before the next step replaces the queued scene, which then never gets onEnter.
  pendingScene_ = std::move(scene);
}

std::shared_ptr<Scene> Director::getRunningScene() const { return runningScene_; }

void Director::applyPendingScene() {
  if (!pendingScene_) return;
  // Emptying the slot before the callbacks lets a replaceScene() made inside them queue for the
  // next step. During onExit getRunningScene() returns null.
  std::shared_ptr<Scene> next = std::move(pendingScene_);
  pendingScene_.reset();
  // The old scene stays alive until its onExit has returned.
  std::shared_ptr<Scene> old = std::move(runningScene_);
  if (old) old->onExit();
  runningScene_ = next;
  next->onEnter();
  next->onEnterTransitionDidFinish();
}

void Director::step(float dt) {
  // Negative and NaN steps become 0, so game time never runs backwards.
  if (!(dt >= 0)) dt = 0;
  applyPendingScene();
  scheduler_.update(dt);
  if (animating_ && runningScene_) runningScene_->render();
  ++totalFrames_;
  totalTime_ += dt;
}

void Director::stepFrames(int frames) {
  for (int i = 0; i < frames; ++i) step(static_cast<float>(interval_));
}

void Director::run(double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  // An end() called before run() is forgotten here.
  ending_ = false;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  Clock::time_point nextFrame = start;
  while (!ending_) {
    Clock::time_point now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // The first step gets a dt close to 0. The time limit is tested after the step, so at least
    // one frame runs.
    step(dt);
    if (maxSeconds > 0 &&
        std::chrono::duration<double>(Clock::now() - start).count() >= maxSeconds) {
      break;
    }
    // The interval may change inside a frame (foreground/background); pace by the new one.
    nextFrame +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
    now = Clock::now();
    // With a 0.1 s interval, a 0.03 s frame sleeps about 0.07 s, while a 0.25 s frame restarts the
    // pacing from now.
    if (nextFrame < now) nextFrame = now;  // late: no burst of frames to catch up
    std::this_thread::sleep_until(nextFrame);
  }
}

void Director::end() { ending_ = true; }
bool Director::isEnding() const { return ending_; }

uint64_t Director::getTotalFrames() const { return totalFrames_; }
double Director::getTotalTime() const { return totalTime_; }

}  // namespace engine
