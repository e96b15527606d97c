/*
 * Stands in as the running scene while one scene gives way to another under a coloured cover.
 * Updates add to the elapsed time, and render derives both the scene to draw and the cover's
 * opacity from it. Once the duration has passed, update hands the incoming scene to the director.
 */
#include "engine/gfx/FadeTransition.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gfx/RenderTarget.h"

namespace engine {

std::shared_ptr<FadeTransition> FadeTransition::create(float duration,
                                                       std::shared_ptr<SceneNode> scene,
                                                       const Color3B& color) {
  auto transition = std::make_shared<FadeTransition>();
  if (!scene) log("FadeTransition: no scene to bring in; the transition ends on black");
  transition->duration_ = duration > 0 ? duration : 0;
  transition->color_ = color;
  transition->incoming_ = std::move(scene);
  transition->outgoing_ =
      std::dynamic_pointer_cast<SceneNode>(Director::getInstance()->getRunningScene());
  // If a transition is already running, the scene it leads to is faded out instead, so transitions
  // don't nest.
  if (transition->outgoing_) transition->outgoing_ = transition->outgoing_->getTargetScene();
  return transition;
}

void FadeTransition::onEnter() {
  SceneNode::onEnter();
  if (incoming_) incoming_->onEnter();
  scheduleUpdate();
}

void FadeTransition::onExit() {
  SceneNode::onExit();
  // Replaced by yet another scene before the end: the incoming scene never ran.
  if (!finished_ && incoming_ && incoming_->isRunning()) incoming_->onExit();
}

void FadeTransition::update(float dt) {
  elapsed_ += dt;
  // finished_ is set before the hand-over, so an onExit that follows from it leaves the incoming
  // scene entered.
  if (elapsed_ >= duration_ && !finished_ && incoming_) {
    finished_ = true;
    Director::getInstance()->replaceScene(incoming_);
  }
}

uint8_t FadeTransition::getCoverOpacity() const {
  // Keeps the divisor below above zero. With a duration of 2, elapsed times 0.5 and 1.5 both give
  // k = 0.5 and an opacity of 128.
  if (duration_ <= 0) return 0;
  const float half = duration_ * 0.5f;
  const float t = std::min(elapsed_, duration_);
  const float k = t < half ? t / half : (duration_ - t) / half;
  return static_cast<uint8_t>(std::clamp(k, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void FadeTransition::render() {
  RenderTarget* target = RenderTarget::getCurrent();
  if (!target) return;
  target->beginFrame();
  SceneNode* shown = elapsed_ < duration_ * 0.5f ? outgoing_.get() : incoming_.get();
  if (shown) shown->drawTree(*target);
  const Size size = Director::getInstance()->getWinSize();
  // With no scene to show, the cover is fully opaque and the frame is plain colour.
  const uint8_t cover = shown ? getCoverOpacity() : 255;
  target->fillRect(Rect(0, 0, size.width, size.height),
                   Color4B{color_.r, color_.g, color_.b, cover}, DrawState{});
  target->endFrame();
}

}  // namespace engine
