/*
 * Checks text entry from the tap that gives a field the focus, through typed text and deletes, to
 * what is displayed, and the UTF-8 helpers on their own. Input goes to the UiInput singleton and
 * reaches the field that has the focus, so the tap must come before any typing. Lengths, cuts and
 * masks all count characters, not bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestFixture.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/Utf8Text.h"
#include "engine/ui/WidgetLookup.h"

namespace engine::ui {
namespace {

using TextFieldTest = UiTest;

TEST_F(TextFieldTest, TappingAttachesAndTypedTextRespectsTheMaximumLength) {
  auto scene = runScene();
  auto root = LayoutLoader::loadFile("seats.json");
  ASSERT_TRUE(root);
  addGroup(*scene, root);
  auto chat = findWidgetAs<TextField>(root.get(), "chatInput");
  ASSERT_TRUE(chat);
  std::vector<TextFieldEvent> events;
  // Records events in order, so the list compared below also shows which inputs caused none.
  chat->addEventListener([&](TextField*, TextFieldEvent e) { events.push_back(e); });

  EXPECT_EQ(chat->getDisplayedText(), "说点什么");  // placeholder while empty
  UiTestDriver driver;
  driver.tap("chatInput");
  ASSERT_EQ(TextField::focused(), chat.get());

  // maxLength 5 counts characters, not bytes; the overflow is dropped whole.
  UiInput::instance().textInput("快点");
  // Two of the five places are taken. Without the line break "abcd" is left, of which "abc" fits
  // and "d" is dropped.
  UiInput::instance().textInput("ab\ncd");  // a line break is not text
  EXPECT_EQ(chat->getText(), "快点abc");
  UiInput::instance().textInput("x");  // full: nothing changes, no event
  // Three deletes take c, b and a. The fourth, further down, must remove the whole three-byte
  // character, not its last byte.
  UiInput::instance().deleteBackward();
  UiInput::instance().deleteBackward();
  UiInput::instance().deleteBackward();
  EXPECT_EQ(chat->getText(), "快点");
  UiInput::instance().deleteBackward();
  EXPECT_EQ(chat->getText(), "快");
  // Two inserts and four deletes: the cut insert still counts as one event, and the refused "x"
  // leaves no trace.
  EXPECT_EQ(events, (std::vector<TextFieldEvent>{
                        TextFieldEvent::AttachWithIME, TextFieldEvent::InsertText,
                        TextFieldEvent::InsertText, TextFieldEvent::DeleteBackward,
                        TextFieldEvent::DeleteBackward, TextFieldEvent::DeleteBackward,
                        TextFieldEvent::DeleteBackward}));

  // Text set from code is cut too; tapping another field moves the focus.
  chat->setText("一二三四五六");
  EXPECT_EQ(chat->getText(), "一二三四五");
  driver.tap("txtfield_password");
  EXPECT_EQ(events.back(), TextFieldEvent::DetachWithIME);
  EXPECT_NE(TextField::focused(), chat.get());
}

TEST_F(TextFieldTest, PasswordModeMasksEveryCharacter) {
  auto root = LayoutLoader::loadFile("seats.json");
  ASSERT_TRUE(root);
  auto pwd = findWidgetAs<TextField>(root.get(), "txtfield_password");
  ASSERT_TRUE(pwd);
  // Four characters in eight bytes, so a mask counted in bytes would show eight stars.
  pwd->setText("ab密码");
  EXPECT_EQ(pwd->getText(), "ab密码");
  EXPECT_EQ(pwd->getDisplayedText(), "****");
  // Just the first character of the style text is used as the mask.
  pwd->setPasswordStyleText("●x");
  EXPECT_EQ(pwd->getDisplayedText(), "●●●●");
  // The mask affects display alone, so the stored text shows again once it is off.
  pwd->setPasswordEnabled(false);
  EXPECT_EQ(pwd->getDisplayedText(), "ab密码");
}

TEST(Utf8Text, CountsCutsAndDropsWholeCharactersEvenInBrokenInput) {
  struct Case {
    std::string text;
    size_t length;
    std::string firstTwo;
    std::string dropLast;
  };
  // In the fourth row E5 opens a three-byte character but one byte follows, so a, E5 and BF count
  // as 3 and dropping the last removes BF alone. FF and FE never occur in valid UTF-8. The empty
  // row shows that a prefix longer than the text, or a drop from nothing, gives an empty string.
  const Case cases[] = {
      {"", 0, "", ""},
      {"abc", 3, "ab", "ab"},
      {"快点a", 3, "快点", "快点"},
      {"a\xE5\xBF", 3, "a\xE5", "a\xE5"},   // a cut-off character: each stray byte is one
      {"\xFF\xFEz", 3, "\xFF\xFE", "\xFF\xFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8Length(c.text), c.length);
    EXPECT_EQ(utf8Prefix(c.text, 2), c.firstTwo);
    EXPECT_EQ(utf8DropLast(c.text), c.dropLast);
  }
}

}  // namespace
}  // namespace engine::ui
