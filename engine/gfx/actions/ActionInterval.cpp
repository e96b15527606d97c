/*
 * Sums the time given to step() and turns it into progress for update(); startWithTarget() clears
 * the sum.
 */
#include "engine/gfx/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  started_ = false;
  stopped_ = false;
}

void ActionInterval::step(float dt) {
  if (target_ == nullptr) return;
  started_ = true;
  elapsed_ += std::max(0.0f, dt);
  // Testing isDone() first also keeps a zero duration out of the division: it is done on its first
  // step.
  update(isDone() ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const { return started_ && elapsed_ + kTimeSlack >= duration_; }

void ActionInterval::stop() {
  stopped_ = true;
  Action::stop();
}

}  // namespace engine
