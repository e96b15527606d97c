#include "lobby/CStartScene.h"

#include "engine/core/Log.h"

std::shared_ptr<engine::SceneNode> CStartScene::scene() {
  engine::log("CStartScene: the scene is not built yet");
  auto scene = engine::SceneNode::create();
  scene->addChild(std::make_shared<CStartScene>());
  return scene;
}
