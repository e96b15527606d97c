#include "lobby/RoomLoginAnswer.h"

#include "database/CAppStatus.h"
#include "database/CLandlordGame.h"
#include "engine/core/Log.h"

uint16_t AcceptRoomLoginAnswer(uint16_t serverId) {
  CLandlordGame* game = CLandlordGame::Game();
  const tagGameServer* room = nullptr;
  for (const tagGameServer& listed : game->m_vecGameServer) {
    if (listed.wServerID == serverId) {
      room = &listed;
      break;
    }
  }
  if (room == nullptr) {
    engine::log("room answer: server %u is not in the room list", serverId);
    return 0;
  }
  const uint16_t kind = room->wKindID;
  if (kind != CLandlordGame::kKindClassic && kind != CLandlordGame::kKindWildcard) {
    engine::log("room answer: server %u is of kind %u, which has no table", serverId, kind);
    return 0;
  }

  CAppStatus* app = CAppStatus::App();
  app->SetLoginStage(CAppStatus::kStageRoom);
  app->heart_beat(0);
  // The room's kind must be the current one, or the table model finds no current room
  // and every game message is ignored (a wildcard room entered while the classic kind
  // was current).
  if (game->m_wCurKindID != kind && !game->SelectKind(kind)) {
    engine::log("room answer: kind %u of server %u cannot be made current", kind, serverId);
  }
  if (game->CurKind() == nullptr || game->m_wCurKindID == kind) game->m_wCurServerID = serverId;
  game->InitUsersInRoom();
  return kind;
}
