/*
 * The executed_ flag, cleared by each start, lets update() run execute() once however often it is
 * called.
 */
#include "engine/gfx/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  executed_ = false;
}

void ActionInstant::update(float /*t*/) {
  if (executed_ || target_ == nullptr) return;
  executed_ = true;
  execute();
}

}  // namespace engine
