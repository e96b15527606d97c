// Shifts the node's tint by signed amounts per channel from its colour at the start; each
// channel stops at 0 and 255.
#pragma once

#include <memory>

#include "engine/gfx/actions/TintTo.h"

namespace engine {

class TintBy : public TintTo {
 public:
  static std::shared_ptr<TintBy> create(float duration, int deltaR, int deltaG, int deltaB) {
    return std::make_shared<TintBy>(duration, deltaR, deltaG, deltaB);
  }
  TintBy(float duration, int deltaR, int deltaG, int deltaB)
      : TintTo(duration, {}), deltaR_(deltaR), deltaG_(deltaG), deltaB_(deltaB) {}

  void startWithTarget(Node* target) override;

 private:
  int deltaR_, deltaG_, deltaB_;
};

}  // namespace engine
