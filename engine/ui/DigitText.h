// DigitText: a digit label widget: a string drawn from a character map (a picture or an
// atlas frame of equal glyph cells, starting at `startChar`). Its size follows the text.
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/DigitLabel.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class DigitText : public Widget {
 public:
  static std::shared_ptr<DigitText> create();
  DigitText();
  std::string getDescription() const override { return "DigitLabel"; }

  // False (logged) when the map cannot be loaded; the text still measures with the cells.
  bool setProperty(const std::string& text, const std::string& mapName, ImageSourceKind kind,
                   int itemWidth, int itemHeight, char startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return label_->getString(); }

 protected:
  std::shared_ptr<Widget> createCloneInstance() const override { return create(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  std::shared_ptr<engine::DigitLabel> label_;
  std::string mapName_;
  ImageSourceKind kind_ = ImageSourceKind::None;
  int itemWidth_ = 0, itemHeight_ = 0;
  char startChar_ = '0';
};

}  // namespace engine::ui
