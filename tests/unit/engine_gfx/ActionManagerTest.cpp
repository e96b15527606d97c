// Actions and timers on nodes: they run only while the node is on the running scene,
// keep their progress while it is detached, stop for good with clean-up or destruction,
// and an action may remove its own node.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/gfx/Action.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/Node.h"
#include "engine/gfx/SceneNode.h"
#include "tests/unit/engine_gfx/GfxTestFixture.h"

namespace engine {
namespace {

// Moves its node right by one point per step; done after `steps` steps.
class StepAction : public Action {
 public:
  explicit StepAction(int steps, std::function<void()> onStep = nullptr)
      : steps_(steps), onStep_(std::move(onStep)) {}
  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    done_ = 0;
  }
  void step(float) override {
    ++done_;
    Node* node = getTarget();
    node->setPositionX(node->getPositionX() + 1);
    if (onStep_) onStep_();
  }
  bool isDone() const override { return done_ >= steps_; }
  void stop() override {
    ++stops;
    Action::stop();
  }
  int stops = 0;

 private:
  int steps_;
  int done_ = 0;
  std::function<void()> onStep_;
};

class ActionManagerTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    scene_ = SceneNode::create();
    Director::getInstance()->runWithScene(scene_);
    Director::getInstance()->step(0);
  }
  void frames(int n) { Director::getInstance()->stepFrames(n); }
  std::shared_ptr<SceneNode> scene_;
};

TEST_F(ActionManagerTest, RunsEachFrameAndStopsWhenDone) {
  auto node = Node::create();
  scene_->addChild(node);
  auto action = node->runAction(std::make_shared<StepAction>(3));
  action->setTag(7);
  EXPECT_EQ(node->getActionByTag(7), action);
  frames(2);
  EXPECT_EQ(node->getPositionX(), 2);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  frames(5);
  EXPECT_EQ(node->getPositionX(), 3) << "finished after its third step";
  EXPECT_EQ(action->stops, 1);
  EXPECT_EQ(action->getTarget(), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionManagerTest, DetachedNodesNeverRunActionsOrTimers) {
  auto node = Node::create();
  int ticks = 0;
  node->runAction(std::make_shared<StepAction>(100));
  node->schedule(
      "tick", [&](float) { ++ticks; }, 0);
  frames(3);
  EXPECT_EQ(node->getPositionX(), 0) << "never added";
  EXPECT_EQ(ticks, 0);

  scene_->addChild(node);
  frames(2);
  EXPECT_EQ(node->getPositionX(), 2);
  EXPECT_EQ(ticks, 2);

  // Removed without clean-up (the toast, the login layer): paused, progress kept.
  node->removeFromParent(false);
  frames(5);
  EXPECT_EQ(node->getPositionX(), 2);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  scene_->addChild(node);
  frames(1);
  EXPECT_EQ(node->getPositionX(), 3);
  EXPECT_EQ(ticks, 3);

  // A child of a detached subtree is paused too.
  auto holder = Node::create();
  auto child = Node::create();
  holder->addChild(child);
  child->runAction(std::make_shared<StepAction>(100));
  frames(2);
  EXPECT_EQ(child->getPositionX(), 0);
}

TEST_F(ActionManagerTest, CleanUpAndDestructionStopActionsForGood) {
  auto node = Node::create();
  auto child = Node::create();
  node->addChild(child);
  scene_->addChild(node);
  auto own = node->runAction(std::make_shared<StepAction>(100));
  auto below = child->runAction(std::make_shared<StepAction>(100));
  int ticks = 0;
  child->schedule(
      "tick", [&](float) { ++ticks; }, 0);
  frames(1);
  node->removeFromParent();  // with clean-up
  EXPECT_EQ(own->stops, 1);
  EXPECT_EQ(below->stops, 1) << "clean-up reaches the subtree";
  scene_->addChild(node);
  frames(3);
  EXPECT_EQ(node->getPositionX(), 1);
  EXPECT_EQ(child->getPositionX(), 1);
  EXPECT_EQ(ticks, 1);

  // A destroyed node's action is stopped and never stepped again.
  auto doomed = Node::create();
  scene_->addChild(doomed);
  auto orphaned = doomed->runAction(std::make_shared<StepAction>(100));
  doomed->removeFromParent(false);
  doomed.reset();
  EXPECT_EQ(orphaned->stops, 1);
  EXPECT_EQ(orphaned->getTarget(), nullptr);
  frames(2);  // under ASan: no use of the freed node
}

TEST_F(ActionManagerTest, AnActionMayRemoveItsOwnNodeAndOthers) {
  auto victim = Node::create();
  auto self = Node::create();
  scene_->addChild(victim);
  scene_->addChild(self);
  auto victimAction = victim->runAction(std::make_shared<StepAction>(100));
  Node* selfRaw = self.get();
  auto remover = std::make_shared<StepAction>(100, [&] {
    scene_->removeChild(victim.get());
    victim.reset();
    selfRaw->removeFromParent();  // the last owner lets go inside its own step
  });
  self->runAction(remover);
  self.reset();
  frames(2);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(remover->stops, 1);
  EXPECT_EQ(remover->getTarget(), nullptr);
  EXPECT_GE(victimAction->stops, 1);
}

TEST_F(ActionManagerTest, StopByTagAndStopAllAndRefuseSharing) {
  auto node = Node::create();
  scene_->addChild(node);
  auto a = std::make_shared<StepAction>(100);
  auto b = std::make_shared<StepAction>(100);
  a->setTag(1);
  b->setTag(2);
  node->runAction(a);
  node->runAction(b);
  node->stopActionByTag(1);
  EXPECT_EQ(a->stops, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

  auto other = Node::create();
  scene_->addChild(other);
  other->runAction(b);  // already running on `node`
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(b->getTarget(), node.get());

  node->stopAllActions();
  EXPECT_EQ(b->stops, 1);
  frames(2);
  EXPECT_EQ(node->getPositionX(), 0);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAFrameStartInTheNext) {
  auto node = Node::create();
  scene_->addChild(node);
  auto second = std::make_shared<StepAction>(100);
  node->runAction(std::make_shared<StepAction>(1, [&] { node->runAction(second); }));
  frames(1);
  EXPECT_EQ(node->getPositionX(), 1);
  frames(1);
  EXPECT_EQ(node->getPositionX(), 2);
}

}  // namespace
}  // namespace engine
