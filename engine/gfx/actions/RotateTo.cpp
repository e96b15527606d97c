/*
 * Blends linearly from the rotation read at the start to end_.
 */
#include "engine/gfx/actions/RotateTo.h"

#include "engine/gfx/Node.h"

namespace engine {

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

// At t = 1 start_ is weighted by 0, so the node lands on end_.
void RotateTo::update(float t) { target_->setRotation(start_ * (1 - t) + end_ * t); }

}  // namespace engine
