/*
 * Implements rectangle tests and affine maps as pure functions on values. Rectangle code goes
 * through the min and max getters, so negative sizes need no special case, and transforms of
 * rectangles normalise first for the same reason.
 */
#include "engine/gfx/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The corners may come in either order: (5, 1) and (2, 4) give origin (2, 1) and size (3, 3).
Rect Rect::fromCorners(const Vec2& p, const Vec2& q) {
  float x0 = std::min(p.x, q.x), y0 = std::min(p.y, q.y);
  return Rect(x0, y0, std::max(p.x, q.x) - x0, std::max(p.y, q.y) - y0);
}

// An origin x of 50 with width -30 spans 20 to 50.
float Rect::getMinX() const { return std::min(origin.x, origin.x + size.width); }
float Rect::getMaxX() const { return std::max(origin.x, origin.x + size.width); }
float Rect::getMinY() const { return std::min(origin.y, origin.y + size.height); }
float Rect::getMaxY() const { return std::max(origin.y, origin.y + size.height); }

Rect Rect::normalized() const {
  return Rect(getMinX(), getMinY(), getMaxX() - getMinX(), getMaxY() - getMinY());
}

bool Rect::containsPoint(const Vec2& p) const {
  return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
  return getMinX() < o.getMaxX() && o.getMinX() < getMaxX() && getMinY() < o.getMaxY() &&
         o.getMinY() < getMaxY();
}

// An empty rectangle still counts: a union with Rect() stretches the box to include (0, 0).
Rect Rect::unionWithRect(const Rect& o) const {
  return fromCorners(Vec2(std::min(getMinX(), o.getMinX()), std::min(getMinY(), o.getMinY())),
                     Vec2(std::max(getMaxX(), o.getMaxX()), std::max(getMaxY(), o.getMaxY())));
}

Rect AffineTransform::apply(const Rect& r) const {
  const Rect n = r.normalized();
  // All four corners are needed because rotation or skew can make any of them the extreme. A
  // quarter turn (a=0, b=1, c=-1, d=0) takes a 4 by 2 box at the origin to x -2..0, y 0..4.
  const Vec2 p[4] = {apply(Vec2(n.getMinX(), n.getMinY())), apply(Vec2(n.getMaxX(), n.getMinY())),
                     apply(Vec2(n.getMinX(), n.getMaxY())), apply(Vec2(n.getMaxX(), n.getMaxY()))};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& v : p) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Order matters: translation(10, 0) times a scale of 2 takes x = 3 to 16, the reverse order takes
// it to 26.
AffineTransform AffineTransform::operator*(const AffineTransform& m) const {
  AffineTransform r;
  r.a = a * m.a + c * m.b;
  r.b = b * m.a + d * m.b;
  r.c = a * m.c + c * m.d;
  r.d = b * m.c + d * m.d;
  r.tx = a * m.tx + c * m.ty + tx;
  r.ty = b * m.tx + d * m.ty + ty;
  return r;
}

bool AffineTransform::isInvertible() const {
  const float det = a * d - b * c;
  return std::isfinite(det) && std::fabs(det) > 1e-12f;
}

AffineTransform AffineTransform::inverted() const {
  // The result doesn't reveal this fallback; a caller that must know asks isInvertible.
  if (!isInvertible()) return identity();
  const float det = a * d - b * c;
  AffineTransform r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Undoes the offset in the inverted axes: scale 2 with tx 10 gives a = 0.5, tx = -5, so 16 goes
  // back to 3.
  r.tx = (c * ty - d * tx) / det;
  r.ty = (b * tx - a * ty) / det;
  return r;
}

}  // namespace engine
