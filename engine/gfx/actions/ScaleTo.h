// Scales the node to a uniform scale or to separate x and y scales.
#pragma once

#include <memory>

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
  }
  static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
  }
  ScaleTo(float duration, float scaleX, float scaleY)
      : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1;
  float endX_, endY_;
};

}  // namespace engine
