/*
 * Clamps progress first, then applies the chosen curve to what lies strictly between 0 and 1.
 */
#include "engine/gfx/actions/Easing.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;

float bounceOut(float t) {
  // Four parabolic arcs, each touching 1 at its end; the last one ends at t = 1.
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return k * t * t;
  if (t < 2.0f / d) {
    // Centres t on the lowest point of this arc: at t = 1.5 / 2.75 the result is 0.75.
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

}  // namespace

float ease(Easing easing, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  // The formula of ExponentialOut gives only 1 - 2^-10, about 0.999, at t = 1, so the end is
  // returned outright.
  if (t >= 1.0f) return 1.0f;
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::SineOut:
      return std::sin(t * kHalfPi);
    case Easing::ExponentialOut:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Easing::ExponentialInOut:
      // The halves meet without a jump: at t = 0.5 the exponent is 0 and either formula gives 0.5.
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
    case Easing::BounceOut:
      return bounceOut(t);
  }
  return t;
}

}  // namespace engine
