#include "engine/gfx/actions/RepeatForever.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// A bound on the passes one frame may run: a huge frame over a tiny action must not hang.
constexpr int kMaxPassesPerFrame = 1000;

}  // namespace

RepeatForever::RepeatForever(std::shared_ptr<ActionInterval> action) : action_(std::move(action)) {
  if (!action_) log("RepeatForever: the action is null; nothing is repeated");
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  stopped_ = false;
  if (action_) action_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (!action_ || target_ == nullptr) return;
  action_->step(dt);
  for (int pass = 0; !stopped_ && action_->isDone() && pass < kMaxPassesPerFrame; ++pass) {
    float over = action_->getElapsed() - action_->getDuration();
    action_->stop();
    action_->startWithTarget(target_);
    if (action_->getDuration() <= 0) break;  // the next pass runs in the next frame
    action_->step(over > 0 ? over : 0);
  }
}

void RepeatForever::stop() {
  stopped_ = true;
  if (action_ && action_->getTarget() != nullptr) action_->stop();
  Action::stop();
}

}  // namespace engine
