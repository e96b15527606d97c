/*
 * Invokes the stored function, or does nothing when it is empty.
 */
#include "engine/gfx/actions/CallFunc.h"

namespace engine {

void CallFunc::execute() {
  if (fn_) fn_();
}

}  // namespace engine
