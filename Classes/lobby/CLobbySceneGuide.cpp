// The lobby's way into the novice guide: the guide table, in the offline guide mode.
#include "SceneRouter.h"
#include "database/CGameConfigFlags.h"
#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "lobby/CLobbyScene.h"
#include "web/data/CGameConfig.h"

namespace {
// The lobby shows for this long (with the new-player prize) before the guide table.
constexpr float kGuideDelaySeconds = 1.0f;
// Guide state: the guide is wanted and this is the player's first logon.
constexpr int kGuidePending = 3;
}  // namespace

// The guide hand teaches the game the player will find in the lobby: the classic table,
// or the wildcard table when the login server lists wildcard rooms only.
uint16_t CLobbyScene::guideTableKind() const {
  const bool classicRooms = !rooms_.PageRooms(CLandlordGame::kKindClassic).empty();
  const bool wildcardRooms = !rooms_.PageRooms(CLandlordGame::kKindWildcard).empty();
  return !classicRooms && wildcardRooms ? CLandlordGame::kKindWildcard : CLandlordGame::kKindClassic;
}

void CLobbyScene::takeToGuideTable() {
  const uint16_t kind = guideTableKind();
  scheduleOnce("guideTable", [kind](float) {
    if (CGameConfig::getInstance()->getGuideState() != kGuidePending) return;
    engine::log("lobby: a new player is taken to the guide table of kind %d", kind);
    CGameConfigFlags::getInstance()->setGuideMode(true);
    SceneRouter::ShowTable(kind);
  }, kGuideDelaySeconds);
}
