/*
 * Holds the playing state of one armature and moves its timeline. Both play calls and
 * gotoAndPause() go through startMovement(), which shows frame 0 at once. update() sends a pending
 * Start, adds the time, has the armature show the result and then sends the end events. Since a
 * callback may start or stop a movement, each start and stop raises generation_; emit() compares
 * it around the callback, and update() leaves when it has changed.
 */
#include "engine/gfx/actions/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/gfx/actions/Armature.h"

namespace engine {
namespace {

// A bound on the loop events one frame may send: a huge frame must not flood callers.
constexpr int kMaxLoopEventsPerFrame = 1000;

// Absorbs the rounding of summed frame steps (a 0.4 s movement ends on the 24th frame at
// 60 frames a second, not the 25th).
constexpr double kFrameSlack = 1e-4;

const std::string kNoMovement;

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature, std::shared_ptr<const AnimationData> data)
    : armature_(armature), data_(std::move(data)) {}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
  return movement_ ? movement_->name : kNoMovement;
}

int ArmatureAnimation::getMovementCount() const {
  return data_ ? static_cast<int>(data_->movements.size()) : 0;
}

void ArmatureAnimation::play(const std::string& movement, int /*durationTo*/, int loop) {
  const AnimationMovement* found = data_ ? data_->findMovement(movement) : nullptr;
  if (found == nullptr) {
    log("armature \"%s\": no movement \"%s\"", data_ ? data_->name.c_str() : "",
        movement.c_str());
    return;
  }
  startMovement(found, loop, true);
}

void ArmatureAnimation::playWithIndex(int index, int /*durationTo*/, int loop) {
  const AnimationMovement* found = data_ ? data_->movementAt(index) : nullptr;
  if (found == nullptr) {
    log("armature \"%s\": no movement at index %d (it has %d)", data_ ? data_->name.c_str() : "",
        index, getMovementCount());
    return;
  }
  startMovement(found, loop, true);
}

void ArmatureAnimation::gotoAndPause(const std::string& movement, int frame) {
  const AnimationMovement* found = data_ ? data_->findMovement(movement) : nullptr;
  if (found == nullptr) {
    log("armature \"%s\": no movement \"%s\"", data_ ? data_->name.c_str() : "",
        movement.c_str());
    return;
  }
  startMovement(found, 0, false);
  // A movement of 10 frames takes 0 to 9, so 12 shows frame 9 and -1 shows frame 0.
  frameTime_ = std::clamp(frame, 0, found->duration - 1);
  armature_->showFrame(*found, static_cast<float>(frameTime_));
}

void ArmatureAnimation::startMovement(const AnimationMovement* movement, int loop, bool playing) {
  ++generation_;
  movement_ = movement;
  frameTime_ = 0;
  loop_ = loop < 0 ? movement->loop : loop > 0;
  playing_ = playing;
  paused_ = false;
  // Only noted here and sent by the next update(), so a callback that calls play() is not entered
  // again from within itself.
  startPending_ = playing;
  armature_->showFrame(*movement, 0);
}

void ArmatureAnimation::stop() {
  ++generation_;
  playing_ = false;
  paused_ = false;
  startPending_ = false;
}

void ArmatureAnimation::pause() {
  if (playing_) paused_ = true;
}

void ArmatureAnimation::resume() { paused_ = false; }

bool ArmatureAnimation::emit(MovementEventType type, const std::string& movementId) {
  if (!callback_) return true;
  // The counter is compared rather than movement_, because a callback may start the same movement
  // again. Reading it after the callback needs this object alive, which Armature::update() sees to
  // by holding the armature during the call.
  const unsigned before = generation_;
  MovementEventCallback callback = callback_;  // the callback may replace itself
  callback(armature_, type, movementId);
  return generation_ == before;
}

void ArmatureAnimation::update(float dt) {
  if (movement_ == nullptr || !playing_ || paused_) return;
  const AnimationMovement& movement = *movement_;
  if (startPending_) {
    startPending_ = false;
    if (!emit(MovementEventType::Start, movement.name)) return;
  }
  // Seconds become timeline frames: 0.5 s at a rate of 24 adds 12. A negative dt adds nothing.
  frameTime_ += static_cast<double>(std::max(0.0f, dt)) * data_->frameRate;
  const double length = movement.duration;
  if (frameTime_ + kFrameSlack < length) {
    armature_->showFrame(movement, static_cast<float>(frameTime_));
    return;
  }
  if (!loop_) {
    frameTime_ = length;
    // Cleared before the event goes out, so that a play() made by the callback is not undone
    // afterwards.
    playing_ = false;
    armature_->showFrame(movement, static_cast<float>(frameTime_));
    emit(MovementEventType::Complete, movement.name);
    return;
  }
  // One long step can finish several passes: with a length of 10 and a time of 25, passes is 2 and
  // 5 frames remain.
  const double passes = std::floor((frameTime_ + kFrameSlack) / length);
  // The slack can count a pass slightly early: 9.99995 of 10 is one pass and leaves -0.00005,
  // which is raised to 0.
  frameTime_ = std::max(0.0, frameTime_ - passes * length);
  armature_->showFrame(movement, static_cast<float>(frameTime_));
  // The limit is applied to the double, before the cast, because a huge count would not fit an
  // int.
  const int events = static_cast<int>(std::min(passes, double(kMaxLoopEventsPerFrame)));
  for (int i = 0; i < events; ++i) {
    if (!emit(MovementEventType::LoopComplete, movement.name)) return;
  }
}

}  // namespace engine
