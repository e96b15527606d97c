/*
 * Turns overall progress into a time and walks a cursor through the actions. current_ and
 * currentStarted_ keep the position between updates. The action under the cursor is started on
 * first reach, updated with its own local progress, and stopped once its end is passed.
 */
#include "engine/gfx/actions/Sequence.h"

#include <algorithm>
#include <limits>


namespace engine {
Sequence::Sequence(Actions actions) : Sequence(collectActions(std::move(actions), "Sequence")) {}

Sequence::Sequence(CompositeParts parts)
    : ActionInterval(static_cast<float>(parts.total)), actions_(std::move(parts.actions)) {
  double start = 0;
  for (const auto& action : actions_) {
    // Durations 1, 0 and 2 give the starts 0, 1 and 1.
    starts_.push_back(start);
    start += action->getDuration();
  }
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::update(float t) {
  // Infinity at the end completes every remaining action, even if the float duration differs from
  // the sum held in doubles.
  const double now = t >= 1 ? std::numeric_limits<double>::infinity()
                            : static_cast<double>(t) * getDuration();
  while (current_ < actions_.size()) {
    ActionInterval& action = *actions_[current_];
    if (!currentStarted_) {
      action.startWithTarget(target_);
      currentStarted_ = true;
    }
    const double start = starts_[current_];
    const double length = action.getDuration();
    if (now + kTimeSlack >= start + length) {
      action.update(1);
      if (wasStopped()) return;  // the action stopped us (a function stopping all actions)
      action.stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    // The slack can finish the previous action slightly early, leaving now below start; max keeps
    // the progress from going negative.
    action.update(static_cast<float>(std::max(0.0, (now - start) / length)));
    return;
  }
}

void Sequence::stop() {
  // Actions before the cursor were stopped by update, and those after it have not been started.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

}  // namespace engine
