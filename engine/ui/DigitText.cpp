/*
 * Wraps a DigitLabel child and sizes the widget to it. Text changes pass through setString, which
 * measures the label again. The character map settings are remembered only so that a clone can
 * load the same map.
 */
#include "engine/ui/DigitText.h"

namespace engine::ui {

std::shared_ptr<DigitText> DigitText::create() { return std::make_shared<DigitText>(); }

DigitText::DigitText() : label_(std::make_shared<engine::DigitLabel>()) {
  label_->setAnchorPoint(Vec2(0, 0));
  addChild(label_, -1);
}

bool DigitText::setProperty(const std::string& text, const std::string& mapName,
                            ImageSourceKind kind, int itemWidth, int itemHeight,
                            char startChar) {
  mapName_ = mapName;
  kind_ = kind;
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  startChar_ = startChar;
  const bool ok = kind == ImageSourceKind::Frame
                      ? label_->setCharMapFrame(mapName, itemWidth, itemHeight, startChar)
                      : label_->setCharMap(mapName, itemWidth, itemHeight, startChar);
  // Runs even when the map failed, so the text and the widget's size are still updated.
  setString(text);
  return ok;
}

void DigitText::setString(const std::string& text) {
  label_->setString(text);
  label_->setPosition(0, 0);
  setContentSize(label_->getContentSize());
}

void DigitText::copySpecialProperties(const Widget& source) {
  const auto& from = static_cast<const DigitText&>(source);
  // None means setProperty was never given a map, so there is nothing to load and only the text is
  // copied.
  if (from.kind_ != ImageSourceKind::None) {
    setProperty(from.getString(), from.mapName_, from.kind_, from.itemWidth_, from.itemHeight_,
                from.startChar_);
  } else {
    setString(from.getString());
  }
}

}  // namespace engine::ui
