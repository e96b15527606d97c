/*
 * Computes the end scale at each start, after the base has read the current one.
 */
#include "engine/gfx/actions/ScaleBy.h"

namespace engine {

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

}  // namespace engine
