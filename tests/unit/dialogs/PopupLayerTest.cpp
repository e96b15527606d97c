/*
 * Builds popups, adds them to the running screen, steps past the pop-in and compares the layout
 * with values worked out by hand. The box takes its size from an explicit content size or from the
 * background texture, and the button row is spread from that size. The later tests cover touches
 * held back from what lies under the popup, and who owns the parts given to its setters.
 */
#include "dialogs/PopupLayer.h"

#include <vector>

#include "DialogTestFixture.h"
#include "engine/core/Log.h"
#include "engine/gfx/NineSliceSprite.h"

namespace {

using PopupLayerTest = DialogTest;

const char* const kNormal = "common/btn/btn_ok_n.png";
const char* const kPressed = "common/btn/btn_ok_p.png";

// Returns the menu's items in child order, which the tests take as the order of the addButton
// calls, so index 1 is the second button. The pointers own nothing and are usable as long as the
// popup keeps its menu.
std::vector<MenuItem*> buttonsOf(const PopupLayer& popup) {
  std::vector<MenuItem*> items;
  for (const auto& child : popup.getMenuButton()->getChildren()) {
    if (auto* item = dynamic_cast<MenuItem*>(child.get())) items.push_back(item);
  }
  return items;
}

TEST_F(PopupLayerTest, ContentSizeGivesTheNineSliceBoxAndSpreadsTheButtons) {
  auto popup = PopupLayer::create("common/loadingbg.png");
  popup->setContentSize(engine::Size{400, 300});
  popup->setTitle("Title", 20, engine::Color3B{255, 200, 0});
  popup->setContentText("Some text", 24, 30, 60);
  for (int tag : {1, 2, 3}) popup->addButton(kNormal, kPressed, "B", engine::Color3B::white(), tag);
  screen->addChild(popup);
  driver.step(0.2f);  // the pop-in

  ASSERT_TRUE(popup->getSprite9BackGround());
  EXPECT_EQ(popup->getSprite9BackGround()->getParent(), popup.get());
  EXPECT_FLOAT_EQ(popup->getSprite9BackGround()->getContentSize().width, 400);
  EXPECT_FLOAT_EQ(popup->getSprite9BackGround()->getContentSize().height, 300);
  EXPECT_EQ(popup->getSpriteBackGround()->getParent(), nullptr);
  auto buttons = buttonsOf(*popup);
  ASSERT_EQ(buttons.size(), 3u);
  // A row of 450 in four steps of 112.5 around the window's centre (400, 240).
  const float y = 240 - 300.0f / 3 - 12;
  // The centres come out at 287.5, 400 and 512.5, at y = 240 - 100 - 12 = 128. The row's 450 is
  // the box width of 400 plus 50.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(buttons[i]->getPositionX(), 400 - 225 + 112.5f * (i + 1)) << i;
    EXPECT_FLOAT_EQ(buttons[i]->getPositionY(), y) << i;
  }
  EXPECT_EQ(popup->getLabelTitle()->getPosition(), engine::Vec2(400, 240 + 150 - 80));
  EXPECT_FLOAT_EQ(popup->getLabelTitle()->getFontSize(), 28);
  EXPECT_EQ(popup->getLabelTitle()->getColor(), (engine::Color3B{255, 200, 0}));
  // 340 is the box width of 400 less a padding of 30 on both sides; 240 is the height of 300 less
  // 60.
  EXPECT_FLOAT_EQ(popup->getLabelContentText()->getDimensions().width, 340);
  EXPECT_FLOAT_EQ(popup->getLabelContentText()->getDimensions().height, 240);
  EXPECT_EQ(popup->getLabelContentText()->getHorizontalAlignment(), engine::TextHAlignment::Left);
  EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
  EXPECT_TRUE(popup->isVisible());
}

TEST_F(PopupLayerTest, WithoutContentSizeTheBackgroundTextureSizesTheBox) {
  auto popup = PopupLayer::create("common/loadingbg.png");  // 300 x 170
  popup->addButton(kNormal, kPressed, "Only", engine::Color3B::white(), 7, 10, -5);
  screen->addChild(popup);
  // Has to be checked before the step below, as the scale reaches 1 within those 0.2 s.
  EXPECT_FLOAT_EQ(popup->getScale(), 0.1f);  // pops in from a tenth
  driver.step(0.2f);
  EXPECT_EQ(popup->getSpriteBackGround()->getParent(), popup.get());
  EXPECT_EQ(popup->getSpriteBackGround()->getPosition(), engine::Vec2(400, 240));
  EXPECT_EQ(popup->getMenuButton()->getPosition(), engine::Vec2(10, -5));
  auto buttons = buttonsOf(*popup);
  ASSERT_EQ(buttons.size(), 1u);
  // One button splits a row of 300 + 50 = 350 into two steps of 175 and so lands on the centre.
  // The offset (10, -5) moves the menu, not the item.
  EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), 400 - 175 + 175);
  EXPECT_FLOAT_EQ(buttons[0]->getPositionY(), 240 - 170.0f / 3 - 12);
}

TEST_F(PopupLayerTest, AButtonCallsBackWithItselfAndClosesThePopupWhichSwallowsOtherTaps) {
  // Something under the popup that would take a tap.
  auto under = Menu::create();
  int underPressed = 0;
  auto underItem =
      MenuItem::createWithImages(kNormal, kPressed, [&](MenuItem*) { ++underPressed; });
  underItem->setPosition(100, 100);
  under->addItem(underItem);
  screen->addChild(under);

  auto popup = PopupLayer::create("common/loadingbg.png");
  int seenTag = -1;
  popup->setCallbackFunc([&](engine::Node* button) { seenTag = button->getTag(); });
  popup->addButton(kNormal, kPressed, "OK", engine::Color3B::white(), 1);
  popup->addButton(kNormal, kPressed, "No", engine::Color3B::white(), 2);
  screen->addChild(popup, 10);
  driver.step(0.2f);

  engine::LogCapture log;
  driver.tap(*underItem);
  EXPECT_EQ(underPressed, 0);
  EXPECT_TRUE(log.contains("PopupLayer touch"));
  EXPECT_EQ(seenTag, -1);

  driver.tap(*buttonsOf(*popup)[1]);
  EXPECT_EQ(seenTag, 2);
  EXPECT_TRUE(log.contains("touch tag: 2"));
  EXPECT_TRUE(log.contains("popup on exit."));
  EXPECT_EQ(popup->getParent(), nullptr);
  // The same tap that was swallowed above gets through once the popup has left the tree.
  driver.tap(*underItem);
  EXPECT_EQ(underPressed, 1);
}

TEST_F(PopupLayerTest, SettersReplaceTheHeldMembers) {
  auto popup = PopupLayer::create();
  EXPECT_TRUE(popup->getMenuButton());
  EXPECT_FALSE(popup->getSpriteBackGround());
  // Held weakly because a shared pointer in the test would keep the old menu alive, and expired()
  // could not turn true.
  std::weak_ptr<Menu> oldMenu = std::static_pointer_cast<Menu>(
      popup->getMenuButton()->shared_from_this());
  popup->setMenuButton(Menu::create());
  EXPECT_TRUE(oldMenu.expired());  // the old one was dropped
  auto label = engine::Label::create("x", "Arial", 12);
  popup->setLabelTitle(label);
  EXPECT_EQ(popup->getLabelTitle(), label.get());
  std::weak_ptr<engine::Label> held = label;
  label.reset();
  EXPECT_FALSE(held.expired());  // kept by the popup
  popup.reset();
  EXPECT_TRUE(held.expired());
}

}  // namespace
