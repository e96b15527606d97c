// ColorLayer: a layer filled with one RGBA colour (dialog shades, the sweep box).
// Its colour and opacity are the fill's and, unlike other nodes, do not pass down to its
// children: a dialog on a dark shade keeps its own colours.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Layer.h"

namespace engine {

class ColorLayer : public Layer {
 public:
  // Sized to the design resolution.
  static std::shared_ptr<ColorLayer> create(const Color4B& color);
  static std::shared_ptr<ColorLayer> create(const Color4B& color, float width, float height);
  ColorLayer();

  void setFillColor(const Color4B& color);
  Color4B getFillColor() const;

  void draw(RenderTarget& target, const DrawState& self) override;
};

}  // namespace engine
