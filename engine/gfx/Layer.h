// Layer: a full-screen node (the design size) that groups a screen or a dialog. Its
// bottom-left corner sits at its position; the anchor (the centre) is only the pivot of
// scale and rotation.
//
// A layer carries two input switches: touches and the back key. The engine's UI library
// turns them into registrations with its dispatchers through the input hook, which is
// called whenever a layer's switches or its running state change; without a hook the
// switches are plain flags.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/gfx/Node.h"

namespace engine {

class Layer : public Node {
 public:
  static std::shared_ptr<Layer> create();
  Layer();
  ~Layer() override;

  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setKeypadEnabled(bool on);
  bool isKeypadEnabled() const { return keypadEnabled_; }
  // Called for the back key while the keypad is enabled and the layer is running.
  virtual void keyBackClicked() {}

  void onEnter() override;
  void onExit() override;

  // Called with the layer after every change of its switches or running state, and
  // with `destroyed` true from its destructor (the layer must not be used then beyond
  // its address).
  using InputHook = std::function<void(Layer& layer, bool destroyed)>;
  static void setInputHook(InputHook hook);

 private:
  void notifyInputHook(bool destroyed);

  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
};

}  // namespace engine
