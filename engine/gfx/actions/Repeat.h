// Runs an action a number of times in a row (a shake three times, ten turns); lasts
// `times` × its duration. The action starts again for every pass, so a MoveBy moves on
// from where the last pass ended. A frame that crosses several pass ends finishes each
// pass in turn.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval {
 public:
  // A null action repeats nothing (logged).
  static std::shared_ptr<Repeat> create(std::shared_ptr<ActionInterval> action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
  }
  Repeat(std::shared_ptr<ActionInterval> action, unsigned times);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  std::shared_ptr<ActionInterval> action_;
  unsigned times_;
  unsigned passesDone_ = 0;
};

}  // namespace engine
