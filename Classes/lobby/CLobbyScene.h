// CLobbyScene: the lobby: rooms by kind, quick start, announcements.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"

class CLobbyScene : public engine::Layer {
 public:
  // A new scene holding one CLobbyScene layer.
  static std::shared_ptr<engine::SceneNode> scene(int mode);
};
