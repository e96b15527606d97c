// A message box over a hand of cards: the box takes the touches first, and the picture
// of the two together is saved for a look.
#include <cstdint>
#include <vector>

#include "../dialogs/DialogTestFixture.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/gfx/RenderTarget.h"
#include "game/UIPoker.h"
#include "dialogs/CMsgBox.h"
#include "dialogs/DialogTags.h"

namespace {

using DialogOverHandScreenshotTest = DialogTest;

TEST_F(DialogOverHandScreenshotTest, MessageBoxOverAHandTakesTheTapFirst) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  auto target = engine::RenderTarget::createOffscreen(static_cast<int>(win.width),
                                                      static_cast<int>(win.height));
  ASSERT_TRUE(target);
  engine::RenderTarget::setCurrent(target.get());
  screen->addChild(engine::ColorLayer::create(engine::Color4B{20, 90, 50, 255}), -1);

  auto hand = UIPoker::create("game/card.plist", "game/card.png", "game/card.xml");
  ASSERT_TRUE(hand);
  hand->setAutoCenter(false);
  const uint8_t cards[] = {0x4F, 0x4E, 0x02, 0x12, 0x01, 0x31, 0x0D, 0x2D, 0x1C, 0x0B,
                           0x3A, 0x19, 0x08, 0x28, 0x07, 0x36, 0x05, 0x24, 0x13, 0x03};
  for (uint8_t b : cards) hand->AddPoker(b, PK_FLAG_NORMAL);
  hand->setAutoCenter(true);
  hand->enableTouch(true);
  screen->addChild(hand);
  const uint8_t chosen[] = {0x0D, 0x2D, 0x1C, 0x0B};
  hand->setSelectedCard(chosen, 4);
  driver.step(0.3f);
  ASSERT_EQ(hand->getSelectedCardCnt(), 4);

  // A point on the last card (drawn on top of the others), low on it.
  const engine::Vec2 onLastCard = hand->cards().back().background->getPosition() +
                                  engine::Vec2(0, -40);
  int closed = 0;
  auto box = CMsgBox::ShowMsg("Notice", "Leave the table? The hand is played for you.",
                              EN_MSG_BOX_OK_CANCEL, [&](CMsgBox&) { ++closed; });
  ASSERT_TRUE(box);
  driver.step(0.1f);
  driver.tapAt(onLastCard);
  EXPECT_EQ(hand->getSelectedCardCnt(), 4);  // the box took the tap
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(driver.saveScreenshot("dialog_over_hand.png"));

  // Closed, the box lets the hand have its taps again.
  MenuItem* cancel = nullptr;
  for (const auto& child : box->getMenu()->getChildren()) {
    if (auto* item = dynamic_cast<MenuItem*>(child.get())) cancel = item;
  }
  ASSERT_TRUE(cancel);
  driver.tap(*cancel);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(screen->getChildByTag(dialog::kTagMsgBox));
  driver.tapAt(onLastCard);
  EXPECT_EQ(hand->getSelectedCardCnt(), 5);
}

}  // namespace
