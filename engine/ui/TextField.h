// TextField: typed text. A tap (a touch ending inside it) attaches it to the keyboard: it
// becomes the one focused field and desktop text input starts. Typed text arrives through
// insertText (the window hands SDL's text-input events to TextField::focused()); Backspace
// comes as deleteBackward. Text is UTF-8; the maximum length counts characters, and typed
// text past it is dropped. In password mode the field shows one mask character per
// character. While the text is empty the placeholder is shown.
//
// The field cuts what it draws to its box. While it is focused a caret blinks after the
// last character, and a text wider than the box scrolls left so that its end and the
// caret stay in view; without the focus the text shows from its first character.
//
// Threads: main thread only.
#pragma once

#include <functional>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class TextFieldEvent { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };

class TextField : public Widget {
 public:
  using EventListener = std::function<void(TextField* sender, TextFieldEvent event)>;

  static std::shared_ptr<TextField> create();
  TextField();
  ~TextField() override;
  std::string getDescription() const override { return "TextField"; }

  // Cut to the maximum length when there is one.
  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  // What is drawn: the text, its mask, or the placeholder.
  std::string getDisplayedText() const;

  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolderColor(const Color3B& color);
  void setTextColor(const Color3B& color);
  void setFontSize(float size);
  void setFontName(const std::string& name);

  // 0 is no limit.
  void setMaxLength(size_t maxChars);
  size_t getMaxLength() const { return maxLength_; }
  void setPasswordEnabled(bool on);
  bool isPasswordEnabled() const { return password_; }
  // One character (the first of `mask`; "*" when empty).
  void setPasswordStyleText(const std::string& mask);

  void addEventListener(EventListener listener) { eventListener_ = std::move(listener); }

  // Keyboard focus.
  void attachWithIME();
  void didNotSelectSelf();  // detaches when focused
  bool isAttached() const;
  static TextField* focused();

  // Typed input for the focused field; returns false when no field is focused.
  static bool dispatchInsertText(const std::string& utf8);
  static bool dispatchDeleteBackward();
  void insertText(const std::string& utf8);
  void deleteBackward();

  // How far the text is scrolled left (0 or negative, in the field's units).
  float getTextOffset() const;
  // The caret's node: shown (and blinking) only while the field is focused.
  const Node* getCaret() const { return caret_.get(); }
  static constexpr float kCaretWidth = 2.0f;
  static constexpr float kCaretBlinkSeconds = 0.5f;

  bool isClippingEnabled() const override { return true; }
  void setContentSize(const Size& size) override;
  void onEnter() override;
  void onExit() override;

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;
  void onClicked() override { attachWithIME(); }

 private:
  void refresh();
  // Places the text and the caret: the end of a long text in view while focused.
  void layoutText();
  // Shows the caret at once and restarts its blinking (focused), or hides it.
  void restartCaret();
  void notify(TextFieldEvent event);

  std::string text_;
  std::string placeholder_;
  Color3B textColor_;
  Color3B placeholderColor_{128, 128, 128};
  size_t maxLength_ = 0;
  bool password_ = false;
  std::string mask_ = "*";
  std::shared_ptr<Text> display_;
  std::shared_ptr<Node> caret_;
  EventListener eventListener_;
};

}  // namespace engine::ui
