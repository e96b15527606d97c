// Runs actions one after the other; lasts the sum of their durations. Each action starts
// when the one before it ends (so it picks up the node as that one left it), and a frame
// that crosses several ends finishes every action it passes, in order: a function called
// between two moves is never skipped by a long frame.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/actions/ActionInterval.h"
#include "engine/gfx/actions/CompositeActions.h"

namespace engine {

class Sequence : public ActionInterval {
 public:
  using Actions = std::vector<std::shared_ptr<ActionInterval>>;
  // Null entries are dropped with a log line.
  static std::shared_ptr<Sequence> create(Actions actions) {
    return std::make_shared<Sequence>(std::move(actions));
  }
  explicit Sequence(Actions actions);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  explicit Sequence(CompositeParts parts);

  Actions actions_;
  std::vector<double> starts_;  // start time of each action
  size_t current_ = 0;          // the action running now
  bool currentStarted_ = false;
};

}  // namespace engine
