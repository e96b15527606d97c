/*
 * Matches a layer's dispatcher registration to its running state, touch switch, priority and
 * swallowing.
 */
#include "engine/ui/TouchLayer.h"

namespace engine::ui {

std::shared_ptr<TouchLayer> TouchLayer::create() { return std::make_shared<TouchLayer>(); }

void TouchLayer::setTouchPriority(int priority) {
  priority_ = priority;
  syncTouchRegistration();
}

void TouchLayer::setSwallowsTouches(bool on) {
  swallows_ = on;
  syncTouchRegistration();
}

void TouchLayer::syncTouchRegistration() {
  TouchDispatcher& d = TouchDispatcher::instance();
  if (isRunning() && isTouchEnabled()) {
    // Also serves a layer already registered: the dispatcher then updates its entry instead of
    // adding a second.
    d.addTargetedHandler(this, priority_, swallows_, this);
  } else {
    d.removeHandler(this);
  }
}

}  // namespace engine::ui
