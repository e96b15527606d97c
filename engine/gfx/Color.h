// Colours: 8-bit RGB tints and RGBA fills.
#pragma once

#include <cstdint>

namespace engine {

// The default is white, which leaves the other colour unchanged in mulColor().
struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Multiplies two 0..255 channels as fractions of 255, rounded.
inline uint8_t mulChannel(uint8_t x, uint8_t y) {
  // Adding 127 before the division rounds to nearest: 200 * 150 = 30000 gives 118, where plain
  // division gives 117. A channel of 255 returns the other one exactly, and 0 gives 0.
  return static_cast<uint8_t>((static_cast<unsigned>(x) * y + 127) / 255);
}

inline Color3B mulColor(const Color3B& x, const Color3B& y) {
  return {mulChannel(x.r, y.r), mulChannel(x.g, y.g), mulChannel(x.b, y.b)};
}

}  // namespace engine
