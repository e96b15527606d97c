/*
 * Derives visibility from progress alone, so an uneven or skipped frame cannot upset the pattern.
 */
#include "engine/gfx/actions/Blink.h"

#include <cmath>

#include "engine/gfx/Node.h"

namespace engine {

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (t >= 1 || times_ == 0) {
    target_->setVisible(wasVisible_);
    return;
  }
  float slice = 1.0f / static_cast<float>(times_);
  // With times_ 2 the slice is 0.5: t = 0.6 leaves 0.1, below 0.25, so the node is hidden.
  float inSlice = std::fmod(t, slice);
  target_->setVisible(inSlice >= slice * 0.5f);
}

void Blink::stop() {
  if (target_ != nullptr) target_->setVisible(wasVisible_);
  ActionInterval::stop();
}

}  // namespace engine
