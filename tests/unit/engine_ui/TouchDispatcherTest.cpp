#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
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

}  // namespace
}  // namespace engine::ui
