// The text field's caret and scrolling: the caret blinks after the last character only
// while the field is focused, a text wider than the field scrolls so that its end stays
// in view, and the field cuts its text to its own box.
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/WidgetLookup.h"

namespace engine::ui {
namespace {

using TextFieldCaretTest = UiTest;

// The caret's left edge in the field's own units.
float CaretX(const TextField& field) { return field.getCaret()->getPositionX(); }

TEST_F(TextFieldCaretTest, CaretBlinksAfterTheTextOnlyWhileFocused) {
  auto scene = runScene();
  auto root = LayoutLoader::loadFile("seats.json");
  ASSERT_TRUE(root);
  addGroup(*scene, root);
  auto field = findWidgetAs<TextField>(root.get(), "txtfield_password");
  ASSERT_TRUE(field);
  field->setPasswordEnabled(false);
  UiTestDriver driver;

  EXPECT_FALSE(field->getCaret()->isVisible()) << "no caret without the focus";
  ASSERT_TRUE(driver.tap("txtfield_password"));
  ASSERT_TRUE(field->isAttached());
  EXPECT_TRUE(field->getCaret()->isVisible());
  EXPECT_FLOAT_EQ(CaretX(*field), 0.0f) << "an empty field has its caret at the start";

  TextField::dispatchInsertText("ab");
  const float afterTwo = CaretX(*field);
  EXPECT_GT(afterTwo, 0.0f);
  TextField::dispatchInsertText("c");
  EXPECT_GT(CaretX(*field), afterTwo) << "the caret follows the typed text";

  // It blinks: off after one period, on after the next; typing lights it at once.
  driver.step(TextField::kCaretBlinkSeconds + 0.01f);
  EXPECT_FALSE(field->getCaret()->isVisible());
  driver.step(TextField::kCaretBlinkSeconds);
  EXPECT_TRUE(field->getCaret()->isVisible());
  driver.step(TextField::kCaretBlinkSeconds);
  ASSERT_FALSE(field->getCaret()->isVisible());
  TextField::dispatchDeleteBackward();
  EXPECT_TRUE(field->getCaret()->isVisible());
  EXPECT_FLOAT_EQ(CaretX(*field), afterTwo);

  // Another field takes the focus: this caret goes and stays gone.
  ASSERT_TRUE(driver.tap("chatInput"));
  EXPECT_FALSE(field->getCaret()->isVisible());
  driver.step(TextField::kCaretBlinkSeconds * 3);
  EXPECT_FALSE(field->getCaret()->isVisible());
}

TEST_F(TextFieldCaretTest, LongTextScrollsToKeepItsEndInViewWhileFocused) {
  auto scene = runScene();
  auto root = LayoutLoader::loadFile("seats.json");
  ASSERT_TRUE(root);
  addGroup(*scene, root);
  auto field = findWidgetAs<TextField>(root.get(), "txtfield_password");
  ASSERT_TRUE(field);
  field->setPasswordEnabled(false);
  const float width = field->getContentSize().width;
  EXPECT_TRUE(field->isClippingEnabled()) << "the field cuts its text to its box";

  UiTestDriver driver;
  ASSERT_TRUE(driver.tap("txtfield_password"));
  TextField::dispatchInsertText("13800138000");
  EXPECT_FLOAT_EQ(field->getTextOffset(), 0.0f) << "a text that fits does not scroll";

  TextField::dispatchInsertText("一二三四五六七");  // now wider than the field
  EXPECT_LT(field->getTextOffset(), 0.0f);
  // The caret's right edge sits on the field's right edge, inside the box.
  EXPECT_NEAR(CaretX(*field) + TextField::kCaretWidth, width, 0.01f);
  const float scrolled = field->getTextOffset();
  TextField::dispatchDeleteBackward();
  EXPECT_GT(field->getTextOffset(), scrolled) << "deleting scrolls back";
  EXPECT_NEAR(CaretX(*field) + TextField::kCaretWidth, width, 0.01f);

  // Without the focus the text shows from its first character again.
  field->didNotSelectSelf();
  EXPECT_FLOAT_EQ(field->getTextOffset(), 0.0f);
  ASSERT_TRUE(driver.tap("txtfield_password"));
  EXPECT_LT(field->getTextOffset(), 0.0f);
}

}  // namespace
}  // namespace engine::ui
