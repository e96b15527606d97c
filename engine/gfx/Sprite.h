// Sprite: draws a picture file, a sub-rectangle of one, or an atlas frame. Its content
// size is the picture's (untrimmed) size.
//
// The sprite holds a non-owning handle into the texture cache. Changing the picture
// (setFile, setFrameName) reports a failure and leaves the sprite showing what it showed
// before.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
 public:
  static std::shared_ptr<Sprite> create();
  // A sprite of the file; when the file cannot be loaded (logged) the sprite is empty.
  static std::shared_ptr<Sprite> createWithFile(const std::string& file);
  // A sprite of a part of a file: `rect` in the picture's pixels, origin top left.
  static std::shared_ptr<Sprite> createWithFile(const std::string& file, const Rect& rect);
  // A sprite of an atlas frame in the frame cache; empty (logged) when there is none.
  static std::shared_ptr<Sprite> createWithFrameName(const std::string& frameName);

  // False (logged) when the picture cannot be loaded; the sprite keeps its old one.
  bool setFile(const std::string& file);
  bool setFile(const std::string& file, const Rect& rect);
  bool setFrameName(const std::string& frameName);
  void setFrame(const SpriteFrame& frame);
  // The whole texture (nullptr empties the sprite).
  void setTexture(Texture* texture);
  Texture* getTexture() const { return frame_.texture; }
  const SpriteFrame& getFrame() const { return frame_; }
  bool hasPicture() const { return frame_.texture != nullptr; }

  // Mirrors the picture within the content box.
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedY() const { return flippedY_; }

  void draw(RenderTarget& target, const DrawState& self) override;

 private:
  SpriteFrame frame_;
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace engine
