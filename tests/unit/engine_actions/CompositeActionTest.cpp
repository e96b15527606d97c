// Sequences, spawns, repeats and functions: order, long frames, and actions that stop or
// remove their own node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gfx/actions/Blink.h"
#include "engine/gfx/actions/CallFunc.h"
#include "engine/gfx/actions/CallFuncN.h"
#include "engine/gfx/actions/DelayTime.h"
#include "engine/gfx/actions/FadeOut.h"
#include "engine/gfx/actions/Hide.h"
#include "engine/gfx/actions/MoveBy.h"
#include "engine/gfx/actions/MoveTo.h"
#include "engine/gfx/actions/Repeat.h"
#include "engine/gfx/actions/RepeatForever.h"
#include "engine/gfx/actions/RotateBy.h"
#include "engine/gfx/actions/ScaleTo.h"
#include "engine/gfx/actions/Sequence.h"
#include "engine/gfx/actions/Show.h"
#include "engine/gfx/actions/Spawn.h"
#include "tests/unit/engine_actions/ActionTestFixture.h"

namespace engine {
namespace {

// Adds a log of function calls to the running tree, so a test can check the order of a sequence's
// instant steps beside the positions its timed steps produce.
class CompositeActionTest : public ActionTestFixture {
 protected:
  // The text is copied into the function, but the fixture is held by pointer; the base TearDown()
  // releases root_ before calls_ is destroyed.
  std::shared_ptr<CallFunc> record(const std::string& what) {
    return CallFunc::create([this, what] { calls_.push_back(what); });
  }
  std::vector<std::string> calls_;
};

// The timed steps last 0.2 + 0.1 + 0.1 s, 24 ticks in all, which the checks split into 6, 6, 6, 3
// and 3. Values inside a step are compared with a tolerance, those at its end exactly.
TEST_F(CompositeActionTest, SequenceRunsEachStepFromWhereTheLastLeftOff) {
  auto node = addNode();
  node->runAction(Sequence::create({MoveTo::create(0.2f, {100, 0}), record("moved"),
                                    DelayTime::create(0.1f), MoveBy::create(0.1f, {0, 50}),
                                    record("raised")}));
  step(6);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  step(6);  // 0.2 s: the move is over exactly and its function has run
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(calls_, std::vector<std::string>{"moved"});
  step(6);  // the delay
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  // Three ticks are half of the 0.1 s raise, so y is 25 of 50. MoveBy takes its start when its
  // turn comes, which is why x stays at the 100 that MoveTo reached.
  step(3);
  EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  step(3);
  EXPECT_EQ(node->getPosition(), Vec2(100, 50));
  EXPECT_EQ(calls_, (std::vector<std::string>{"moved", "raised"}));
  // The sequence leaves the node in the same tick in which its last function runs.
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One 5 s frame is far longer than either action, 0.2 s and 0.15 s. The time left after a step has
// to pass on to the next, and each step must reach its end value before the following one reads
// its start.
TEST_F(CompositeActionTest, OneLongFrameFinishesEveryStepInOrder) {
  auto node = addNode();
  node->runAction(Sequence::create({record("a"), MoveTo::create(0.1f, {10, 0}), record("b"),
                                    MoveBy::create(0.1f, {0, 10}), record("c")}));
  auto other = addNode();
  int passes = 0;
  // Three passes of one unit give x = 3. The counter is captured by reference, so it has to
  // outlive the action, which ends within the single step below.
  other->runAction(Repeat::create(
      Sequence::create({MoveBy::create(0.05f, {1, 0}), CallFunc::create([&] { ++passes; })}), 3));
  step(1, 5.0f);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  EXPECT_EQ(other->getPosition(), Vec2(3, 0));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, SpawnRunsTogetherAndEachPartEndsOnItsOwnTime) {
  auto node = addNode();
  auto spawn = Spawn::create({MoveTo::create(0.5f, {100, 0}), ScaleTo::create(0.25f, 0.5f),
                              FadeOut::create(0.5f)});
  // A spawn lasts as long as its longest part.
  EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
  node->runAction(spawn);
  // 15 ticks are 0.25 s: the scaling is over while the move and the fade are halfway, at 50 and
  // about 127.5.
  step(15);
  EXPECT_EQ(node->getScale(), 0.5f);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  EXPECT_NEAR(node->getOpacity(), 128, 1);
  step(15);
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The x offsets -2, +4, -2 and the y offsets -2, +4, -2 both add up to zero, so each pass ends
// where it began. A move takes 3 ticks, a pass 15 and three passes 45.
TEST_F(CompositeActionTest, ShakeRepeatedThreeTimesReturnsHome) {
  auto scene = addNode();
  scene->setPosition(400, 240);
  auto shake = Sequence::create({MoveBy::create(0.05f, {-2, 0}), MoveBy::create(0.05f, {4, 0}),
                                 MoveBy::create(0.05f, {-2, -2}), MoveBy::create(0.05f, {0, 4}),
                                 MoveBy::create(0.05f, {0, -2}), record("pass")});
  scene->runAction(Repeat::create(shake, 3));
  step(3);
  EXPECT_EQ(scene->getPosition(), Vec2(398, 240));
  step(3);
  EXPECT_EQ(scene->getPosition(), Vec2(402, 240));
  step(38);  // 44 frames
  // At tick 44 the passes that ended at ticks 30 and 15 are counted, and the third is one tick
  // from its end.
  EXPECT_EQ(calls_.size(), 2u);
  EXPECT_EQ(scene->getNumberOfRunningActions(), 1u);
  step(1);  // 45 frames = 0.75 s
  EXPECT_EQ(calls_.size(), 3u);
  // The exact comparison means that fifteen relative moves must leave no rounding drift behind.
  EXPECT_EQ(scene->getPosition(), Vec2(400, 240));
  EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatForeverKeepsItsPhaseUntilStopped) {
  auto light = addNode();
  light->runAction(RepeatForever::create(RotateBy::create(2.0f, -360)));
  // 600 ticks are 10 s, five turns of 2 s. The angle adds up to 5 * -360 = -1800 and is not
  // wrapped back into one turn.
  step(600);
  EXPECT_EQ(light->getRotation(), -1800);
  EXPECT_EQ(light->getNumberOfRunningActions(), 1u);

  // Frames that end in the middle of a pass carry the rest into the next pass.
  auto finger = addNode();
  finger->runAction(RepeatForever::create(Sequence::create(
      {ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 0.9f), record("beat")})));
  // A pass lasts 1 s, so the fourth frame, from 0.9 to 1.2 s, crosses its end with 0.2 s left
  // over. With that rest carried on, 1.5 s is exactly the end of the second pass's first scaling,
  // 1.1; dropping it would leave the scale short.
  step(5, 0.3f);  // 1.5 s: one full beat and half of the next
  EXPECT_EQ(calls_.size(), 1u);
  EXPECT_NEAR(finger->getScale(), 1.1f, 1e-4);
  // At 180 degrees a second, 1.5 s adds -270.
  EXPECT_NEAR(light->getRotation(), -1800 - 270, 1e-3);  // the light turned on meanwhile

  light->stopAllActions();
  // Stopping must freeze the angle where it is, neither finishing the turn nor going back to its
  // start.
  float stoppedAt = light->getRotation();
  step(30);
  EXPECT_EQ(light->getRotation(), stoppedAt);
  EXPECT_EQ(light->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, HideWaitShowAndCallFuncNGetsItsNode) {
  auto tip = addNode();
  Node* seen = nullptr;
  tip->runAction(Sequence::create({Hide::create(), DelayTime::create(5.0f), Show::create(),
                                   CallFuncN::create([&](Node* n) { seen = n; })}));
  step(1);
  EXPECT_FALSE(tip->isVisible());
  // The delay ends at tick 300. This stops at tick 299, and the next two ticks reach 301, which
  // allows one tick for rounding in the summed frame times.
  step(298);
  EXPECT_FALSE(tip->isVisible());
  EXPECT_EQ(seen, nullptr);
  step(2);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(seen, tip.get());
}

// Both functions end the sequence that is calling them, and the second also gives up the last
// owner of its node. The sequence must notice this on return and run none of its later steps.
TEST_F(CompositeActionTest, AFunctionThatStopsOrRemovesItsNodeEndsTheSequenceThere) {
  auto stopper = addNode();
  stopper->runAction(Sequence::create({record("first"),
                                       CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                                       record("never"), MoveTo::create(0.1f, {50, 50})}));
  // The toast removing itself after its fade: only its parent owns it.
  std::weak_ptr<Node> toast;
  {
    // The inner block drops this strong reference at its end, leaving the parent as the only
    // owner.
    auto node = addNode();
    toast = node;
    node->runAction(Sequence::create({FadeOut::create(0.1f),
                                      CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                      record("after removal")}));
  }
  // Ten ticks are about 0.17 s, enough for the 0.1 s fade to finish and for the stopped node's 0.1
  // s move to show if it were wrongly started.
  step(10);
  EXPECT_EQ(calls_, std::vector<std::string>{"first"});
  EXPECT_EQ(stopper->getPosition(), Vec2(0, 0));
  EXPECT_TRUE(toast.expired());
  // The node that only stopped its actions is still a child; the other is gone.
  EXPECT_EQ(root_->getChildrenCount(), 1u);
}

TEST_F(CompositeActionTest, ActionsStopWithTheirNode) {
  auto cleaned = addNode();
  cleaned->runAction(MoveBy::create(1.0f, {60, 0}));
  auto blinking = addNode();
  blinking->runAction(Blink::create(1.0f, 4));
  // Four blinks in 1 s take 0.25 s each, so the hidden half lasts 0.125 s, or 7.5 ticks, and tick
  // 6 falls inside it.
  step(6);  // 0.1 s: inside the hidden half of the first blink
  EXPECT_FALSE(blinking->isVisible());

  // The local pointer keeps the node alive after the removal, so its position and action count can
  // still be read.
  cleaned->removeFromParent(true);
  blinking->stopAllActions();
  EXPECT_TRUE(blinking->isVisible());  // a blink stopped early leaves the node as it found it
  float x = cleaned->getPositionX();
  step(60);
  EXPECT_EQ(cleaned->getPositionX(), x);
  EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
  root_->addChild(cleaned);  // cleaned up for good: coming back does not restart it
  step(10);
  EXPECT_EQ(cleaned->getPositionX(), x);

  // Removed without clean-up: paused while detached, resumed where it was.
  auto detached = addNode();
  // The move covers 60 units in 60 ticks: 30 before the removal, none during the 30 ticks outside
  // the tree and the other 30 after the return.
  detached->runAction(MoveBy::create(1.0f, {60, 0}));
  step(30);
  detached->removeFromParent(false);
  step(30);
  EXPECT_NEAR(detached->getPositionX(), 30, 1e-3);
  root_->addChild(detached);
  step(30);
  EXPECT_EQ(detached->getPositionX(), 60);
}

TEST_F(CompositeActionTest, NullPartsAreLoggedAndLeftOut) {
  LogCapture capture;
  auto node = addNode();
  // A null part is skipped and takes no time, so the remaining 0.1 s move is complete after the
  // six ticks below.
  node->runAction(Sequence::create({nullptr, MoveTo::create(0.1f, {5, 5})}));
  node->runAction(Repeat::create(nullptr, 3));
  node->runAction(RepeatForever::create(nullptr));
  EXPECT_TRUE(capture.contains("Sequence: action 0 is null"));
  EXPECT_TRUE(capture.contains("Repeat: the action is null"));
  EXPECT_TRUE(capture.contains("RepeatForever: the action is null"));
  step(6);
  EXPECT_EQ(node->getPosition(), Vec2(5, 5));
  // The empty Repeat has ended by now, while a RepeatForever has no end of its own and goes only
  // when stopped.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // the empty RepeatForever stays
  node->stopAllActions();
}

}  // namespace
}  // namespace engine
