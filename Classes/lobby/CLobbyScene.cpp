#include "lobby/CLobbyScene.h"

#include "engine/core/Log.h"

std::shared_ptr<engine::SceneNode> CLobbyScene::scene(int) {
  engine::log("CLobbyScene: the scene is not built yet");
  auto scene = engine::SceneNode::create();
  scene->addChild(std::make_shared<CLobbyScene>());
  return scene;
}
