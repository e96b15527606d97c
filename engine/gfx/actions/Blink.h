// Blinks the node: `times` blinks over the duration, each hidden for the first half of its
// slice and shown for the second. Leaves the node as visible as it was at the start, also
// when stopped early.
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
 public:
  static std::shared_ptr<Blink> create(float duration, int times) {
    return std::make_shared<Blink>(duration, times);
  }
  Blink(float duration, int times) : ActionInterval(duration), times_(times > 0 ? times : 0) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  int times_;
  bool wasVisible_ = true;
};

}  // namespace engine
