// Changes the node's tint (multiplicative colour) to a colour.
#pragma once

#include <memory>

#include "engine/gfx/Color.h"
#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class TintTo : public ActionInterval {
 public:
  static std::shared_ptr<TintTo> create(float duration, const Color3B& color) {
    return std::make_shared<TintTo>(duration, color);
  }
  TintTo(float duration, const Color3B& color) : ActionInterval(duration), end_(color) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Color3B start_;
  Color3B end_;
};

}  // namespace engine
