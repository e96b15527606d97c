// Armatures from the animation fixture under tests/fixtures/anim/: movements played by
// name and index with their events in order, poses per frame, and bad files reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "tests/unit/engine_actions/ActionTestFixture.h"

namespace engine {
namespace {

// Gives the prefix of the strings that the tests collect in events_, such as "start" in
// "start:once". The final return is reached only by a value outside the three cases.
const char* eventName(MovementEventType type) {
  switch (type) {
    case MovementEventType::Start:
      return "start";
    case MovementEventType::Complete:
      return "complete";
    case MovementEventType::LoopComplete:
      return "loop";
  }
  return "?";
}

// Gives each test empty animation, frame, texture and file caches and a search path that ends at
// the fixture folder, so a name like "anim/demo.ExportJson" resolves there and nothing loaded by
// an earlier test can satisfy a lookup.
class ArmatureTest : public ActionTestFixture {
 protected:
  void SetUp() override {
    ActionTestFixture::SetUp();
    // This also resets FileUtils, so the search path has to be set after it.
    resetCaches();
    FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/tests/fixtures/"});
  }
  void TearDown() override {
    // The base class goes first because it takes down the node tree; the caches are reset only
    // once root_ has let go of its armatures.
    ActionTestFixture::TearDown();
    resetCaches();
  }
  static void resetCaches() {
    ArmatureDataManager::resetForTests();
    SpriteFrameCache::resetForTests();
    TextureCache::resetForTests();
    FileUtils::resetForTests();
  }

  // Loads the demo file, creates its armature, routes its events into events_ and puts it under
  // root_, where step() advances it. The load is checked with EXPECT, so a failure is recorded but
  // the test goes on.
  std::shared_ptr<Armature> addDemo() {
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/demo.ExportJson"));
    auto armature = Armature::create("demo");
    // The callback keeps a pointer to the fixture. That holds because TearDown() releases root_
    // and its children while events_ still exists.
    armature->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string& id) {
          events_.push_back(std::string(eventName(type)) + ":" + id);
        });
    root_->addChild(armature);
    return armature;
  }

  std::vector<std::string> events_;
};

// The steps add up to 6 + 6 + 11 + 1 = 24 ticks of 1/60 s, so the last single step is the one that
// must bring the end of the movement.
TEST_F(ArmatureTest, PlaysAMovementOnceWithItsPosesAndEventsInOrder) {
  auto armature = addDemo();
  ArmatureAnimation* animation = armature->getAnimation();
  EXPECT_EQ(animation->getMovementCount(), 3);
  animation->play("once");
  EXPECT_TRUE(events_.empty());  // events come from the frame, never from inside play()
  Sprite* body = armature->getLayerSprite(0);
  Sprite* glow = armature->getLayerSprite(1);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(body->isVisible());
  EXPECT_FALSE(glow->isVisible());  // its first key shows nothing

  step(6);  // 0.1 s = one timeline frame at 10 per second
  EXPECT_EQ(events_, std::vector<std::string>{"start:once"});
  EXPECT_NEAR(body->getPositionX(), 5, 1e-3);  // halfway through the tween
  // Halfway to 255 is 127.5, so a tolerance of 1 accepts rounding in either direction.
  EXPECT_NEAR(body->getOpacity(), 128, 1);
  EXPECT_TRUE(glow->isVisible());
  EXPECT_EQ(glow->getScaleX(), 2);

  step(6);
  // Twelve ticks are 0.2 s, two timeline frames, which lands on a key. The exact comparison means
  // that rounding in the summed ticks must not leave the pose just short of it.
  EXPECT_EQ(body->getPositionX(), 10);
  EXPECT_EQ(body->getOpacity(), 255);
  // The test loads no atlas itself: "blue.png" is in the emptied cache only because addDemo()
  // brought it in along with the animation.
  EXPECT_EQ(body->getFrame().rect, SpriteFrameCache::getInstance()->findFrame("blue.png")->rect);

  step(11);  // 23 frames: not over yet
  EXPECT_TRUE(animation->isPlaying());
  step(1);  // 24 frames = 0.4 s = the movement's four timeline frames
  EXPECT_EQ(events_, (std::vector<std::string>{"start:once", "complete:once"}));
  EXPECT_FALSE(animation->isPlaying());
  // Half a second more must neither repeat the completion event nor change the pose.
  step(30);
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_TRUE(body->isVisible());  // the last frame stays shown
  EXPECT_EQ(body->getPositionX(), 10);
}

