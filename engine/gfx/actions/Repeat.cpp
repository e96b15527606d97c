/*
 * Maps overall progress to a time and plays passes of one inner action until passesDone_ reaches
 * times_. Between passes the inner action is stopped and started again.
 */
#include "engine/gfx/actions/Repeat.h"

#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

float repeatedDuration(const std::shared_ptr<ActionInterval>& action, unsigned times) {
  if (!action) {
    log("Repeat: the action is null; nothing is repeated");
    return 0;
  }
  return action->getDuration() * static_cast<float>(times);
}

}  // namespace

// times_ tests action_, so action_ must stay declared before it; a null action gives zero passes,
// which keeps the other methods from dereferencing it.
Repeat::Repeat(std::shared_ptr<ActionInterval> action, unsigned times)
    : ActionInterval(repeatedDuration(action, times)),
      action_(std::move(action)),
      times_(action_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  passesDone_ = 0;
  if (times_ > 0) action_->startWithTarget(target);
}

void Repeat::update(float t) {
  // Infinity at the end completes every remaining pass, whatever rounding did to the duration.
  const double now = t >= 1 ? std::numeric_limits<double>::infinity()
                            : static_cast<double>(t) * getDuration();
  const double length = times_ > 0 ? action_->getDuration() : 0;
  while (passesDone_ < times_) {
    const double passStart = length * passesDone_;
    // With passes of 2 s and now = 5, passes 0 and 1 finish here and pass 2 gets (5 - 4) / 2 =
    // 0.5.
    if (now + kTimeSlack >= passStart + length) {
      action_->update(1);
      // The inner update can lead to this Repeat being stopped; starting another pass would undo
      // that.
      if (wasStopped()) return;
      action_->stop();
      ++passesDone_;
      if (passesDone_ < times_) action_->startWithTarget(target_);
      continue;
    }
    action_->update(static_cast<float>((now - passStart) / length));
    return;
  }
}

void Repeat::stop() {
  if (passesDone_ < times_) action_->stop();
  // Marks all passes as done, so a later update or second stop does not touch the action.
  passesDone_ = times_;
  ActionInterval::stop();
}

}  // namespace engine
