/*
 * Fills the panel's box with an optional colour, then draws the background picture over it.
 */
#include "engine/ui/Panel.h"

#include "engine/gfx/RenderTarget.h"

namespace engine::ui {

std::shared_ptr<Panel> Panel::create() { return std::make_shared<Panel>(); }

Panel::Panel() { setAnchorPoint(Vec2(0, 0)); }

void Panel::setBackgroundColor(const Color4B& color) {
  // The flag, not the colour value, decides whether draw fills; removeBackgroundColor leaves
  // color_ as it was.
  hasColor_ = true;
  color_ = color;
}

bool Panel::setBackgroundImage(const std::string& name, ImageSourceKind kind) {
  return image_.load(name, kind);
}

void Panel::draw(RenderTarget& target, const DrawState& self) {
  const Rect box(0, 0, getContentSize().width, getContentSize().height);
  if (hasColor_) {
    // The fill is combined with the colour and opacity passed in for this widget, so it tints and
    // fades along with it.
    const Color4B tinted{mulChannel(color_.r, self.color.r), mulChannel(color_.g, self.color.g),
                         mulChannel(color_.b, self.color.b), mulChannel(color_.a, self.opacity)};
    target.fillRect(box, tinted, self);
  }
  image_.draw(target, box, self);
}

void Panel::copySpecialProperties(const Widget& source) {
  const auto& from = static_cast<const Panel&>(source);
  hasColor_ = from.hasColor_;
  color_ = from.color_;
  image_ = from.image_;
  clipping_ = from.clipping_;
}

}  // namespace engine::ui
