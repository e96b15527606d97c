/*
 * Forwards start, progress and stop to one inner action, bending only the progress on the way.
 */
#include "engine/gfx/actions/EaseAction.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

float durationOf(const std::shared_ptr<ActionInterval>& action) {
  if (!action) {
    log("EaseAction: the action is null; nothing is eased");
    return 0;
  }
  return action->getDuration();
}

}  // namespace

// durationOf reads the action before it is moved away: the base class is initialised ahead of the
// members.
EaseAction::EaseAction(Easing easing, std::shared_ptr<ActionInterval> action)
    : ActionInterval(durationOf(action)), easing_(easing), action_(std::move(action)) {}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (action_) action_->startWithTarget(target);
}

void EaseAction::update(float t) {
  if (action_) action_->update(ease(easing_, t));
}

void EaseAction::stop() {
  // An inner action without a target is left alone.
  if (action_ && action_->getTarget() != nullptr) action_->stop();
  ActionInterval::stop();
}

}  // namespace engine
