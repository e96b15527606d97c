#include "engine/gfx/actions/MoveTo.h"

#include "engine/gfx/Node.h"

namespace engine {

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveTo::update(float t) {
  // start (1 - t) + end t, rather than start + (end - start) t, is exactly `end` at t = 1.
  target_->setPosition(start_ * (1 - t) + end_ * t);
}

}  // namespace engine
