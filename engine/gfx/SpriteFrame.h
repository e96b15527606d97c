// SpriteFrame: a named rectangle of a texture (an atlas entry), with the trim data that
// puts the packed pixels back at their place in the original picture.
#pragma once

#include "engine/gfx/Geometry.h"

namespace engine {

class Texture;

struct SpriteFrame {
  Texture* texture = nullptr;  // owned by the TextureCache
  Rect rect;                   // in texture pixels, origin top left; unturned size
  bool rotated = false;        // stored turned 90 degrees clockwise in the texture
  Vec2 offset;                 // centre of the packed pixels minus centre of the original, y up
  Size originalSize;           // the picture before trimming; the sprite's content size
};

}  // namespace engine
