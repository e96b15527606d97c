/*
 * Fixes the end angle at each start, after the base has read start_.
 */
#include "engine/gfx/actions/RotateBy.h"

namespace engine {

void RotateBy::startWithTarget(Node* target) {
  RotateTo::startWithTarget(target);
  end_ = start_ + delta_;
}

}  // namespace engine
