/*
 * Filters a list of actions and measures it in one pass, for composites that need the sum or the
 * maximum of the durations.
 */
#include "engine/gfx/actions/CompositeActions.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

CompositeParts collectActions(std::vector<std::shared_ptr<ActionInterval>> actions,
                              const char* composite) {
  CompositeParts parts;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]) {
      log("%s: action %zu is null and is left out", composite, i);
      continue;
    }
    parts.total += actions[i]->getDuration();
    parts.longest = std::max(parts.longest, static_cast<double>(actions[i]->getDuration()));
    // The duration has to be read before this move, which leaves actions[i] null.
    parts.actions.push_back(std::move(actions[i]));
  }
  return parts;
}

}  // namespace engine
