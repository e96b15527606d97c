/*
 * Checks a radio button cut from one picture and the way it takes touches: the press selects it,
 * the release activates it, and a cancelled or dropped touch does not activate. The activation
 * count runs on through the touch test, while SetCheck clears the selection between cases.
 */
#include "dialogs/RadioButton.h"

#include "DialogTestFixture.h"
#include "engine/gfx/Sprite.h"

namespace {

using RadioButtonTest = DialogTest;

const char* const kImage = "common/Clip.png";  // 128 x 128

TEST_F(RadioButtonTest, SplitModeCutsThePictureInHalves) {
  auto button = RadioButton::create(kImage, nullptr, RadioButton::kModeSplitImage);
  ASSERT_TRUE(button);
  EXPECT_FLOAT_EQ(button->getContentSize().width, 64);
  EXPECT_FLOAT_EQ(button->getContentSize().height, 128);
  auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
  auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
  ASSERT_TRUE(normal && selected);
  const engine::Rect& left = normal->getFrame().rect;
  const engine::Rect& right = selected->getFrame().rect;
  EXPECT_EQ(left.origin, engine::Vec2(0, 0));
  EXPECT_EQ(right.origin, engine::Vec2(64, 0));
  for (const engine::Rect* r : {&left, &right}) {
    EXPECT_FLOAT_EQ(r->size.width, 64);
    EXPECT_FLOAT_EQ(r->size.height, 128);
  }

  // With mode 1 the button exists but has no normal image; a picture that cannot be loaded gives a
  // null result instead.
  auto plain = RadioButton::create(kImage, nullptr, 1);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->getNormalImage());
  EXPECT_FALSE(RadioButton::create("common/no_such_picture.png", nullptr));
}

TEST_F(RadioButtonTest, TouchSelectsNeverDeselectsAndActivatesOnEnd) {
  int activations = 0;
  auto button = RadioButton::create(kImage, [&](MenuItem*) { ++activations; });
  ASSERT_TRUE(button);
  button->setPosition(300, 240);
  screen->addChild(button);

  driver.tap(*button);
  EXPECT_TRUE(button->GetCheck());
  EXPECT_EQ(activations, 1);
  driver.tap(*button);
  EXPECT_TRUE(button->GetCheck());  // a second tap keeps it selected
  EXPECT_EQ(activations, 2);

  // Cleared first so that a wrongly taken touch would show. The half picture is 64 wide, so a tap
  // 40 to the right of the centre is past its edge at 32.
  button->SetCheck(false);
  EXPECT_FALSE(button->GetCheck());
  // Outside its box (a half of the picture) nothing happens.
  driver.tapAt(engine::Vec2(300 + 40, 240));
  EXPECT_FALSE(button->GetCheck());
  EXPECT_EQ(activations, 2);

  // Cancelled: selected, not activated.
  driver.touchDown(engine::Vec2(300, 240));
  EXPECT_TRUE(button->GetCheck());
  engine::ui::TouchDispatcher::instance().cancelAllTouches();
  EXPECT_TRUE(button->GetCheck());
  EXPECT_EQ(activations, 2);

  // Hidden parent: untouchable.
  button->SetCheck(false);
  screen->setVisible(false);
  engine::ui::Touch touch;
  // This point lies inside the button, so the refusal comes from the hidden parent.
  touch.location = engine::Vec2(300, 240);
  EXPECT_FALSE(button->onTouchBegan(touch));
  screen->setVisible(true);

  // Leaving the stage during a taken touch drops it and unselects the item.
  driver.touchDown(engine::Vec2(300, 240));
  EXPECT_TRUE(button->GetCheck());
  button->removeFromParent();
  EXPECT_FALSE(button->GetCheck());
  // The finger lifts after the item has gone; the count stays at 2 because removal already dropped
  // the touch.
  driver.touchUp(engine::Vec2(300, 240));
  EXPECT_EQ(activations, 2);
}

}  // namespace
