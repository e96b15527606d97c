/*
 * Builds a one-line input box from a Text child that draws the string and a ColorLayer child that
 * serves as the caret. Changes to the text, mask, placeholder or colours end in refresh(), which
 * re-renders the display and then has layoutText() place both children from the rendered width.
 * Focus is a single pointer shared by the fields: attachWithIME() and didNotSelectSelf() move it,
 * and the static dispatch functions read it to find where typed input goes. The listener is called
 * last, once state and layout are settled.
 */
#include "engine/ui/TextField.h"

#include <SDL.h>

#include <algorithm>

#include "engine/gfx/ColorLayer.h"
#include "engine/ui/Utf8Text.h"

namespace engine::ui {
namespace {

// Non-owning. The destructor and onExit() both clear it, so it does not outlive the field it
// points to.
TextField* g_focused = nullptr;
constexpr const char* kBlinkKey = "caretBlink";

void setDesktopTextInput(bool on) {
  // Only with a video subsystem (tests without one still type through dispatchInsertText).
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace

std::shared_ptr<TextField> TextField::create() { return std::make_shared<TextField>(); }

TextField::TextField() : display_(Text::create()) {
  setTouchEnabled(true);
  setContentSize(Size{200, 30});
  display_->setInnerPart(true);
  display_->setAnchorPoint(Vec2(0, 0.5f));
  addChild(display_, -1);
  caret_ = ColorLayer::create(Color4B{0, 0, 0, 255}, kCaretWidth, 20);
  caret_->setVisible(false);
  addChild(caret_);
  refresh();
}

TextField::~TextField() {
  // Clears the focus directly, so a field being destroyed sends no DetachWithIME event.
  if (g_focused == this) {
    g_focused = nullptr;
    setDesktopTextInput(false);
  }
}

TextField* TextField::focused() { return g_focused; }

bool TextField::isAttached() const { return g_focused == this; }

void TextField::setText(const std::string& text) {
  // Sends no event, unlike insertText(). With a limit of 3, "hello" is stored as "hel".
  text_ = maxLength_ > 0 ? utf8Prefix(text, maxLength_) : text;
  refresh();
}

std::string TextField::getDisplayedText() const {
  if (text_.empty()) return placeholder_;
  if (!password_) return text_;
  std::string masked;
  // Counts characters, not bytes, so a two-byte letter gets one mask.
  const size_t n = utf8Length(text_);
  for (size_t i = 0; i < n; ++i) masked += mask_;
  return masked;
}

void TextField::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void TextField::setPlaceHolderColor(const Color3B& color) {
  placeholderColor_ = color;
  refresh();
}

void TextField::setTextColor(const Color3B& color) {
  textColor_ = color;
  refresh();
}

void TextField::setFontSize(float size) {
  display_->setFontSize(size);
  refresh();
}
void TextField::setFontName(const std::string& name) { display_->setFontName(name); }

void TextField::setMaxLength(size_t maxChars) {
  maxLength_ = maxChars;
  // Goes through setText() so that text already present is cut to the new limit.
  if (maxLength_ > 0) setText(text_);
}

void TextField::setPasswordEnabled(bool on) {
  password_ = on;
  refresh();
}

void TextField::setPasswordStyleText(const std::string& mask) {
  mask_ = mask.empty() ? "*" : utf8Prefix(mask, 1);
  refresh();
}

void TextField::refresh() {
  display_->setText(getDisplayedText());
  display_->setTextColor(text_.empty() ? placeholderColor_ : textColor_);
  layoutText();
}

void TextField::layoutText() {
  const Size box = getContentSize();
  // The caret stands after the last character; before the placeholder when empty.
  const float caretX = text_.empty() ? 0.0f : display_->getContentSize().width;
  float offset = 0;
  // In a box 200 wide, text 250 wide gives 200 - 2 - 250 = -52, which puts the caret at 198, flush
  // with the right edge. Text 100 wide would give 98, and the minimum keeps it at 0.
  if (isAttached()) offset = std::min(0.0f, box.width - kCaretWidth - caretX);
  display_->setPosition(offset, box.height * 0.5f);
  // The constructor sets the content size before it creates the caret, so the first layout gets
  // here without one.
  if (!caret_) return;
  const float height = std::min(box.height, display_->getFontSize() * 1.2f);
  caret_->setContentSize(Size{kCaretWidth, height});
  static_cast<ColorLayer&>(*caret_).setFillColor(
      Color4B{textColor_.r, textColor_.g, textColor_.b, 255});
  caret_->setPosition(offset + caretX, (box.height - height) * 0.5f);
}

float TextField::getTextOffset() const { return display_->getPositionX(); }

void TextField::restartCaret() {
  // Dropping the old timer first gives the caret a full half second lit after each key.
  unschedule(kBlinkKey);
  caret_->setVisible(isAttached());
  if (!isAttached()) return;
  schedule(
      kBlinkKey, [this](float) { caret_->setVisible(!caret_->isVisible()); },
      kCaretBlinkSeconds);
}

void TextField::notify(TextFieldEvent event) {
  if (!eventListener_) return;
  // The listener may release the last reference to this field or install another listener. The
  // held pointer and the copied function keep both alive until the call returns.
  auto keep = weak_from_this().lock();
  EventListener listener = eventListener_;
  listener(this, event);
}

void TextField::attachWithIME() {
  if (g_focused == this) return;
  if (g_focused != nullptr) g_focused->didNotSelectSelf();
  g_focused = this;
  setDesktopTextInput(true);
  layoutText();
  restartCaret();
  notify(TextFieldEvent::AttachWithIME);
}

void TextField::didNotSelectSelf() {
  if (g_focused != this) return;
  // Cleared before the layout and caret calls, because both ask isAttached(): the text returns to
  // offset 0 and the caret hides.
  g_focused = nullptr;
  setDesktopTextInput(false);
  layoutText();
  restartCaret();
  notify(TextFieldEvent::DetachWithIME);
}

void TextField::insertText(const std::string& utf8) {
  // Line breaks and other control characters are not text for a one-line field.
  std::string clean;
  for (char c : utf8) {
    // The cast matters where char is signed: bytes of multi-byte characters would compare as
    // negative and be dropped.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  }
  if (clean.empty()) return;
  std::string next = text_ + clean;
  if (maxLength_ > 0) next = utf8Prefix(next, maxLength_);
  if (next == text_) return;  // full
  text_ = next;
  refresh();
  restartCaret();  // the caret stays lit while the player types
  notify(TextFieldEvent::InsertText);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  text_ = utf8DropLast(text_);
  refresh();
  restartCaret();
  notify(TextFieldEvent::DeleteBackward);
}

bool TextField::dispatchInsertText(const std::string& utf8) {
  if (g_focused == nullptr) return false;
  g_focused->insertText(utf8);
  return true;
}

bool TextField::dispatchDeleteBackward() {
  if (g_focused == nullptr) return false;
  g_focused->deleteBackward();
  return true;
}

void TextField::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (display_) refresh();
}

void TextField::onEnter() {
  Widget::onEnter();
  // A field focused before it was on the stage starts blinking now.
  if (isAttached()) restartCaret();
}

void TextField::onExit() {
  didNotSelectSelf();
  Widget::onExit();
}

void TextField::copySpecialProperties(const Widget& source) {
  const auto& from = static_cast<const TextField&>(source);
  // Also copies the string the source is showing, perhaps its mask or placeholder; the closing
  // refresh() replaces it with one built from the copied fields.
  display_->copyTextFrom(*from.display_);
  placeholder_ = from.placeholder_;
  textColor_ = from.textColor_;
  placeholderColor_ = from.placeholderColor_;
  maxLength_ = from.maxLength_;
  password_ = from.password_;
  mask_ = from.mask_;
  text_ = from.text_;
  refresh();
}

}  // namespace engine::ui
