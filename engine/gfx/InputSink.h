// InputSink: where the window's input goes, already in the engine's terms. Touch points
// are design points (origin bottom left, y up), fitted to the window like the picture. The
// mouse is touch 0 while its left button is held; fingers keep their own ids from 1 up.
// The UI library implements this to feed its touch and back-key dispatchers.
//
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/gfx/Geometry.h"

namespace engine {

class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void touchBegan(int /*id*/, const Vec2& /*design*/) {}
  virtual void touchMoved(int /*id*/, const Vec2& /*design*/) {}
  virtual void touchEnded(int /*id*/, const Vec2& /*design*/) {}
  virtual void touchCancelled(int /*id*/, const Vec2& /*design*/) {}
  // Escape on a keyboard, the back button on a device.
  virtual void backKey() {}
  // Typed text (UTF-8) while text input is on, and the editing keys.
  virtual void textInput(const std::string& /*utf8*/) {}
  virtual void deleteBackward() {}
  virtual void returnKey() {}
  // The window was minimised or lost focus / came back.
  virtual void enterBackground() {}
  virtual void enterForeground() {}
  virtual void quitRequested() {}
};

}  // namespace engine
