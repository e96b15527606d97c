// Runs an action again and again until it is stopped (a spinning light, a pulsing
// finger). Time left over at the end of a pass goes into the next one, so the passes keep
// their phase; an action of no duration runs once per frame.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Action.h"
#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class RepeatForever : public Action {
 public:
  // A null action makes a RepeatForever that does nothing (logged).
  static std::shared_ptr<RepeatForever> create(std::shared_ptr<ActionInterval> action) {
    return std::make_shared<RepeatForever>(std::move(action));
  }
  explicit RepeatForever(std::shared_ptr<ActionInterval> action);

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;

 private:
  std::shared_ptr<ActionInterval> action_;
  bool stopped_ = false;
};

}  // namespace engine
