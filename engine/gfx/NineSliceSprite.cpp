/*
 * Cuts a rectangle of a picture into a grid of three by three cells and stretches each cell into
 * its place in the content box. setFile works on local values and stores them only after every
 * check has passed. draw computes the grid afresh from the stored rectangle, the insets and the
 * current content size, so a resize needs no other call.
 */
#include "engine/gfx/NineSliceSprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"

namespace engine {

std::shared_ptr<NineSliceSprite> NineSliceSprite::createWithFile(const std::string& file,
                                                                 const Rect& rect,
                                                                 const Rect& capInsets) {
  auto sprite = std::make_shared<NineSliceSprite>();
  sprite->setFile(file, rect, capInsets);
  return sprite;
}

NineSliceSprite::NineSliceSprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool NineSliceSprite::setFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
  Texture* texture = TextureCache::getInstance()->getTexture(file);
  if (!texture) return false;
  const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
  // A zero or negative width or height selects the whole picture, even when the other side is
  // positive.
  const Rect r =
      rect.size.width > 0 && rect.size.height > 0 ? rect.normalized() : Rect(0, 0, tw, th);
  if (r.getMinX() < 0 || r.getMinY() < 0 || r.getMaxX() > tw || r.getMaxY() > th) {
    log("NineSliceSprite: rectangle outside \"%s\" refused", file.c_str());
    return false;
  }
  // Flipped insets are put right before the test, so only a zero side selects the default. For a
  // 90 by 60 rectangle that is (30, 20, 30, 20), which leaves corners of 30 by 20.
  Rect insets = capInsets.normalized();
  if (insets.size.width <= 0 || insets.size.height <= 0) {
    insets = Rect(r.size.width / 3, r.size.height / 3, r.size.width / 3, r.size.height / 3);
  }
  if (insets.getMinX() < 0 || insets.getMinY() < 0 || insets.getMaxX() > r.size.width ||
      insets.getMaxY() > r.size.height) {
    log("NineSliceSprite: cap insets outside the rectangle of \"%s\" refused", file.c_str());
    return false;
  }
  frame_.texture = texture;
  frame_.rect = r;
  frame_.originalSize = r.size;
  insets_ = insets;
  setContentSize(r.size);
  return true;
}

void NineSliceSprite::draw(RenderTarget& target, const DrawState& self) {
  if (!frame_.texture) return;
  const Rect& r = frame_.rect;
  // Source columns and rows (pixels, top down) and their places in the box (points, y up).
  const float sx[4] = {r.origin.x, r.origin.x + insets_.getMinX(), r.origin.x + insets_.getMaxX(),
                       r.getMaxX()};
  const float sy[4] = {r.origin.y, r.origin.y + insets_.getMinY(), r.origin.y + insets_.getMaxY(),
                       r.getMaxY()};
  const Size& box = getContentSize();
  const float left = sx[1] - sx[0], right = sx[3] - sx[2];
  const float top = sy[1] - sy[0], bottom = sy[3] - sy[2];
  // A box smaller than the corners squeezes the corners instead of overlapping them.
  const float kx = left + right > box.width && left + right > 0 ? box.width / (left + right) : 1;
  // With top and bottom both 20 and a box 30 high, ky is 30 / 40 = 0.75 and dy becomes 30, 15, 15,
  // 0: the corners meet and the middle row has no height.
  const float ky = top + bottom > box.height && top + bottom > 0 ? box.height / (top + bottom) : 1;
  const float dx[4] = {0, left * kx, box.width - right * kx, box.width};
  const float dy[4] = {box.height, box.height - top * ky, bottom * ky, 0};  // top down
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect source(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
      const Rect quad = Rect::fromCorners(Vec2(dx[col], dy[row + 1]), Vec2(dx[col + 1], dy[row]));
      // Skips cells with nothing to show: insets that touch the rectangle's edge leave an empty
      // source, and squeezed corners leave an empty middle.
      if (source.size.width <= 0 || source.size.height <= 0 || quad.size.width <= 0 ||
          quad.size.height <= 0) {
        continue;
      }
      target.drawTexture(*frame_.texture, source, false, quad, self);
    }
  }
}

}  // namespace engine
