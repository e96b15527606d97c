// GameScene: the classic table scene.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"

class GameScene : public engine::Layer {
 public:
  // A new scene holding one GameScene layer.
  static std::shared_ptr<engine::SceneNode> scene();
};
