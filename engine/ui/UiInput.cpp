/*
 * Passes window input to the part that handles it: touches to TouchDispatcher, the back key to
 * BackKeyDispatcher, typing to the focused TextField. install() also hooks into Layer, so that
 * syncLayer() can bring a layer's key and touch registrations in line with its current state.
 */
#include "engine/ui/UiInput.h"

#include "engine/gfx/Layer.h"
#include "engine/ui/BackKeyDispatcher.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/TouchLayer.h"

namespace engine::ui {
namespace {

void syncLayer(Layer& layer, bool destroyed) {
  BackKeyDispatcher& keys = BackKeyDispatcher::instance();
  if (destroyed) {
    keys.disable(&layer);
    return;  // a TouchLayer has left the touch dispatcher in its own destructor
  }
  if (layer.isRunning() && layer.isKeypadEnabled()) {
    // A layer can be synced many times while enabled, so its existing entry is left alone.
    if (!keys.isEnabled(&layer)) {
      // Held weakly, because a shared pointer stored in the handler would keep the layer alive for
      // as long as it is enabled.
      std::weak_ptr<Node> weak = layer.weak_from_this();
      Layer* raw = &layer;
      keys.enable(&layer, [weak, raw] {
        // The layer may close itself (and drop its last owner) inside its handler.
        auto keep = weak.lock();
        raw->keyBackClicked();
      });
    }
  } else {
    keys.disable(&layer);
  }
  if (auto* touch = dynamic_cast<TouchLayer*>(&layer)) touch->syncTouchRegistration();
}

}  // namespace

UiInput& UiInput::instance() {
  static UiInput* input = new UiInput();
  return *input;
}

void UiInput::install() { Layer::setInputHook(syncLayer); }

void UiInput::touchBegan(int id, const Vec2& design) {
  TouchDispatcher::instance().touchBegan(id, design);
}
void UiInput::touchMoved(int id, const Vec2& design) {
  TouchDispatcher::instance().touchMoved(id, design);
}
void UiInput::touchEnded(int id, const Vec2& design) {
  TouchDispatcher::instance().touchEnded(id, design);
}
void UiInput::touchCancelled(int id, const Vec2& design) {
  TouchDispatcher::instance().touchCancelled(id, design);
}
void UiInput::backKey() { BackKeyDispatcher::instance().dispatchBack(); }
void UiInput::textInput(const std::string& utf8) { TextField::dispatchInsertText(utf8); }
void UiInput::deleteBackward() { TextField::dispatchDeleteBackward(); }

void UiInput::returnKey() {
  // Return finishes typing by detaching the field; it adds nothing to the text.
  if (TextField* field = TextField::focused()) field->didNotSelectSelf();
}

// Pressed widgets get a cancel rather than waiting for an end that may not come. Text focus is
// left as it is.
void UiInput::enterBackground() { TouchDispatcher::instance().cancelAllTouches(); }

}  // namespace engine::ui
