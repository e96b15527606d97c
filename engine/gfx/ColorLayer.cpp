/*
 * Draws its content box as one filled rectangle. The fill has no fields of its own: it is stored
 * as the node's colour and opacity, so setColor() and setOpacity() change it too. Drawing takes
 * both from the DrawState it is handed, not from getFillColor().
 */
#include "engine/gfx/ColorLayer.h"

#include "engine/gfx/RenderTarget.h"

namespace engine {

std::shared_ptr<ColorLayer> ColorLayer::create(const Color4B& color) {
  auto layer = std::make_shared<ColorLayer>();
  layer->setFillColor(color);
  return layer;
}

std::shared_ptr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height) {
  auto layer = create(color);
  layer->setContentSize(Size{width, height});
  return layer;
}

ColorLayer::ColorLayer() {
  // Left on, these would pass a dark, half-transparent fill down to the children.
  setCascadeColorEnabled(false);
  setCascadeOpacityEnabled(false);
}

void ColorLayer::setFillColor(const Color4B& color) {
  setColor(Color3B{color.r, color.g, color.b});
  setOpacity(color.a);
}

Color4B ColorLayer::getFillColor() const {
  const Color3B& c = getColor();
  return Color4B{c.r, c.g, c.b, getOpacity()};
}

void ColorLayer::draw(RenderTarget& target, const DrawState& self) {
  const Size& size = getContentSize();
  // The rectangle is in the layer's own space, with its origin at (0, 0); `self` goes along to
  // place it.
  target.fillRect(Rect(0, 0, size.width, size.height),
                  Color4B{self.color.r, self.color.g, self.color.b, self.opacity}, self);
}

}  // namespace engine
