// WidgetImage: the picture a widget shows, from a file (through the search paths and the
// texture cache) or from a frame of a loaded atlas, drawn stretched into a box.
//
// A picture that cannot be found is reported once in the log and leaves the image as it
// was, so a widget with a missing picture still works (it only draws nothing).
//
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/gfx/SpriteFrame.h"

namespace engine {
class RenderTarget;
struct DrawState;
}  // namespace engine

namespace engine::ui {

enum class ImageSourceKind { None, File, Frame };

class WidgetImage {
 public:
  // False (logged) when the picture cannot be found; the image then stays as it was.
  bool load(const std::string& name, ImageSourceKind kind);
  void clear();

  bool isLoaded() const { return frame_.texture != nullptr; }
  const std::string& getName() const { return name_; }
  ImageSourceKind getKind() const { return kind_; }
  // The picture's own size (untrimmed), or 0 × 0.
  Size getSize() const { return isLoaded() ? frame_.originalSize : Size{}; }

  // Draws the picture stretched into `box` (node space) with the node's state. `flipX`
  // and `flipY` mirror it inside the box. `visibleFraction` (0..1) keeps only that share
  // of the width, from the left (or from the right when `fromRight`).
  void draw(RenderTarget& target, const Rect& box, const DrawState& state, bool flipX = false,
            bool flipY = false) const;
  void drawPart(RenderTarget& target, const Rect& box, const DrawState& state,
                float visibleFraction, bool fromRight) const;

 private:
  SpriteFrame frame_;
  std::string name_;
  ImageSourceKind kind_ = ImageSourceKind::None;
};

}  // namespace engine::ui
