#include "game/LazaScene.h"

#include "engine/core/Log.h"

std::shared_ptr<engine::SceneNode> LazaScene::scene() {
  engine::log("LazaScene: the scene is not built yet");
  auto scene = engine::SceneNode::create();
  scene->addChild(std::make_shared<LazaScene>());
  return scene;
}
