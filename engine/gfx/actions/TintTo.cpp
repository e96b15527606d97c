/*
 * Blends red, green and blue separately from the colour read at the start to end_.
 */
#include "engine/gfx/actions/TintTo.h"

#include <cmath>

#include "engine/gfx/Node.h"

namespace engine {
namespace {

uint8_t mix(uint8_t from, uint8_t to, float t) {
  float value = static_cast<float>(from) * (1 - t) + static_cast<float>(to) * t;
  // Rounds to nearest: halfway from 0 to 255 the value 127.5 gives 128, where the cast alone would
  // give 127.
  return static_cast<uint8_t>(std::lround(value));
}

}  // namespace

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  target_->setColor({mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

}  // namespace engine
