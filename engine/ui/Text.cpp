/*
 * Keeps text, font, colour, box and alignment in members and mirrors them into one child Label
 * that does the drawing. A setter stores its value first; apart from a colour change, refresh()
 * then writes the whole set to the label and takes over its size.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

std::shared_ptr<Text> Text::create() { return std::make_shared<Text>(); }

Text::Text() : label_(Label::create("", "", 20)) {
  label_->setAnchorPoint(Vec2(0, 0));
  addChild(label_, -1);
  refresh();
}

void Text::refresh() {
  label_->setString(text_);
  label_->setFontName(fontName_);
  label_->setFontSize(fontSize_);
  label_->setDimensions(areaSize_);
  label_->setHorizontalAlignment(hAlign_);
  label_->setVerticalAlignment(vAlign_);
  label_->setColor(textColor_);
  label_->setPosition(0, 0);
  // Comes last, since the label's size depends on the string, font and box set above.
  setContentSize(label_->getContentSize());
}

void Text::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  refresh();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  refresh();
}

void Text::setFontName(const std::string& name) {
  fontName_ = name;
  refresh();
}

void Text::setTextColor(const Color3B& color) {
  textColor_ = color;
  // Colour leaves the size unchanged, so a full refresh is not needed.
  label_->setColor(color);
}

void Text::setTextAreaSize(const Size& size) {
  areaSize_ = size;
  refresh();
}

void Text::setTextHorizontalAlignment(TextHAlignment align) {
  hAlign_ = align;
  refresh();
}

void Text::setTextVerticalAlignment(TextVAlignment align) {
  vAlign_ = align;
  refresh();
}

void Text::copyTextFrom(const Text& other) {
  text_ = other.text_;
  fontSize_ = other.fontSize_;
  fontName_ = other.fontName_;
  textColor_ = other.textColor_;
  areaSize_ = other.areaSize_;
  hAlign_ = other.hAlign_;
  vAlign_ = other.vAlign_;
  refresh();
}

void Text::copySpecialProperties(const Widget& source) {
  // The cast is unchecked: `source` must be a Text.
  copyTextFrom(static_cast<const Text&>(source));
}

}  // namespace engine::ui
