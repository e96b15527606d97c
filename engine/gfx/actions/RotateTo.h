// Turns the node to an angle (degrees, clockwise), straight from its angle at the start:
// from 0 to 270 it turns 270 degrees clockwise, not 90 back.
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
  }
  RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float start_ = 0;
  float end_;
};

}  // namespace engine
