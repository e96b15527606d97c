/*
 * Switches the target's visibility on when the action executes.
 */
#include "engine/gfx/actions/Show.h"

#include "engine/gfx/Node.h"

namespace engine {

void Show::execute() { target_->setVisible(true); }

}  // namespace engine
