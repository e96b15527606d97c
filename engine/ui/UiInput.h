// UiInput: connects the window's input to the UI: touches (the mouse is touch 0 on the
// desktop) to the TouchDispatcher, the back key to the BackKeyDispatcher, typed text and
// Backspace to the focused TextField. install() also hooks every Layer's touch and
// back-key switches to the dispatchers (a TouchLayer registers its touches; any layer
// with the keypad enabled hears the back key while it is running).
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/InputSink.h"

namespace engine::ui {

class UiInput : public InputSink {
 public:
  static UiInput& instance();
  // Installs the Layer hook (idempotent). Call once at start-up; tests call it too.
  static void install();

  void touchBegan(int id, const Vec2& design) override;
  void touchMoved(int id, const Vec2& design) override;
  void touchEnded(int id, const Vec2& design) override;
  void touchCancelled(int id, const Vec2& design) override;
  void backKey() override;
  void textInput(const std::string& utf8) override;
  void deleteBackward() override;
  void returnKey() override;
  void enterBackground() override;

  UiInput(const UiInput&) = delete;
  UiInput& operator=(const UiInput&) = delete;

 private:
  UiInput() = default;
};

}  // namespace engine::ui
