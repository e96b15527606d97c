/*
 * Resolves a picture name to a SpriteFrame and draws that frame scaled into a box. load() handles
 * atlas frames and whole files, and both end in the same frame_, so the drawing code does not care
 * about the source. draw() honours trimming, rotation and mirroring, while drawPart() shows a
 * share of the width, as a progress bar needs.
 */
#include "engine/ui/WidgetImage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gfx/Node.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"

namespace engine::ui {

bool WidgetImage::load(const std::string& name, ImageSourceKind kind) {
  if (name.empty() || kind == ImageSourceKind::None) {
    clear();
    return true;
  }
  // Filled in a local and stored only at the end, so a failed load leaves the old picture, name
  // and kind together.
  SpriteFrame frame;
  if (kind == ImageSourceKind::Frame) {
    const SpriteFrame* found = SpriteFrameCache::getInstance()->findFrame(name);
    if (found == nullptr) {
      log("ui: no atlas frame \"%s\" is loaded", name.c_str());
      return false;
    }
    frame = *found;
  } else {
    Texture* texture = TextureCache::getInstance()->getTexture(name);
    if (texture == nullptr) return false;  // the texture cache has logged why
    frame.texture = texture;
    frame.rect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    frame.originalSize = texture->getContentSize();
  }
  frame_ = frame;
  name_ = name;
  kind_ = kind;
  return true;
}

void WidgetImage::clear() {
  frame_ = SpriteFrame{};
  name_.clear();
  kind_ = ImageSourceKind::None;
}

void WidgetImage::draw(RenderTarget& target, const Rect& box, const DrawState& state,
                       bool flipX, bool flipY) const {
  // Also guards the divisions below against an empty original size.
  if (!isLoaded() || frame_.originalSize.width <= 0 || frame_.originalSize.height <= 0) return;
  const float sx = box.size.width / frame_.originalSize.width;
  const float sy = box.size.height / frame_.originalSize.height;
  // The packed pixels sit at their trimmed place inside the original picture.
  const float w = frame_.rect.size.width;
  const float h = frame_.rect.size.height;
  // Example: original width 100, packed width 60, offset 10 and a box 200 wide give a scale of 2
  // and x = (50 + 10 - 30) * 2 = 60, with a drawn width of 120.
  const float x = (frame_.originalSize.width * 0.5f + frame_.offset.x - w * 0.5f) * sx;
  const float y = (frame_.originalSize.height * 0.5f + frame_.offset.y - h * 0.5f) * sy;
  DrawState drawn = state;
  if (flipX || flipY) {
    // Mirror inside the box: x' = 2 left + width - x (and the same for y).
    AffineTransform mirror;
    if (flipX) {
      mirror.a = -1;
      // Example: a box from 10 to 110 gives tx = 120, so x = 10 lands on 110 and 110 on 10.
      mirror.tx = 2 * box.origin.x + box.size.width;
    }
    if (flipY) {
      mirror.d = -1;
      mirror.ty = 2 * box.origin.y + box.size.height;
    }
    // The mirror stands on the right so that it acts in node space, before the world transform.
    drawn.world = state.world * mirror;
  }
  target.drawTexture(*frame_.texture, frame_.rect, frame_.rotated,
                     Rect(box.origin.x + x, box.origin.y + y, w * sx, h * sy), drawn);
}

void WidgetImage::drawPart(RenderTarget& target, const Rect& box, const DrawState& state,
                           float visibleFraction, bool fromRight) const {
  if (!isLoaded() || frame_.rotated) {
    // A turned atlas entry cannot be cut simply; show it whole or not at all.
    if (visibleFraction > 0) draw(target, box, state);
    return;
  }
  const float f = std::clamp(visibleFraction, 0.0f, 1.0f);
  if (f <= 0) return;
  Rect source = frame_.rect;
  Rect quad = box;
  // Source and quad shrink by the same share, so the picture is cut and not squeezed.
  source.size.width *= f;
  quad.size.width *= f;
  if (fromRight) {
    // Example: 0.25 of an 80 wide source keeps 20 and moves the left edge by 60, leaving the right
    // end.
    source.origin.x += frame_.rect.size.width - source.size.width;
    quad.origin.x += box.size.width - quad.size.width;
  }
  target.drawTexture(*frame_.texture, source, false, quad, state);
}

}  // namespace engine::ui
