// FadeTransition: replaces the running scene by fading it to a colour (black by default)
// over the first half of the duration and the new scene in from it over the second half.
//
//   Director::getInstance()->replaceScene(FadeTransition::create(0.6f, next));
//
// The new scene is entered (onEnter) when the transition starts, so it is alive while it
// fades in; its onEnterTransitionDidFinish runs when the transition ends, when the
// director makes it the running scene. The old scene is exited at the start and only
// drawn while it fades out.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/SceneNode.h"

namespace engine {

class FadeTransition : public SceneNode {
 public:
  // The outgoing scene is the one running when the transition is made.
  static std::shared_ptr<FadeTransition> create(float duration, std::shared_ptr<SceneNode> scene,
                                                const Color3B& color = Color3B::black());

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void render() override;
  std::shared_ptr<SceneNode> getTargetScene() override { return incoming_; }

  float getDuration() const { return duration_; }
  float getElapsed() const { return elapsed_; }
  // The cover's opacity now: 0 at the start and the end, 255 at the middle.
  uint8_t getCoverOpacity() const;

 private:
  float duration_ = 0.6f;
  float elapsed_ = 0;
  bool finished_ = false;
  Color3B color_;
  std::shared_ptr<SceneNode> outgoing_;
  std::shared_ptr<SceneNode> incoming_;
};

}  // namespace engine
