// The desktop window's input for the client: touches, the back key and typed text go to
// the user interface (UiInput), and the window's lifecycle goes to the application
// delegate: minimised or unfocused is the background, restored or focused the foreground
// (each change once; the window's translator drops repeats).
//
// Threads: main thread only.
#pragma once

#include "engine/gfx/InputSink.h"

class CDesktopInput : public engine::InputSink {
 public:
  void touchBegan(int id, const engine::Vec2& design) override;
  void touchMoved(int id, const engine::Vec2& design) override;
  void touchEnded(int id, const engine::Vec2& design) override;
  void touchCancelled(int id, const engine::Vec2& design) override;
  void backKey() override;
  void textInput(const std::string& utf8) override;
  void deleteBackward() override;
  void returnKey() override;
  void enterBackground() override;
  void enterForeground() override;
  void quitRequested() override;
};
