// NineSliceSprite: a picture cut into nine parts by its cap insets, so that resizing the
// node stretches only the middle: corners keep their size, edges stretch along one axis.
// Used for frames and dialog backgrounds drawn to any box.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class NineSliceSprite : public Node {
 public:
  // `rect`: the part of the picture used (pixels, origin top left; empty = all of it).
  // `capInsets`: the stretchable middle within `rect`, same units (empty = the middle
  // third each way). The content size starts as the rectangle's size. When the picture
  // cannot be loaded (logged) the node draws nothing.
  static std::shared_ptr<NineSliceSprite> createWithFile(const std::string& file,
                                                         const Rect& rect = Rect(),
                                                         const Rect& capInsets = Rect());
  NineSliceSprite();

  // False (logged) when the picture cannot be loaded or the rectangles do not fit it;
  // the sprite keeps what it had.
  bool setFile(const std::string& file, const Rect& rect = Rect(), const Rect& capInsets = Rect());
  const Rect& getCapInsets() const { return insets_; }

  void draw(RenderTarget& target, const DrawState& self) override;

 private:
  SpriteFrame frame_;
  Rect insets_;  // relative to the frame's rectangle
};

}  // namespace engine
