#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/gfx/FadeTransition.h"
#include "engine/ui/TouchLayer.h"

namespace engine::ui {
namespace {

// A layer that records what it gets and claims as told.
class RecordingLayer : public TouchLayer {
 public:
  RecordingLayer(std::string name, std::vector<std::string>* journal, bool claims)
      : name_(std::move(name)), journal_(journal), claims_(claims) {}
  bool onTouchBegan(const Touch&) override {
    journal_->push_back(name_ + ":began");
    if (onBegan) onBegan();
    return claims_;
  }
  void onTouchMoved(const Touch&) override { journal_->push_back(name_ + ":moved"); }
  void onTouchEnded(const Touch&) override { journal_->push_back(name_ + ":ended"); }
  void onTouchCancelled(const Touch&) override { journal_->push_back(name_ + ":cancelled"); }
  std::function<void()> onBegan;

 private:
  std::string name_;
  std::vector<std::string>* journal_;
  bool claims_;
};

class TouchDispatcherTest : public UiTest {
 protected:
  std::shared_ptr<RecordingLayer> add(const std::string& name, int priority, bool swallows,
                                      bool claims) {
    auto layer = std::make_shared<RecordingLayer>(name, &journal, claims);
    layer->setTouchPriority(priority);
    layer->setSwallowsTouches(swallows);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    return layer;
  }
  void tap() {
    TouchDispatcher::instance().touchBegan(0, Vec2(10, 10));
    TouchDispatcher::instance().touchMoved(0, Vec2(12, 10));
    TouchDispatcher::instance().touchEnded(0, Vec2(12, 10));
  }
  std::shared_ptr<SceneNode> scene = runScene();
  std::vector<std::string> journal;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndASwallowingClaimHidesTheTouch) {
  // A modal layer (-128) is already open; a message box (-129) comes over it.
  add("modal", -128, true, true);
  add("box", -129, true, true);
  add("hand", 0, true, true);
  tap();
  EXPECT_EQ(journal, (std::vector<std::string>{"box:began", "box:moved", "box:ended"}));
}

TEST_F(TouchDispatcherTest, ANonSwallowingClaimLetsTheTouchThrough) {
  // A dialog at -1 takes every touch without swallowing; its widgets sit at 0 below it.
  add("dialog", -1, false, true);
  add("refuses", -1, false, false);
  add("widgets", 0, true, true);
  add("below", 1, true, true);
  tap();
  // Equal priorities go front-most first: "refuses" was added over "dialog".
  EXPECT_EQ(journal, (std::vector<std::string>{"refuses:began", "dialog:began", "widgets:began",
                                               "dialog:moved", "widgets:moved", "dialog:ended",
                                               "widgets:ended"}));
}

TEST_F(TouchDispatcherTest, HiddenLayersAndLayersUnderAHiddenParentAreSkipped) {
  auto hidden = add("hidden", -10, true, true);
  hidden->setVisible(false);
  auto holder = Node::create();
  scene->addChild(holder);
  auto inner = std::make_shared<RecordingLayer>("inner", &journal, true);
  inner->setTouchPriority(-5);
  inner->setTouchEnabled(true);
  holder->addChild(inner);
  holder->setVisible(false);
  add("shown", 0, true, true);
  TouchDispatcher::instance().touchBegan(0, Vec2(1, 1));
  EXPECT_EQ(journal, (std::vector<std::string>{"shown:began"}));

  // Touch switched off, or the layer off the scene: it is not asked either.
  journal.clear();
  TouchDispatcher::instance().touchEnded(0, Vec2(1, 1));
  journal.clear();
  holder->setVisible(true);
  inner->setTouchEnabled(false);
  TouchDispatcher::instance().touchBegan(1, Vec2(1, 1));
  EXPECT_EQ(journal, (std::vector<std::string>{"shown:began"}));
}

TEST_F(TouchDispatcherTest, HandlersRemovedDuringATouchGetNothingMore) {
  auto first = add("first", -2, false, true);
  auto second = add("second", -1, false, true);
  // The first handler closes the second one as the touch begins (a dialog closing another).
  first->onBegan = [&] { second->removeFromParent(); };
  tap();
  EXPECT_EQ(journal, (std::vector<std::string>{"first:began", "first:moved", "first:ended"}));

  // A claimer removed mid-touch hears neither the move nor the end.
  journal.clear();
  auto late = add("late", -3, false, true);
  TouchDispatcher::instance().touchBegan(0, Vec2(1, 1));
  late->removeFromParent();
  late.reset();  // destroyed: the dispatcher must not call it
  TouchDispatcher::instance().touchEnded(0, Vec2(1, 1));
  EXPECT_EQ(journal, (std::vector<std::string>{"late:began", "first:began", "first:ended"}));
}

// A touch belongs to the scene it began in. A handler that outlives a scene change (here
// one without a node) sees the touch cancelled, not ended; while a fade runs, the scene
// coming in takes no touch, although it is already entered under the cover.
TEST_F(TouchDispatcherTest, ATouchNeverCrossesASceneChange) {
  struct Free : TouchTarget {
    std::vector<std::string>* journal = nullptr;
    bool onTouchBegan(const Touch&) override { return true; }
    void onTouchEnded(const Touch&) override { journal->push_back("free:ended"); }
    void onTouchCancelled(const Touch&) override { journal->push_back("free:cancelled"); }
  } free;
  free.journal = &journal;
  TouchDispatcher& touches = TouchDispatcher::instance();
  touches.addTargetedHandler(&free, 0, true);
  touches.touchBegan(0, Vec2(10, 10));
  runScene();  // another scene while the button is held
  touches.touchMoved(0, Vec2(11, 10));
  touches.touchEnded(0, Vec2(11, 10));
  EXPECT_EQ(journal, (std::vector<std::string>{"free:cancelled"}));
  touches.removeHandler(&free);

  journal.clear();
  auto next = SceneNode::create();
  auto lobby = std::make_shared<RecordingLayer>("lobby", &journal, true);
  lobby->setTouchEnabled(true);
  next->addChild(lobby);
  Director::getInstance()->replaceScene(FadeTransition::create(0.6f, next));
  Director::getInstance()->step(0);
  ASSERT_TRUE(lobby->isRunning());
  tap();
  EXPECT_TRUE(journal.empty()) << journal.front();
  Director::getInstance()->step(0.7f);  // the fade is over: the lobby is the scene
  Director::getInstance()->step(0);
  tap();
  EXPECT_EQ(journal, (std::vector<std::string>{"lobby:began", "lobby:moved", "lobby:ended"}));
}

}  // namespace
}  // namespace engine::ui
