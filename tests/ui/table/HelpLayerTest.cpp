// The guide overlay on its own: where it frames a node that sits inside moved parents,
// which touches it takes, and that a step is answered once.
#include <memory>

#include "SceneTestBase.h"
#include "base/CMessageCenter.h"
#include "base/NotifyIds.h"
#include "engine/ui/TouchLayer.h"
#include "game/guide/HelpLayer.h"

namespace {

using engine::Rect;
using engine::Vec2;

// The table below the overlay: counts the touches that reach it.
class CountingLayer : public engine::ui::TouchLayer {
 public:
  // Returning true claims the touch. Counting only its beginning makes one tap count as one.
  bool onTouchBegan(const engine::ui::Touch&) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

// Listens for a single step id for as long as it lives. The hub is handed this object's address,
// so it must be taken off the list before the object dies, and the hub must not be reset in
// between.
class StepCounter : public CNotifyMonitor {
 public:
  StepCounter() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_GUIDE_4197, this); }
  ~StepCounter() override {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_GUIDE_4197, this);
  }
  void Notify(CNotification*) override { ++posted; }
  int posted = 0;
};

class HelpLayerTest : public scenetest::SceneTestBase {
 protected:
  void SetUp() override {
    SceneTestBase::SetUp();
    // A fatal failure in the base only leaves the base's own SetUp; without this check the set-up
    // would go on with a half-built client.
    if (HasFatalFailure()) return;
    WireClient("client", folder(), "1.2.3", 1, 1);
    StartRuntimeOffscreen();
    counter_ = std::make_unique<StepCounter>();  // after the hub was reset
    auto scene = engine::SceneNode::create();
    table_ = std::make_shared<CountingLayer>();
    scene->addChild(table_);
    // A button inside a panel inside a moved holder, as the table's widgets sit.
    auto holder = engine::Node::create();
    holder->setPosition(200, 100);
    auto panel = engine::Node::create();
    panel->setPosition(100, 100);
    target_node_ = engine::Node::create();
    target_node_->setContentSize(engine::Size{40, 30});
    // The offsets add up to the place on the scene: x 200 + 100 + 50 = 350, y 100 + 100 + 20 =
    // 220. The frame checks below expect these sums.
    target_node_->setPosition(50, 20);
    panel->addChild(target_node_);
    holder->addChild(panel);
    scene->addChild(holder);
    overlay_ = HelpLayer::create();
    ASSERT_NE(overlay_, nullptr);
    // Far above the table layer, so the overlay gets each touch first and decides whether the
    // table sees it.
    scene->addChild(overlay_, 9999);
    engine::Director::getInstance()->runWithScene(scene);
    driver_.step(0);
    table_->setTouchEnabled(true);
  }
  // Members would otherwise live until the fixture is destroyed, after ReleaseClient. The listener
  // and the nodes are therefore let go first, while the client is still up.
  void TearDown() override {
    counter_.reset();
    overlay_.reset();
    table_.reset();
    target_node_.reset();
    driver_.step(0);
    ReleaseClient();
  }

  std::shared_ptr<CountingLayer> table_;
  std::shared_ptr<engine::Node> target_node_;
  std::shared_ptr<HelpLayer> overlay_;
  std::unique_ptr<StepCounter> counter_;
};

TEST_F(HelpLayerTest, FramesTheNodeWhereItIsDrawnAndAnswersATapInsideOnce) {
  overlay_->AddNode(target_node_.get());
  overlay_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4197, 0);
  driver_.step(0);
  const Rect box = overlay_->frameBox();
  EXPECT_NEAR(box.origin.x, 350, 0.5);
  EXPECT_NEAR(box.origin.y, 220, 0.5);
  EXPECT_NEAR(box.size.width, 40, 0.5);
  EXPECT_NEAR(box.size.height, 30, 0.5);

  // The frame covers x 350 to 390 and y 220 to 250, so this point is outside, while (370, 235) is
  // its centre.
  driver_.tapAt(Vec2(100, 400));  // beside the frame: swallowed, nothing answered
  EXPECT_EQ(counter_->posted, 0);
  EXPECT_EQ(table_->touches, 0);
  EXPECT_EQ(overlay_->currentStep(), EN_NOTIFY_GUIDE_4197);

  driver_.tapAt(Vec2(370, 235));
  EXPECT_EQ(counter_->posted, 1);
  EXPECT_EQ(overlay_->currentStep(), HelpLayer::kNoStep);
  driver_.tapAt(Vec2(370, 235));
  EXPECT_EQ(counter_->posted, 1) << "a step is answered once";
}

// One tap lands where the frame was and one beside it; both must reach the table, hence 2.
TEST_F(HelpLayerTest, AHiddenOverlayLetsEveryTouchThrough) {
  overlay_->AddNode(target_node_.get());
  overlay_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4197, 0);
  driver_.step(0);
  overlay_->HideHelp();
  driver_.step(0);
  driver_.tapAt(Vec2(370, 235));
  driver_.tapAt(Vec2(100, 400));
  EXPECT_EQ(table_->touches, 2) << "an old overlay swallows the table's touches";
  EXPECT_EQ(counter_->posted, 0);
}

TEST_F(HelpLayerTest, ANodeGoneBeforeTheStepIsLeftOut) {
  auto card = engine::Node::create();  // a card played before the step shows
  card->setContentSize(engine::Size{60, 80});
  overlay_->AddNode(card.get());
  overlay_->AddNode(target_node_.get());
  // The card was never given a parent and the overlay got only a plain pointer, so this destroys
  // it. Had it still counted, the frame would be at least its 60 wide instead of 40.
  card.reset();
  overlay_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4197, 0);
  driver_.step(0);
  EXPECT_NEAR(overlay_->frameBox().origin.x, 350, 0.5);
  EXPECT_NEAR(overlay_->frameBox().size.width, 40, 0.5);
  driver_.tapAt(Vec2(370, 235));
  EXPECT_EQ(counter_->posted, 1);
}

// With no node added, ShowHelp must leave no step pending; otherwise the overlay would swallow
// touches with nothing to tap.
TEST_F(HelpLayerTest, NothingShowsWithoutAHighlightedNode) {
  overlay_->HideHelp();
  overlay_->ShowHelp(HelpLayer::kTap, EN_NOTIFY_GUIDE_4197, 0);
  driver_.step(0);
  EXPECT_FALSE(overlay_->isShowing());
  EXPECT_EQ(overlay_->currentStep(), HelpLayer::kNoStep);
  driver_.tapAt(Vec2(100, 400));
  EXPECT_EQ(table_->touches, 1);
}

}  // namespace
