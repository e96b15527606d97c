// ModalLayer: the base of every full-screen dialog. A tinted, full-screen layer that
// takes every touch while it is visible (priority -128, swallowing), so nothing under
// it reacts. Dialogs that let touches through choose another registration with
// setEnteringTouch() before they enter.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Color.h"
#include "engine/gfx/ColorLayer.h"
#include "engine/ui/TouchLayer.h"

class ModalLayer : public engine::ui::TouchLayer {
 public:
  ModalLayer() = default;

  // Sets the tint (the dialog's shade over the scene).
  bool init(const engine::Color4B& color);
  const engine::Color4B& getTint() const { return tint_; }

  void onEnter() override;
  bool onTouchBegan(const engine::ui::Touch& touch) override;

 protected:
  // The registration made when the layer enters.
  void setEnteringTouch(int priority, bool swallows);

 private:
  engine::Color4B tint_{0, 0, 0, 0};
  std::shared_ptr<engine::ColorLayer> shade_;
  int enterPriority_ = -128;  // dialog::kPriorityModal
  bool enterSwallows_ = true;
};
