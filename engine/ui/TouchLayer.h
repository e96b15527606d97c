// TouchLayer: a Layer that takes touches itself (dialogs, overlays, the hand view's
// holder). While it is running with touches enabled it is registered with the
// TouchDispatcher at its priority, swallowing or not; override the onTouch* handlers.
// The registration follows the layer's switches through UiInput's layer hook.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Layer.h"
#include "engine/ui/TouchDispatcher.h"

namespace engine::ui {

class TouchLayer : public Layer, public TouchTarget {
 public:
  static std::shared_ptr<TouchLayer> create();
  TouchLayer() = default;

  // Both take effect at once on a registered layer.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return priority_; }
  void setSwallowsTouches(bool on);
  bool isSwallowsTouches() const { return swallows_; }

  // The default claims nothing.
  bool onTouchBegan(const Touch&) override { return false; }

  // Registers or unregisters with the dispatcher to match the switches.
  void syncTouchRegistration();

 private:
  int priority_ = 0;
  bool swallows_ = true;
};

}  // namespace engine::ui
