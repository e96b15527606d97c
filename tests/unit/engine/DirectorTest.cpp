/*
 * Steps the Director by hand and checks what a frame does: it advances the scheduler, applies a
 * pending scene change and draws the running scene. Scenes write their lifecycle calls to an event
 * list, so their order can be compared as text. Other tests cover fitting the design size into the
 * frame, the run loop with its two ways to stop, and the reset that separates one test from the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"

namespace engine {
namespace {

// Appends "name.call" to a list owned by the test. Scenes that share one list show how their calls
// interleave, such as first.exit before second.enter. The overrides do not call the base class.
class RecordingScene : public Scene {
 public:
  RecordingScene(std::string name, std::vector<std::string>& events)
      : name_(std::move(name)), events_(events) {}
  void onEnter() override { events_.push_back(name_ + ".enter"); }
  void onEnterTransitionDidFinish() override { events_.push_back(name_ + ".finish"); }
  void onExit() override { events_.push_back(name_ + ".exit"); }
  void render() override { events_.push_back(name_ + ".render"); }
  std::string sceneName() const override { return name_; }

 private:
  std::string name_;
  std::vector<std::string>& events_;
};

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::resetForTests(); }
  void TearDown() override { Director::resetForTests(); }
  // Bound when the fixture is built, before SetUp resets the Director, so the tests rely on the
  // reset renewing that same object in place.
  Director& director = *Director::getInstance();
};

TEST_F(DirectorTest, SceneChangesApplyAtTheNextStepInLifecycleOrder) {
  std::vector<std::string> events;
  auto first = std::make_shared<RecordingScene>("first", events);
  director.runWithScene(first);
  EXPECT_EQ(director.getRunningScene(), nullptr);
  director.step(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"first.enter", "first.finish", "first.render"}));
  EXPECT_EQ(director.getRunningScene(), first);

  events.clear();
  // A scheduled callback replaces the scene; the switch waits for the next frame.
  director.getScheduler().scheduleOnce(
      nullptr,
      [&](float) { director.replaceScene(std::make_shared<RecordingScene>("second", events)); },
      0.0f);
  director.step(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"first.render"}));
  director.step(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"first.render", "first.exit", "second.enter",
                                              "second.finish", "second.render"}));
  EXPECT_EQ(director.getRunningScene()->sceneName(), "second");
}

TEST_F(DirectorTest, SteppingAdvancesTheSchedulerAndDrawsOnlyWhileAnimating) {
  std::vector<std::string> events;
  director.runWithScene(std::make_shared<RecordingScene>("s", events));
  int updates = 0;
  director.getScheduler().scheduleUpdate(&updates, 0, [&](float) { ++updates; });
  // A quarter is exact in binary, so four frames add up to exactly 1.0 in the check below.
  director.setAnimationInterval(0.25);
  director.stepFrames(4);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(director.getTotalFrames(), 4u);
  EXPECT_DOUBLE_EQ(director.getTotalTime(), 1.0);

  // Stopping the animation halts drawing but not time: three more frames raise updates from 4 to 7
  // while the event list keeps its length.
  director.stopAnimation();
  size_t drawn = events.size();
  director.stepFrames(3);
  EXPECT_EQ(updates, 7);
  EXPECT_EQ(events.size(), drawn);
  director.startAnimation();
  director.stepFrames(1);
  EXPECT_EQ(events.back(), "s.render");

  director.setAnimationInterval(0);  // refused
  EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 0.25);
}

TEST_F(DirectorTest, ExactFitScalesEachAxisOnItsOwn) {
  director.setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
  // 1600 / 800 = 2 across and 720 / 480 = 1.5 up, while the size in design units stays 800 x 480.
  director.setFrameSize(1600, 720);
  EXPECT_FLOAT_EQ(director.getWinSize().width, 800);
  EXPECT_FLOAT_EQ(director.getWinSize().height, 480);
  EXPECT_FLOAT_EQ(director.getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(director.getScaleY(), 1.5f);
}

// The letterbox scales both axes alike by the tighter one and centres the picture on
// whole pixels; the design size stays when a host changes the policy.
TEST_F(DirectorTest, LetterboxKeepsTheAspectBetweenBars) {
  director.setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
  director.setResolutionPolicy(ResolutionPolicy::Letterbox);
  EXPECT_FLOAT_EQ(director.getWinSize().width, 800);
  struct Case {
    float frameWidth, frameHeight;
    float x, y, width, height;
  };
  // The scale is the smaller of width / 800 and height / 480. For 400 x 480 that is 0.5, giving
  // 400 x 240 with bars of (480 - 240) / 2 = 120. For 1001 x 480 the spare 201 halves to 100.5,
  // which is cut to 100.
  const Case cases[] = {
      {800, 480, 0, 0, 800, 480},    {1600, 960, 0, 0, 1600, 960}, {1000, 480, 100, 0, 800, 480},
      {1001, 480, 100, 0, 800, 480}, {800, 800, 0, 160, 800, 480}, {400, 480, 0, 120, 400, 240},
  };
  for (const Case& c : cases) {
    director.setFrameSize(c.frameWidth, c.frameHeight);
    const DesignFit fit = director.getDesignFit();
    const std::string frame = std::to_string(int(c.frameWidth)) + "x" +
                              std::to_string(int(c.frameHeight));
    EXPECT_FLOAT_EQ(fit.x, c.x) << frame;
    EXPECT_FLOAT_EQ(fit.y, c.y) << frame;
    EXPECT_FLOAT_EQ(fit.width, c.width) << frame;
    EXPECT_FLOAT_EQ(fit.height, c.height) << frame;
    EXPECT_FLOAT_EQ(director.getScaleX(), director.getScaleY()) << frame;
  }
}

TEST_F(DirectorTest, RunReturnsOnEndOrAfterItsTimeLimit) {
  director.setAnimationInterval(0.001);
  int frames = 0;
  director.getScheduler().scheduleUpdate(&frames, 0, [&](float) {
    if (++frames == 5) director.end();
  });
  director.run(10.0);
  EXPECT_EQ(frames, 5);
  EXPECT_TRUE(director.isEnding());

  director.getScheduler().unscheduleAll();
  director.run(0.05);  // no end(): the limit stops it
  // The first run used up 5 frames, so a higher total shows that an earlier end() does not block a
  // later run.
  EXPECT_GT(director.getTotalFrames(), 5u);
  EXPECT_GE(director.getTotalTime(), 0.04);
}

TEST_F(DirectorTest, ResetGivesAFreshDirectorWithTheSameScheduler) {
  Scheduler* scheduler = &director.getScheduler();
  int calls = 0;
  scheduler->scheduleUpdate(&calls, 0, [&](float) { ++calls; });
  scheduler->performInMainThread([&] { ++calls; });
  std::vector<std::string> events;
  director.runWithScene(std::make_shared<RecordingScene>("s", events));
  director.setAnimationInterval(0.25);
  director.stepFrames(1);

  Director::resetForTests();
  EXPECT_EQ(&director.getScheduler(), scheduler);
  EXPECT_EQ(director.getRunningScene(), nullptr);
  EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(director.getTotalFrames(), 0u);
  int before = calls;
  // The scheduler object outlives the reset, so its old entries have to be cleared: with the
  // update still registered, these two frames would raise calls by 2.
  director.stepFrames(2);
  EXPECT_EQ(calls, before);
}

}  // namespace
}  // namespace engine