TEST_F(ArmatureTest, ALoopingPlayReportsEveryPassAndLoopCanBeOverridden) {
  auto armature = addDemo();
  ArmatureAnimation* animation = armature->getAnimation();
  animation->playWithIndex(1);  // "wait" loops by default: 0.3 s a pass
  // 54 ticks are 0.9 s, three passes of 18 ticks. The start is reported once for the play, not
  // once per pass, and a looping play reports no completion.
  step(54);
  EXPECT_EQ(events_, (std::vector<std::string>{"start:wait", "loop:wait", "loop:wait", "loop:wait"}));
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_EQ(animation->getCurrentMovementID(), "wait");

  events_.clear();
  // The third argument overrides the movement's own loop setting: 0 plays one pass and 1 repeats.
  // Playing the movement that is already running starts it over, so a new start event is expected.
  animation->play("wait", -1, 0);  // once, although the movement loops
  step(18);
  EXPECT_EQ(events_, (std::vector<std::string>{"start:wait", "complete:wait"}));

  events_.clear();
  animation->play("success", -1, 1);  // loops, although the movement does not; 0.5 s a pass
  // 30 ticks are 0.5 s, exactly one pass, and its end is reported as a loop instead of a
  // completion.
  step(30);
  EXPECT_EQ(events_, (std::vector<std::string>{"start:success", "loop:success"}));
  EXPECT_EQ(armature->getLayerSprite(0)->getRotation(), 90);
}

// The callback runs while the armature is being advanced, so it may replace the current movement
// or drop the armature's last owner in the middle of that update. Both have to work.
TEST_F(ArmatureTest, CallbacksMayChainPlaysOrRemoveTheArmature) {
  auto armature = addDemo();
  // This replaces the callback that addDemo() installed; otherwise the events would be recorded
  // without the chaining.
  armature->getAnimation()->setMovementEventCallFunc(
      [this](Armature* a, MovementEventType type, const std::string& id) {
        events_.push_back(std::string(eventName(type)) + ":" + id);
        if (type == MovementEventType::Complete && id == "once") a->getAnimation()->play("success");
        if (type == MovementEventType::Complete && id == "success") a->removeFromParent();
      });
  armature->getAnimation()->play("once");
  std::weak_ptr<Armature> weak = armature;
  armature.reset();  // only its parent holds it now
  // 24 ticks for "once" and 30 for "success" leave no spare tick, so a play started from the
  // completion callback must not cost an extra frame.
  step(24 + 30);
  EXPECT_EQ(events_, (std::vector<std::string>{"start:once", "complete:once", "start:success",
                                               "complete:success"}));
  // Expiry shows that the removal freed the armature and that nothing in the running update kept a
  // reference.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(root_->getChildrenCount(), 0u);
}

