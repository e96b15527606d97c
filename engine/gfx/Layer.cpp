/*
 * Keeps two input flags per layer and reports their changes to one hook shared by every layer. The
 * setters, onEnter and onExit call it once the new state is in place; the destructor calls it only
 * while a flag is still on.
 */
#include "engine/gfx/Layer.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

Layer::InputHook& inputHook() {
  // Allocated once and not freed, so a layer destroyed during static teardown still finds a live
  // function object.
  static Layer::InputHook* hook = new Layer::InputHook();
  return *hook;
}

}  // namespace

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() {
  setContentSize(Director::getInstance()->getWinSize());
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setAnchorIsPivotOnly(true);
}

Layer::~Layer() {
  if (touchEnabled_ || keypadEnabled_) notifyInputHook(true);
}

void Layer::setTouchEnabled(bool on) {
  if (touchEnabled_ == on) return;
  touchEnabled_ = on;
  notifyInputHook(false);
}

void Layer::setKeypadEnabled(bool on) {
  if (keypadEnabled_ == on) return;
  keypadEnabled_ = on;
  notifyInputHook(false);
}

void Layer::onEnter() {
  Node::onEnter();
  notifyInputHook(false);
}

void Layer::onExit() {
  Node::onExit();
  notifyInputHook(false);
}

void Layer::setInputHook(InputHook hook) { inputHook() = std::move(hook); }

void Layer::notifyInputHook(bool destroyed) {
  if (inputHook()) inputHook()(*this, destroyed);
}

}  // namespace engine
