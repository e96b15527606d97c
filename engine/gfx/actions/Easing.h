// Easing curves for timed actions: each maps the linear progress t in [0, 1] to the eased
// progress, 0 at t = 0 and exactly 1 at t = 1, so an eased action still lands on its end
// value. Bounce-out stays inside [0, 1]; the others are monotonic.
//
// Threads: any (pure functions).
#pragma once

namespace engine {

enum class Easing {
  Linear,
  SineOut,             // fast start, gentle stop: slides of cards and lists
  ExponentialOut,      // very fast start, long settle: reels and buttons flying in
  ExponentialInOut,    // slow start and stop around a fast middle: the wheel
  BounceOut,           // falls in and bounces on the end value: the logo, dropping panels
};

// Eased progress for `t`; t is clamped into [0, 1] first.
float ease(Easing easing, float t);

}  // namespace engine
