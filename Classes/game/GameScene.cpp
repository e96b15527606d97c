#include "game/GameScene.h"

#include "engine/core/Log.h"

std::shared_ptr<engine::SceneNode> GameScene::scene() {
  engine::log("GameScene: the scene is not built yet");
  auto scene = engine::SceneNode::create();
  scene->addChild(std::make_shared<GameScene>());
  return scene;
}
