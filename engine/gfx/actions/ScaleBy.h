// Multiplies the node's scale by a factor (uniform or per axis) from its scale at the start.
#pragma once

#include <memory>

#include "engine/gfx/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float factor) {
    return std::make_shared<ScaleBy>(duration, factor, factor);
  }
  static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY) {
    return std::make_shared<ScaleBy>(duration, factorX, factorY);
  }
  ScaleBy(float duration, float factorX, float factorY)
      : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}

  void startWithTarget(Node* target) override;

 private:
  float factorX_, factorY_;
};

}  // namespace engine
