/*
 * Checks that text typed into a focused MyEditBox through the engine field's static dispatch calls
 * keeps the length limit and is masked on display.
 */
#include "dialogs/MyEditBox.h"

#include "DialogTestFixture.h"

namespace {

using MyEditBoxTest = DialogTest;

TEST_F(MyEditBoxTest, TakesTypedTextLikeTheEngineField) {
  auto box = MyEditBox::create();
  box->setContentSize(engine::Size{200, 40});
  box->setPosition(engine::Vec2(400, 240));
  box->setMaxLength(4);
  box->setPasswordEnabled(true);
  auto group = addGroup(*screen, box);
  driver.tap(*box);
  ASSERT_TRUE(box->isAttached());
  // Five characters meet a limit of 4, so the d is dropped; 中 counts as one.
  EXPECT_TRUE(engine::ui::TextField::dispatchInsertText("ab中cd"));
  EXPECT_EQ(box->getText(), "ab中c");
  EXPECT_EQ(box->getDisplayedText(), "****");
  EXPECT_TRUE(engine::ui::TextField::dispatchDeleteBackward());
  EXPECT_EQ(box->getText(), "ab中");
  // A clone is an edit box too.
  EXPECT_TRUE(std::dynamic_pointer_cast<MyEditBox>(box->clone()));
}

}  // namespace
