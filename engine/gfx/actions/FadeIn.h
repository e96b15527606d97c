// Fades the node to fully opaque from its opacity at the start.
#pragma once

#include <memory>

#include "engine/gfx/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
 public:
  static std::shared_ptr<FadeIn> create(float duration) {
    return std::make_shared<FadeIn>(duration);
  }
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
