/*
 * Keeps one shade behind the dialog and a stored touch registration, which each entry applies
 * after the base class has entered.
 */
#include "dialogs/ModalLayer.h"

#include <climits>

#include "dialogs/DialogTags.h"

bool ModalLayer::init(const engine::Color4B& color) {
  tint_ = color;
  // A repeated init() recolours the existing shade; adding a second one would darken the scene
  // twice.
  if (!shade_) {
    shade_ = engine::ColorLayer::create(color);
    addChild(shade_, INT_MIN);  // behind everything the dialog adds
  } else {
    shade_->setFillColor(color);
  }
  return true;
}

void ModalLayer::setEnteringTouch(int priority, bool swallows) {
  enterPriority_ = priority;
  enterSwallows_ = swallows;
}

void ModalLayer::onEnter() {
  TouchLayer::onEnter();
  setTouchPriority(enterPriority_);
  setSwallowsTouches(enterSwallows_);
  setTouchEnabled(true);
}

bool ModalLayer::onTouchBegan(const engine::ui::Touch&) { return isVisibleInTree(); }
