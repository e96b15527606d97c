// SceneRouter: which scene follows which. The start scene leads to the lobby; the lobby
// (or the start scene, when a rejoin lands in a room) to the table of the room's kind; a
// table back to the lobby in the mode of the room just left; the lobby and the guide
// table to the start scene or the main lobby. The scenes ask the router for their next
// scene instead of naming each other, so the table scenes and the lobby do not depend on
// one another.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/SceneNode.h"

class SceneRouter {
 public:
  // Every scene change fades over this many seconds.
  static constexpr float kFadeSeconds = 0.6f;

  // Makes the start scene the first scene of a launch (AppDelegate's start scene factory).
  static void InstallStartScene();

  // The scenes themselves, for callers that present them in their own way.
  static std::shared_ptr<engine::SceneNode> StartScene();
  // The table scene of a room kind (classic or wildcard); null for any other kind.
  static std::shared_ptr<engine::SceneNode> TableScene(uint16_t kind);

  // Fades the running scene into the next one.
  static void ShowStart();
  // The lobby's main panel (after a logon, after the guide game).
  static void ShowLobby();
  // The lobby a player comes back to from a table: the room list of the room's kind.
  static void ShowLobbyAfterTable();
  // The table of a room of `kind`; false (nothing changes) when the kind has no table.
  static bool ShowTable(uint16_t kind);

 private:
  static void FadeTo(const std::shared_ptr<engine::SceneNode>& next);
};
