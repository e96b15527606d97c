/*
 * Switches the target's visibility off when the action executes.
 */
#include "engine/gfx/actions/Hide.h"

#include "engine/gfx/Node.h"

namespace engine {

void Hide::execute() { target_->setVisible(false); }

}  // namespace engine
