/*
 * Turns the offset into an absolute end point at each start, once the base has read start_.
 */
#include "engine/gfx/actions/MoveBy.h"

namespace engine {

void MoveBy::startWithTarget(Node* target) {
  MoveTo::startWithTarget(target);
  end_ = start_ + offset_;
}

}  // namespace engine
