// LazaScene: the wildcard table scene.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"

class LazaScene : public engine::Layer {
 public:
  // A new scene holding one LazaScene layer.
  static std::shared_ptr<engine::SceneNode> scene();
};
