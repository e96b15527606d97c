// Points, rectangles and 2D affine transforms in design points (origin bottom left, y up).
// Plain values; no SDL.
#pragma once

#include "engine/core/Director.h"  // engine::Size

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  Vec2() = default;
  Vec2(float px, float py) : x(px), y(py) {}

  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }
};

// An axis-aligned rectangle. The size may be negative (a box dragged up or left);
// getMinX/getMaxX and friends always give the true corners, and every test below works
// on the normalised box.
struct Rect {
  Vec2 origin;
  Size size;

  Rect() = default;
  Rect(float x, float y, float w, float h) : origin(x, y), size{w, h} {}
  static Rect fromCorners(const Vec2& a, const Vec2& b);

  float getMinX() const;
  float getMaxX() const;
  float getMinY() const;
  float getMaxY() const;
  float getMidX() const { return origin.x + size.width * 0.5f; }
  float getMidY() const { return origin.y + size.height * 0.5f; }
  // The same box with a non-negative size.
  Rect normalized() const;

  // Edges count as inside.
  bool containsPoint(const Vec2& p) const;
  // Boxes that only touch along an edge do not intersect.
  bool intersectsRect(const Rect& other) const;
  // The smallest box holding both.
  Rect unionWithRect(const Rect& other) const;
  bool operator==(const Rect& o) const {
    return origin == o.origin && size.width == o.size.width && size.height == o.size.height;
  }
};

// x' = a x + c y + tx,  y' = b x + d y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The axis-aligned bounds of `r` after the transform.
  Rect apply(const Rect& r) const;
  // (*this) after `inner`: result.apply(p) == this->apply(inner.apply(p)).
  AffineTransform operator*(const AffineTransform& inner) const;
  // The identity when the transform cannot be inverted (a zero scale).
  AffineTransform inverted() const;
  bool isInvertible() const;
};

}  // namespace engine
