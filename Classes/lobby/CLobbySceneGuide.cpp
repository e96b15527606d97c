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

void CLobbyScene::takeToGuideTable() {
  scheduleOnce("guideTable", [](float) {
    if (CGameConfig::getInstance()->getGuideState() != kGuidePending) return;
    engine::log("lobby: a new player is taken to the guide table");
    CGameConfigFlags::getInstance()->setGuideMode(true);
    SceneRouter::ShowTable(CLandlordGame::kKindClassic);
  }, kGuideDelaySeconds);
}
