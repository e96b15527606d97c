// Changes the node's opacity to a value (0 transparent .. 255 opaque). Children follow
// through the node's cascading opacity.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
  }
  FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  uint8_t start_ = 255;
  uint8_t end_;
};

}  // namespace engine
