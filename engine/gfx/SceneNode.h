// SceneNode: a scene of the graphics layer — the root node that the director runs. It is
// the design size, drawn into the current render target when the director renders.
//
// Entering twice is harmless: a scene brought in by a transition is entered when the
// transition starts, and the director's enter at its end is then skipped (its
// onEnterTransitionDidFinish still comes then).
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/gfx/Node.h"

namespace engine {

class SceneNode : public Scene, public Node {
 public:
  static std::shared_ptr<SceneNode> create();
  SceneNode();

  // The scene the player sees: the running scene, or the scene a running transition
  // brings in. nullptr when the director runs none (or runs a core-only scene).
  static std::shared_ptr<SceneNode> getRunning();

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  // Draws a whole frame into RenderTarget::getCurrent(), if there is one.
  void render() override;
  std::string sceneName() const override { return getName().empty() ? "SceneNode" : getName(); }

  // Draws the scene's tree into `target` without starting or ending a frame.
  void drawTree(RenderTarget& target);
  // The scene this one stands for (a transition's incoming scene); itself otherwise.
  virtual std::shared_ptr<SceneNode> getTargetScene();
};

}  // namespace engine
