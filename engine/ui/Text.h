// Text: a label widget: UTF-8 text with a font size and colour, on one line or wrapped in
// a box with alignment. Its content size is the size of the rendered text (or the box).
//
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

#include "engine/gfx/Label.h"

namespace engine::ui {

class Text : public Widget {
 public:
  static std::shared_ptr<Text> create();
  Text();
  std::string getDescription() const override { return "Label"; }

  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return fontName_; }
  void setTextColor(const Color3B& color);
  const Color3B& getTextColor() const { return textColor_; }
  // A box with word wrapping; 0 × 0 is one unbounded line.
  void setTextAreaSize(const Size& size);
  const Size& getTextAreaSize() const { return areaSize_; }
  void setTextHorizontalAlignment(TextHAlignment align);
  void setTextVerticalAlignment(TextVAlignment align);
  TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getTextVerticalAlignment() const { return vAlign_; }

  // Copies text, font, colour, box and alignment (buttons copy their titles).
  void copyTextFrom(const Text& other);

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  void refresh();

  std::string text_;
  float fontSize_ = 20;
  std::string fontName_;
  Color3B textColor_;
  Size areaSize_;
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  std::shared_ptr<Label> label_;
};

}  // namespace engine::ui
