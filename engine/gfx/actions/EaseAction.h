// Runs a timed action along an easing curve (Easing.h): same duration, same end value,
// different pace. EaseAction::create(Easing::SineOut, MoveTo::create(0.2f, p)).
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInterval.h"
#include "engine/gfx/actions/Easing.h"

namespace engine {

class EaseAction : public ActionInterval {
 public:
  // A null action eases nothing (logged).
  static std::shared_ptr<EaseAction> create(Easing easing, std::shared_ptr<ActionInterval> action) {
    return std::make_shared<EaseAction>(easing, std::move(action));
  }
  EaseAction(Easing easing, std::shared_ptr<ActionInterval> action);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  Easing easing_;
  std::shared_ptr<ActionInterval> action_;
};

}  // namespace engine
