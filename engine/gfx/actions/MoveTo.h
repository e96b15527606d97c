// Moves the node's position in a straight line to a point.
#pragma once

#include <memory>

#include "engine/gfx/Geometry.h"
#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class MoveTo : public ActionInterval {
 public:
  static std::shared_ptr<MoveTo> create(float duration, const Vec2& position) {
    return std::make_shared<MoveTo>(duration, position);
  }
  MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_;
  Vec2 end_;
};

}  // namespace engine
