// Turns the node by an angle (degrees, clockwise; negative turns anticlockwise) from its
// angle at the start. The angle is not wrapped: ten turns of 360 end at 3600.
#pragma once

#include <memory>

#include "engine/gfx/actions/RotateTo.h"

namespace engine {

class RotateBy : public RotateTo {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
  }
  RotateBy(float duration, float degrees) : RotateTo(duration, degrees), delta_(degrees) {}

  void startWithTarget(Node* target) override;

 private:
  float delta_;
};

}  // namespace engine
