// Fades the node to fully transparent from its opacity at the start (a toast's fade, a
// banner's). The node stays in the tree; remove it with a CallFunc after the fade.
#pragma once

#include <memory>

#include "engine/gfx/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
 public:
  static std::shared_ptr<FadeOut> create(float duration) {
    return std::make_shared<FadeOut>(duration);
  }
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