TEST_F(ArmatureTest, GotoAndPauseStopAndUnknownMovementsChangeNothingElse) {
  auto armature = addDemo();
  ArmatureAnimation* animation = armature->getAnimation();
  // Poses the armature without playing: 60 ticks would cover more than three passes of "wait", yet
  // no event may arrive while the layer stays visible.
  animation->gotoAndPause("wait");
  step(60);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_TRUE(armature->getLayerSprite(0)->isVisible());
  animation->play("wait");  // the chosen box plays from the reset

  // The two failed plays come right after a valid one. They must only log, leaving "wait" current
  // and its timing untouched, so 18 ticks later its first loop event is still due.
  LogCapture capture;
  animation->play("no-such");
  animation->playWithIndex(7);
  EXPECT_TRUE(capture.contains("no movement \"no-such\""));
  EXPECT_TRUE(capture.contains("no movement at index 7 (it has 3)"));
  EXPECT_EQ(animation->getCurrentMovementID(), "wait");
  step(18);
  EXPECT_EQ(events_, (std::vector<std::string>{"start:wait", "loop:wait"}));

  // Stopping is silent: the count stays at two, with no completion event for the interrupted
  // movement.
  animation->stop();
  step(60);
  EXPECT_EQ(events_.size(), 2u);

  // A name nobody registered: an empty armature that logs and plays nothing.
  auto empty = Armature::create("nobody");
  EXPECT_TRUE(capture.contains("no animation \"nobody\""));
  root_->addChild(empty);
  // Playing on an armature without data must be harmless. Its movement count is 0 and
  // getLayerSprite() returns null, so callers have to check the pointer.
  empty->getAnimation()->play("idle");
  step(5);
  EXPECT_EQ(empty->getAnimation()->getMovementCount(), 0);
  EXPECT_EQ(empty->getLayerSprite(0), nullptr);
}

TEST_F(ArmatureTest, BadAnimationFilesAreReportedAndKeepNothing) {
  ArmatureDataManager* manager = ArmatureDataManager::getInstance();
  struct BadFile {
    const char* file;
    const char* logged;
  };
  const BadFile files[] = {
      {"anim/bad.ExportJson", "movement \"wait\" appears twice"},
      {"anim/missing_atlas.ExportJson", "lacks its atlas \"nowhere0.plist\""},
      {"anim/none.ExportJson", "no animation file \"anim/none.ExportJson\""},
  };
  for (const BadFile& bad : files) {
    SCOPED_TRACE(bad.file);
    // A new capture for each file makes sure the expected message comes from this load and not
    // from the one before.
    LogCapture capture;
    EXPECT_FALSE(manager->addArmatureFileInfo(bad.file));
    EXPECT_TRUE(capture.contains(bad.logged));
  }
  // A rejected file must leave no entry behind, not even the part that was read before the error.
  EXPECT_EQ(manager->getAnimationData("bad"), nullptr);
  EXPECT_EQ(manager->getAnimationData("missing_atlas"), nullptr);
}

// Calls the parser directly on text, so it needs no node tree, caches or files.
TEST(AnimationDataTest, MalformedTextsGiveTheirReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Some texts break two rules, so the order of the checks matters: a "frameRate" of 0 beside an
  // empty "movements" must be reported for its "frameRate". The sixth text shows that an empty
  // "movements" array counts as having none.
  const Case cases[] = {
      {"{ not json", "not JSON"},
      {R"([1, 2])", "top level is not an object"},
      {R"({"version": 2, "name": "a", "movements": []})", "unknown \"version\" 2"},
      {R"({"version": 1, "movements": []})", "no \"name\""},
      {R"({"version": 1, "name": "a", "frameRate": 0, "movements": []})", "\"frameRate\""},
      {R"({"version": 1, "name": "a", "movements": []})", "no \"movements\""},
      {R"({"version": 1, "name": "a", "textures": [3], "movements": []})", "\"textures\""},
      {R"({"version": 1, "name": "a", "movements": [{"layers": []}]})", "movement 0: no \"name\""},
      {R"({"version": 1, "name": "a", "movements": [{"name": "m", "layers": []}]})",
       "movement 0 \"m\": no \"layers\""},
      {R"({"version": 1, "name": "a", "movements": [{"name": "m", "layers": [{"keys": []}]}]})",
       "has no frames"},
      {R"({"version": 1, "name": "a", "movements": [{"name": "m", "layers": [{"keys": [{"duration": 0}]}]}]})",
       "layer 0 key 0: \"duration\""},
      {R"({"version": 1, "name": "a", "movements": [{"name": "m", "layers": [{"keys": [{"opacity": 300}]}]}]})",
       "\"opacity\" must be 0..255"},
      {R"({"version": 1, "name": "a", "movements": [{"name": "m", "layers": [{"keys": [{"frame": 5}]}]}]})",
       "\"frame\" is not a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(parseAnimationData(c.text, &error).has_value());
    // Only a part of the message is compared, and the full text is printed when that part is
    // absent.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
