// CStartScene: the start scene: version check, remote configuration, logins.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"

class CStartScene : public engine::Layer {
 public:
  // A new scene holding one CStartScene layer.
  static std::shared_ptr<engine::SceneNode> scene();
};
