// DigitLabel: a string drawn from a character map — a picture (or atlas frame) holding
// equal cells in rows, left to right then top to bottom, starting with `startChar`
// ("0123456789" maps, often followed by signs such as ":" or "/"). Each character takes
// one cell width; characters outside the map keep their place and draw nothing.
//
// The map is a non-owning handle into the texture cache; a map that cannot be loaded is
// reported and the label keeps the map it had.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class DigitLabel : public Node {
 public:
  // From a picture file. Without a map (load failed, logged) the label still measures
  // its text with the given cell size.
  static std::shared_ptr<DigitLabel> create(const std::string& text, const std::string& mapFile,
                                            int cellWidth, int cellHeight, char startChar);
  // From an atlas frame in the frame cache.
  static std::shared_ptr<DigitLabel> createWithFrame(const std::string& text,
                                                     const std::string& frameName, int cellWidth,
                                                     int cellHeight, char startChar);
  DigitLabel();

  bool setCharMap(const std::string& mapFile, int cellWidth, int cellHeight, char startChar);
  bool setCharMapFrame(const std::string& frameName, int cellWidth, int cellHeight, char startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  bool hasCharMap() const { return map_.texture != nullptr; }

  void draw(RenderTarget& target, const DrawState& self) override;

 private:
  bool setMap(const SpriteFrame& map, int cellWidth, int cellHeight, char startChar);
  void updateSize();

  std::string text_;
  SpriteFrame map_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  char startChar_ = '0';
};

}  // namespace engine
