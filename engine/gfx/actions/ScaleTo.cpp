/*
 * Blends the x and y scales separately from the values read at the start.
 */
#include "engine/gfx/actions/ScaleTo.h"

#include "engine/gfx/Node.h"

namespace engine {

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  // From 1 to 3 at t = 0.25 this gives 1 * 0.75 + 3 * 0.25 = 1.5.
  target_->setScale(startX_ * (1 - t) + endX_ * t, startY_ * (1 - t) + endY_ * t);
}

}  // namespace engine
