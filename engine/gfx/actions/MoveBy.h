// Moves the node by an offset from wherever it stands when the action starts (each pass
// of a repeat moves on from where the last one ended).
#pragma once

#include <memory>

#include "engine/gfx/actions/MoveTo.h"

namespace engine {

class MoveBy : public MoveTo {
 public:
  static std::shared_ptr<MoveBy> create(float duration, const Vec2& offset) {
    return std::make_shared<MoveBy>(duration, offset);
  }
  MoveBy(float duration, const Vec2& offset) : MoveTo(duration, offset), offset_(offset) {}

  void startWithTarget(Node* target) override;

 private:
  Vec2 offset_;
};

}  // namespace engine
