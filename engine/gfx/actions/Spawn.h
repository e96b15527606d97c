// Runs actions together (move, scale and fade at once); lasts as long as the longest.
// Each action ends on its own end value when its own duration is over.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/actions/ActionInterval.h"
#include "engine/gfx/actions/CompositeActions.h"

namespace engine {

class Spawn : public ActionInterval {
 public:
  using Actions = std::vector<std::shared_ptr<ActionInterval>>;
  // Null entries are dropped with a log line.
  static std::shared_ptr<Spawn> create(Actions actions) {
    return std::make_shared<Spawn>(std::move(actions));
  }
  explicit Spawn(Actions actions);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  explicit Spawn(CompositeParts parts);

  Actions actions_;
  std::vector<bool> finished_;
};

}  // namespace engine
