// The matches of ddz-server: one CMatchRoom for each definition, each bound to its own
// room, and the login service's side of main 43: the match list (43/13 answered with a
// 43/103 record and a 43/102 time record per match) and the sign-up and leave of a
// scheduled match from the lobby (43/1, 43/3).
//
// Threads: the io_context thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "server/match/CMatchRoom.h"
#include "server/match/MatchCatalog.h"
#include "server/store/CWealthLedger.h"

namespace ddzserver {

class CMatchService {
 public:
  CMatchService(CServerStore& store, const MatchClock& clock);

  // The rooms the matches need, to be added to the server's rooms.
  std::vector<RoomInfo> Rooms() const;
  // Binds every match to its room; a match whose room is missing is not run (logged).
  void Bind(const std::function<CRoomService*(uint16_t serverId)>& room, MatchLobby lobby);

  // A main-43 message of a session at the login service.
  void OnLoginPacket(CServerSession& session, uint16_t sub, const uint8_t* body, size_t len);

 private:
  CMatchRoom* Find(int32_t matchId);

  CWealthLedger ledger_;
  const MatchClock& clock_;
  std::vector<MatchDefinition> definitions_;
  std::vector<std::unique_ptr<CMatchRoom>> matches_;
  std::map<uint32_t, int32_t> channels_;  // by user id, from the match list request
};

}  // namespace ddzserver
