/*
 * Turns requests for a next scene into faded scene changes. Each Show method gets its scene from a
 * scene class and passes it to FadeTo, the one place that replaces the running scene.
 * InstallStartScene serves the launch instead, where AppDelegate runs the scene without a fade.
 */
#include "SceneRouter.h"

#include "AppDelegate.h"
#include "database/CLandlordGame.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/FadeTransition.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "lobby/CLobbyScene.h"
#include "lobby/CStartScene.h"

void SceneRouter::InstallStartScene() {
  AppDelegate::SetStartSceneFactory([] { return StartScene(); });
}

std::shared_ptr<engine::SceneNode> SceneRouter::StartScene() { return CStartScene::scene(); }

std::shared_ptr<engine::SceneNode> SceneRouter::TableScene(uint16_t kind) {
  if (kind == CLandlordGame::kKindClassic) return GameScene::scene();
  if (kind == CLandlordGame::kKindWildcard) return LazaScene::scene();
  engine::log("scenes: room kind %u has no table scene", kind);
  return nullptr;
}

void SceneRouter::ShowStart() { FadeTo(StartScene()); }

void SceneRouter::ShowLobby() { FadeTo(CLobbyScene::scene(CLobbyScene::kModeMain)); }

void SceneRouter::ShowLobbyAfterTable() { FadeTo(CLobbyScene::sceneAfterLeavingRoom()); }

bool SceneRouter::ShowTable(uint16_t kind) {
  auto table = TableScene(kind);
  // Checked before FadeTo, so an unknown kind leaves the running scene in place.
  if (!table) return false;
  FadeTo(table);
  return true;
}

void SceneRouter::FadeTo(const std::shared_ptr<engine::SceneNode>& next) {
  engine::Director::getInstance()->replaceScene(engine::FadeTransition::create(kFadeSeconds, next));
}
