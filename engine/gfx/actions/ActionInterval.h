// The base of actions that last a fixed time: every frame it turns the time stepped so
// far into a progress t in [0, 1] and hands it to update(). The frame that reaches the
// duration gives exactly t = 1, so an action ends on its end value whatever the frame
// times were. Instant actions are ActionIntervals of duration 0: they act on their
// first step.
//
// Composite actions (Sequence, Spawn, Repeat, EaseAction) drive their children through
// startWithTarget, update and stop directly; a child is started again for every pass.
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/Action.h"

namespace engine {

class ActionInterval : public Action {
 public:
  // A negative duration counts as 0.
  explicit ActionInterval(float duration);

  float getDuration() const { return duration_; }
  // Seconds stepped since the last start.
  float getElapsed() const { return static_cast<float>(elapsed_); }

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  void stop() override;

  // Applies progress `t` (0 at the start, 1 at the end) to the target. Called with a
  // target bound; t may go backwards only after a new start.
  virtual void update(float t) = 0;

 protected:
  // Far below a frame: absorbs the rounding of summed frame steps, so 18 frames of 1/60 s
  // finish a 0.3 s action on the 18th frame and not on a 19th. Composites use it too.
  static constexpr double kTimeSlack = 1e-5;

  // True once stop() ran after the last start: a composite checks it after every call
  // into a child, because a callback may stop the whole action (stopAllActions).
  bool wasStopped() const { return stopped_; }

 private:
  float duration_;
  double elapsed_ = 0;  // double: sums of many frame steps stay on the frame grid
  bool started_ = false;  // stepped at least once since the last start
  bool stopped_ = false;
};

}  // namespace engine
