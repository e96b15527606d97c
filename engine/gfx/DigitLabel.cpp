/*
 * Draws text from a grid of equal cells in a texture, choosing each cell by the distance of a byte
 * from the start character. The grid comes from a whole texture or from an atlas frame, and both
 * ways meet in setMap(), which checks the cell size and stores the map. Text and cell size
 * determine the content size, so changes to either go through updateSize(). Without a valid map
 * the label keeps its size but draws nothing.
 */
#include "engine/gfx/DigitLabel.h"

#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"

namespace engine {

std::shared_ptr<DigitLabel> DigitLabel::create(const std::string& text, const std::string& mapFile,
                                               int cellWidth, int cellHeight, char startChar) {
  auto label = std::make_shared<DigitLabel>();
  // Stored before the map is loaded, because setMap() stores them only on success: a label whose
  // map is missing still takes up its normal space. Negative sizes become 0.
  label->cellWidth_ = cellWidth > 0 ? cellWidth : 0;
  label->cellHeight_ = cellHeight > 0 ? cellHeight : 0;
  label->startChar_ = startChar;
  label->setCharMap(mapFile, cellWidth, cellHeight, startChar);
  label->setString(text);
  return label;
}

std::shared_ptr<DigitLabel> DigitLabel::createWithFrame(const std::string& text,
                                                        const std::string& frameName, int cellWidth,
                                                        int cellHeight, char startChar) {
  auto label = std::make_shared<DigitLabel>();
  label->cellWidth_ = cellWidth > 0 ? cellWidth : 0;
  label->cellHeight_ = cellHeight > 0 ? cellHeight : 0;
  label->startChar_ = startChar;
  label->setCharMapFrame(frameName, cellWidth, cellHeight, startChar);
  label->setString(text);
  return label;
}

DigitLabel::DigitLabel() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool DigitLabel::setCharMap(const std::string& mapFile, int cellWidth, int cellHeight,
                            char startChar) {
  Texture* texture = TextureCache::getInstance()->getTexture(mapFile);
  if (!texture) return false;
  SpriteFrame map;
  map.texture = texture;
  // The whole texture is treated as a single frame, so setMap() and draw() need no separate case
  // for it.
  map.rect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
  map.originalSize = map.rect.size;
  return setMap(map, cellWidth, cellHeight, startChar);
}

bool DigitLabel::setCharMapFrame(const std::string& frameName, int cellWidth, int cellHeight,
                                 char startChar) {
  const SpriteFrame* frame = SpriteFrameCache::getInstance()->findFrame(frameName);
  if (!frame) {
    log("DigitLabel: no atlas frame \"%s\"", frameName.c_str());
    return false;
  }
  // draw() finds cells by counting columns and rows of an upright frame, which a turned one would
  // not match.
  if (frame->rotated) {
    log("DigitLabel: atlas frame \"%s\" is stored turned; character maps must not be",
        frameName.c_str());
    return false;
  }
  return setMap(*frame, cellWidth, cellHeight, startChar);
}

bool DigitLabel::setMap(const SpriteFrame& map, int cellWidth, int cellHeight, char startChar) {
  // Ensures that at least one column and one row fit, and that draw() does not divide by zero.
  if (cellWidth <= 0 || cellHeight <= 0 || cellWidth > map.rect.size.width ||
      cellHeight > map.rect.size.height) {
    log("DigitLabel: cell size %dx%d does not fit a %gx%g map", cellWidth, cellHeight,
        map.rect.size.width, map.rect.size.height);
    return false;
  }
  // Reached only after the check, so a refused call leaves the previous map in use. The frame is
  // copied but its texture is only pointed to, so the texture must outlive its use here.
  map_ = map;
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  startChar_ = startChar;
  updateSize();
  return true;
}

void DigitLabel::setString(const std::string& text) {
  text_ = text;
  updateSize();
}

void DigitLabel::updateSize() {
  // One cell per byte, not per character: a UTF-8 character of three bytes widens the label by
  // three cells.
  setContentSize(Size{float(cellWidth_) * float(text_.size()), float(cellHeight_)});
}

void DigitLabel::draw(RenderTarget& target, const DrawState& self) {
  if (!map_.texture || cellWidth_ <= 0 || cellHeight_ <= 0) return;
  // Integer division ignores a partial cell at the edge: a map 205 wide with cells of 20 has 10
  // columns.
  const int columns = int(map_.rect.size.width) / cellWidth_;
  const int rows = int(map_.rect.size.height) / cellHeight_;
  for (size_t i = 0; i < text_.size(); ++i) {
    // The unsigned casts keep bytes from 0x80 up from turning negative where char is signed.
    const int index =
        int(static_cast<unsigned char>(text_[i])) - int(static_cast<unsigned char>(startChar_));
    // A character outside the map is skipped but keeps its place, since the quad's position
    // depends on `i` alone. With '0' as the start, a space gives 32 - 48 = -16 and leaves a gap.
    if (index < 0 || index >= columns * rows) continue;
    // Cells are numbered row by row: with 5 columns of 20x30 cells starting at '0', '7' has index
    // 7, so column 2 and row 1, at offset (40, 30) in the map.
    const Rect source(map_.rect.origin.x + float((index % columns) * cellWidth_),
                      map_.rect.origin.y + float((index / columns) * cellHeight_),
                      float(cellWidth_), float(cellHeight_));
    const Rect quad(float(i) * float(cellWidth_), 0, float(cellWidth_), float(cellHeight_));
    target.drawTexture(*map_.texture, source, false, quad, self);
  }
}

}  // namespace engine
