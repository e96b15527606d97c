// Helpers shared by the composite actions (Sequence, Spawn).
#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

// `actions` without its null entries (each logged as a fault of `composite`), and the sum
// and the maximum of the durations of the rest.
struct CompositeParts {
  std::vector<std::shared_ptr<ActionInterval>> actions;
  double total = 0;
  double longest = 0;
};
CompositeParts collectActions(std::vector<std::shared_ptr<ActionInterval>> actions,
                              const char* composite);

}  // namespace engine
