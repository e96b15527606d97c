/*
 * Blends opacity linearly from the value read at the start to end_.
 */
#include "engine/gfx/actions/FadeTo.h"

#include <cmath>

#include "engine/gfx/Node.h"

namespace engine {

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  float value = static_cast<float>(start_) * (1 - t) + static_cast<float>(end_) * t;
  // Rounds to nearest; the cast alone would turn 127.5 into 127 instead of 128.
  target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace engine
