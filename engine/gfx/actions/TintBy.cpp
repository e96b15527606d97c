/*
 * Computes the end colour at each start from the one the base has just read.
 */
#include "engine/gfx/actions/TintBy.h"

#include <algorithm>

namespace engine {
namespace {

uint8_t shifted(uint8_t channel, int delta) {
  // Adds in int before clamping, so 250 + 20 becomes 255 rather than wrapping to 14.
  return static_cast<uint8_t>(std::clamp(static_cast<int>(channel) + delta, 0, 255));
}

}  // namespace

void TintBy::startWithTarget(Node* target) {
  TintTo::startWithTarget(target);
  end_ = {shifted(start_.r, deltaR_), shifted(start_.g, deltaG_), shifted(start_.b, deltaB_)};
}

}  // namespace engine
