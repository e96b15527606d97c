// Waits: does nothing for its duration (the pause between the steps of a sequence).
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(float duration) {
    return std::make_shared<DelayTime>(duration);
  }
  explicit DelayTime(float duration) : ActionInterval(duration) {}
  void update(float /*t*/) override {}
};

}  // namespace engine
