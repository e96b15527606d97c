#include "CAndroidInput.h"

#include "engine/core/Director.h"
#include "engine/ui/UiInput.h"

namespace android_input {
namespace {
engine::ui::UiInput& Ui() { return engine::ui::UiInput::instance(); }
}  // namespace

engine::Vec2 SurfaceToDesign(float x, float y) {
  const engine::Director* director = engine::Director::getInstance();
  const engine::DesignFit fit = director->getDesignFit();
  const engine::Size design = director->getWinSize();
  if (fit.width <= 0 || fit.height <= 0) return engine::Vec2(x, y);
  return engine::Vec2((x - fit.x) * design.width / fit.width,
                      design.height - (y - fit.y) * design.height / fit.height);
}

void TouchBegan(int id, float x, float y) { Ui().touchBegan(id, SurfaceToDesign(x, y)); }
void TouchMoved(int id, float x, float y) { Ui().touchMoved(id, SurfaceToDesign(x, y)); }
void TouchEnded(int id, float x, float y) { Ui().touchEnded(id, SurfaceToDesign(x, y)); }
void TouchCancelled(int id, float x, float y) { Ui().touchCancelled(id, SurfaceToDesign(x, y)); }

bool KeyDown(int keyCode) {
  if (keyCode != kKeyCodeBack) return false;
  Ui().backKey();
  return true;
}

void EnterBackground() { Ui().enterBackground(); }

}  // namespace android_input
