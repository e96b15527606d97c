/*
 * Starts its actions together and feeds each its own progress from the shared elapsed time.
 * finished_ holds one flag per action and decides which are still updated and which still need
 * stopping.
 */
#include "engine/gfx/actions/Spawn.h"

#include <limits>

namespace engine {

Spawn::Spawn(Actions actions) : Spawn(collectActions(std::move(actions), "Spawn")) {}

Spawn::Spawn(CompositeParts parts)
    : ActionInterval(static_cast<float>(parts.longest)), actions_(std::move(parts.actions)) {}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  for (const auto& action : actions_) {
    action->startWithTarget(target);
  }
}

void Spawn::update(float t) {
  const double now = t >= 1 ? std::numeric_limits<double>::infinity()
                            : static_cast<double>(t) * getDuration();
  for (size_t i = 0; i < actions_.size(); ++i) {
    // A finished action has been stopped already and must not be updated while longer ones run on.
    if (finished_[i]) continue;
    ActionInterval& action = *actions_[i];
    const double length = action.getDuration();
    if (now + kTimeSlack >= length) {
      action.update(1);
      // A callback may have stopped the whole Spawn, and stop has then dealt with the unfinished
      // actions.
      if (wasStopped()) return;
      action.stop();
      finished_[i] = true;
    } else {
      // With lengths 1 and 4, t = 0.5 gives now = 2: the first is finished and the second gets 2 /
      // 4 = 0.5.
      action.update(static_cast<float>(now / length));
      if (wasStopped()) return;
    }
  }
}

void Spawn::stop() {
  // The second bound covers a Spawn that was never started, whose finished_ is still empty.
  for (size_t i = 0; i < actions_.size() && i < finished_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
  }
  finished_.assign(actions_.size(), true);
  ActionInterval::stop();
}

}  // namespace engine
