/*
 * Checks how touches travel from the driver through the dispatcher and touch groups to widgets,
 * and which events the listeners then see. The fixture loads seats.json into a group on a running
 * scene and logs the events of btn_play, so a test can tell whether the button was reached and how
 * the touch finished. The tests cover taps, drags, hidden and disabled widgets, the order between
 * groups, nodes with their own handlers, and check boxes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/WidgetLookup.h"

namespace engine::ui {
namespace {

class WidgetTouchTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scene = runScene();
    root = LayoutLoader::loadFile("seats.json");
    ASSERT_TRUE(root);
    group = addGroup(*scene, root);
    play = findWidgetAs<Button>(root.get(), "btn_play");
    // The listener writes into the fixture, so a test that wants to judge a second touch clears
    // events first.
    play->addTouchEventListener([this](Widget*, TouchEventType t) { events.push_back(t); });
  }
  std::shared_ptr<SceneNode> scene;
  std::shared_ptr<Widget> root;
  std::shared_ptr<TouchGroup> group;
  std::shared_ptr<Button> play;
  std::vector<TouchEventType> events;
  UiTestDriver driver;
};

TEST_F(WidgetTouchTest, AButtonEndsInsideOnlyOnARealTap) {
  // btn_play: 120 x 50 centred on (400, 100).
  driver.touchDown(Vec2(400, 100));
  EXPECT_TRUE(play->isHighlighted());
  EXPECT_NEAR(play->getScaleX(), 1.1f, 1e-6);  // zooms while pressed
  // A small move of (5, 2) stays within the button's 340 to 460 by 75 to 125, so the press is kept
  // and a release still counts as a tap.
  driver.touchMove(Vec2(405, 102));
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved}));
  driver.touchUp(Vec2(405, 102));
  EXPECT_EQ(events.back(), TouchEventType::Ended);
  EXPECT_FALSE(play->isHighlighted());
  EXPECT_EQ(play->getScaleX(), 1.0f);

  // Dragged off and released outside: canceled, never ended.
  events.clear();
  driver.touchDown(Vec2(400, 100));
  driver.touchMove(Vec2(600, 100));
  // The highlight goes as soon as the finger leaves the button, before the release.
  EXPECT_FALSE(play->isHighlighted());
  driver.touchUp(Vec2(600, 100));
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                 TouchEventType::Canceled}));
}

TEST_F(WidgetTouchTest, HiddenDisabledOrUntouchableWidgetsTakeNoTouch) {
  const Vec2 centre(400, 100);
  // One flag is switched off at a time and restored before the next, so each tap is refused for a
  // single reason. The closing tap shows that the button works again once everything is restored.
  play->setVisible(false);
  driver.tapAt(centre);
  play->setVisible(true);
  play->setEnabled(false);
  driver.tapAt(centre);
  play->setEnabled(true);
  play->setTouchEnabled(false);
  driver.tapAt(centre);
  play->setTouchEnabled(true);
  root->setVisible(false);  // a hidden ancestor
  driver.tapAt(centre);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(TouchDispatcher::instance().isTouchActive(0));  // nobody claimed

  root->setVisible(true);
  driver.tapAt(centre);
  EXPECT_EQ(events.back(), TouchEventType::Ended);
}

TEST_F(WidgetTouchTest, ADimButtonStillActsAndAHideWhileHeldIsNoTap) {
  // Not bright is a matter of looks only; unlike setEnabled(false), it leaves the button open to
  // touches.
  play->setBright(false);
  driver.tapAt(Vec2(400, 100));
  EXPECT_EQ(events.back(), TouchEventType::Ended);

  events.clear();
  driver.touchDown(Vec2(400, 100));
  play->setVisible(false);
  // The release point is still inside the button, so it is the hiding during the press that turns
  // Ended into Canceled.
  driver.touchUp(Vec2(400, 100));
  EXPECT_EQ(events.back(), TouchEventType::Canceled);
}

TEST_F(WidgetTouchTest, ChildrenBeforeParentsAndTheFrontGroupFirst) {
  // imghead is not touch enabled: a tap on it reaches its touchable head panel.
  std::vector<std::string> hits;
  auto head = findWidget(root.get(), "imgheadbg1");
  head->addTouchEventListener([&](Widget* w, TouchEventType t) {
    if (t == TouchEventType::Ended) hits.push_back(w->getName());
  });
  driver.tap("imghead", head.get());
  EXPECT_EQ(hits, (std::vector<std::string>{"imgheadbg1"}));

  // A dialog's group above the scene's, with a full-screen touchable panel, blocks it.
  auto cover = Panel::create();
  cover->setName("dialog_root");
  cover->setContentSize(Size{800, 480});
  cover->setTouchEnabled(true);
  cover->addTouchEventListener([&](Widget* w, TouchEventType t) {
    if (t == TouchEventType::Ended) hits.push_back(w->getName());
  });
  // At z = 10 the dialog's group lies above the layout's group at z = 0, so it is offered the
  // touch first.
  addGroup(*scene, cover, 10);
  driver.tapAt(Vec2(400, 100));
  EXPECT_EQ(hits, (std::vector<std::string>{"imgheadbg1", "dialog_root"}));
  EXPECT_TRUE(events.empty());

  // The dialog closes itself from its own listener; the scene's widgets work again.
  cover->addTouchEventListener([&](Widget* w, TouchEventType t) {
    if (t == TouchEventType::Ended) w->getParent()->removeFromParent();
  });
  // Dropping the test's own reference leaves the tree as the panel's owner. The next tap then
  // detaches the group while the panel's listener is still running, which must not free anything
  // still in use. That tap only closes the dialog; the second one reaches btn_play.
  cover.reset();
  driver.tapAt(Vec2(400, 100));
  driver.tapAt(Vec2(400, 100));
  EXPECT_EQ(events.back(), TouchEventType::Ended);
}

// A hand view: a plain node inside the layout with its own handler at the group's priority.
class HandView : public Node, public TouchTarget {
 public:
  // The comma expression counts the call and then claims the touch, whatever its position.
  bool onTouchBegan(const Touch&) override { return ++began, true; }
  int began = 0;
};

TEST_F(WidgetTouchTest, ANodeInsideTheLayoutIsServedBeforeTheGroupAroundIt) {
  auto container = findWidget(root.get(), "imgheadbg1");  // touchable, like "pokercontainer"
  int panelTouches = 0;
  container->addTouchEventListener([&](Widget*, TouchEventType) { ++panelTouches; });
  auto hand = std::make_shared<HandView>();
  container->addChild(hand);
  // The same object is passed twice, once as the handler and once as the node that gives it a
  // place in the tree.
  TouchDispatcher::instance().addTargetedHandler(hand.get(), 0, true, hand.get());
  driver.tap(*container);
  EXPECT_EQ(hand->began, 1);
  EXPECT_EQ(panelTouches, 0);

  // Once the hand view refuses (hidden), the panel gets the touch.
  hand->setVisible(false);
  driver.tap(*container);
  // The handler claims whatever it is offered, so a count still at 1 shows that the dispatcher
  // passed over the hidden node without calling it.
  EXPECT_EQ(hand->began, 1);
  // The listener counts events of every type, so one tap may add more than one.
  EXPECT_GT(panelTouches, 0);
}

TEST_F(WidgetTouchTest, CheckBoxTogglesOnATapAndReportsTheNewState) {
  auto box = findWidgetAs<CheckBox>(root.get(), "chk_music");
  std::vector<bool> states;
  box->addEventListener([&](CheckBox*, bool selected) { states.push_back(selected); });
  driver.tap("chk_music");
  driver.tap("chk_music");
  driver.touchDown(UiTestDriver::centreOf(*box));
  driver.touchUp(Vec2(790, 470));  // released outside: no toggle
  // The box starts out selected in the layout: the first tap clears it, the second selects it
  // again, and the press released outside reports nothing.
  EXPECT_EQ(states, (std::vector<bool>{false, true}));
  EXPECT_TRUE(box->isSelected());
}

}  // namespace
}  // namespace engine::ui
