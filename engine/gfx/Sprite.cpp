/*
 * Picks the picture a sprite shows and draws it. A file, part of a file or an atlas entry is first
 * looked up in a cache; on success it becomes a SpriteFrame and goes through setFrame, which sets
 * both the stored frame and the content size. A failed lookup returns before that, so the old
 * picture stays. draw then combines the stored frame, the current content size and the flip flags
 * into one textured quad.
 */
#include "engine/gfx/Sprite.h"

#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create() {
  auto sprite = std::make_shared<Sprite>();
  sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithFile(const std::string& file) {
  auto sprite = create();
  sprite->setFile(file);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithFile(const std::string& file, const Rect& rect) {
  auto sprite = create();
  sprite->setFile(file, rect);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithFrameName(const std::string& frameName) {
  auto sprite = create();
  sprite->setFrameName(frameName);
  return sprite;
}

bool Sprite::setFile(const std::string& file) {
  Texture* texture = TextureCache::getInstance()->getTexture(file);
  if (!texture) return false;  // the cache has logged it
  setTexture(texture);
  return true;
}

bool Sprite::setFile(const std::string& file, const Rect& rect) {
  Texture* texture = TextureCache::getInstance()->getTexture(file);
  if (!texture) return false;
  const Rect r = rect.normalized();
  // Edges may touch the texture's border: in a picture 64 wide, x 48 with width 16 ends at 64 and
  // passes, width 17 is refused.
  if (r.getMinX() < 0 || r.getMinY() < 0 || r.getMaxX() > texture->getPixelsWide() ||
      r.getMaxY() > texture->getPixelsHigh()) {
    log("Sprite: rectangle outside \"%s\" refused", file.c_str());
    return false;
  }
  SpriteFrame frame;
  frame.texture = texture;
  frame.rect = r;
  frame.originalSize = r.size;
  setFrame(frame);
  return true;
}

bool Sprite::setFrameName(const std::string& frameName) {
  const SpriteFrame* frame = SpriteFrameCache::getInstance()->findFrame(frameName);
  if (!frame) {
    log("Sprite: no atlas frame \"%s\"", frameName.c_str());
    return false;
  }
  setFrame(*frame);
  return true;
}

void Sprite::setFrame(const SpriteFrame& frame) {
  // Stores a copy, so a cache entry replaced later does not alter this sprite. A content size set
  // earlier is overwritten.
  frame_ = frame;
  setContentSize(frame.originalSize);
}

void Sprite::setTexture(Texture* texture) {
  SpriteFrame frame;
  frame.texture = texture;
  // Null leaves the frame without a texture, which draw skips.
  if (texture) {
    frame.rect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    frame.originalSize = frame.rect.size;
  }
  setFrame(frame);
}

void Sprite::draw(RenderTarget& target, const DrawState& self) {
  if (!frame_.texture) return;
  const Size& content = getContentSize();
  const Size& original = frame_.originalSize;
  // Keeps the two divisions below from dividing by zero.
  if (original.width <= 0 || original.height <= 0) return;
  // The packed pixels sit at their place in the untrimmed picture, stretched with the
  // content size when that was changed.
  const float kx = content.width / original.width, ky = content.height / original.height;
  const Size& packed = frame_.rect.size;
  // Example: original width 100, packed 60, offset 10 and content width 200 give kx 2, x (20 + 10)
  // * 2 = 60 and w 120; flipped, the quad starts at 200 - 60 - 120 = 20.
  const float x = ((original.width - packed.width) * 0.5f + frame_.offset.x) * kx;
  const float y = ((original.height - packed.height) * 0.5f + frame_.offset.y) * ky;
  const float w = packed.width * kx, h = packed.height * ky;
  // A mirrored picture also mirrors where its trimmed pixels sit.
  const Rect quad(flippedX_ ? content.width - x - w : x, flippedY_ ? content.height - y - h : y, w,
                  h);
  target.drawTexture(*frame_.texture, frame_.rect, frame_.rotated, quad, self, flippedX_,
                     flippedY_);
}

}  // namespace engine
