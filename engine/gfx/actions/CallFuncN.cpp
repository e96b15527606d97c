/*
 * Passes the action's target to the stored function, skipping an empty one.
 */
#include "engine/gfx/actions/CallFuncN.h"

namespace engine {

void CallFuncN::execute() {
  if (fn_) fn_(target_);
}

}  // namespace engine
