/*
 * Forwards window input to the UiInput singleton and keeps no state of its own. Background and
 * foreground changes reach the user interface first and the application delegate second, while a
 * closed window goes to the director.
 */
#include "CDesktopInput.h"

#include "AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/UiInput.h"

namespace {
engine::ui::UiInput& Ui() { return engine::ui::UiInput::instance(); }
}  // namespace

void CDesktopInput::touchBegan(int id, const engine::Vec2& design) { Ui().touchBegan(id, design); }
void CDesktopInput::touchMoved(int id, const engine::Vec2& design) { Ui().touchMoved(id, design); }
void CDesktopInput::touchEnded(int id, const engine::Vec2& design) { Ui().touchEnded(id, design); }
void CDesktopInput::touchCancelled(int id, const engine::Vec2& design) {
  Ui().touchCancelled(id, design);
}
void CDesktopInput::backKey() { Ui().backKey(); }
void CDesktopInput::textInput(const std::string& utf8) { Ui().textInput(utf8); }
void CDesktopInput::deleteBackward() { Ui().deleteBackward(); }
void CDesktopInput::returnKey() { Ui().returnKey(); }

void CDesktopInput::enterBackground() {
  Ui().enterBackground();  // touches held when the window goes away are cancelled
  // Without a delegate, only the user interface learns of the change.
  if (AppDelegate* app = AppDelegate::sharedApplication()) app->applicationDidEnterBackground();
}

void CDesktopInput::enterForeground() {
  Ui().enterForeground();
  if (AppDelegate* app = AppDelegate::sharedApplication()) app->applicationWillEnterForeground();
}

// Only asks the director to end; CDesktopLoop::Run tests isEnding() before each frame and leaves
// its loop there.
void CDesktopInput::quitRequested() {
  engine::log("ddz: the window was closed");
  engine::Director::getInstance()->end();
}
