/*
 * Creates a match object for each definition that can be run and routes lobby requests to it by
 * match id. The constructor builds the definitions, Rooms() hands out their rooms so that the
 * server can create them, and Bind() then attaches the matches; until Bind has run, a list request
 * gets no records. A list request also stores the user's channel, which the matches read back
 * through the lobby callback.
 */
#include "server/match/CMatchService.h"

#include <cstring>

#include "engine/core/Log.h"

namespace ddzserver {

CMatchService::CMatchService(CServerStore& store, const MatchClock& clock)
    : ledger_(store), clock_(clock), definitions_(DefaultMatches(clock)) {}

std::vector<RoomInfo> CMatchService::Rooms() const {
  std::vector<RoomInfo> rooms;
  for (const MatchDefinition& match : definitions_) rooms.push_back(match.room);
  return rooms;
}

void CMatchService::Bind(const std::function<CRoomService*(uint16_t serverId)>& room,
                         MatchLobby lobby) {
  // The callback captures this, so the service must stay at one address while a match can call it.
  // The matches share the one channels_ map.
  lobby.channelOf = [this](uint32_t userId) {
    auto it = channels_.find(userId);
    return it == channels_.end() ? 0 : it->second;
  };
  for (const MatchDefinition& match : definitions_) {
    CRoomService* service = room(match.room.serverId);
    if (service == nullptr || !StagesAreSound(match.stages)) {
      engine::log("matches: match %u is not run (no room %u, or unsound stages)", match.id,
                  match.room.serverId);
      continue;
    }
    // The room gets a raw pointer to the match. Because the object sits behind a unique_ptr, that
    // pointer stays valid when matches_ grows. ledger_ is declared before matches_ and so outlives
    // them.
    matches_.push_back(std::make_unique<CMatchRoom>(match, *service, ledger_, clock_, lobby));
    service->SetMatch(matches_.back().get());
    engine::log("matches: match %u (type %u) in room %u, %u players, %zu stages", match.id,
                match.type, match.room.serverId, match.fieldPlayers, match.stages.size());
  }
}

CMatchRoom* CMatchService::Find(int32_t matchId) {
  for (auto& match : matches_) {
    if (static_cast<int32_t>(match->Definition().id) == matchId) return match.get();
  }
  return nullptr;
}

void CMatchService::OnLoginPacket(CServerSession& session, uint16_t sub, const uint8_t* body,
                                  size_t len) {
  if (sub == 13) {
    CMD_GP_GetMatchList ask{};
    // A short body leaves the remaining fields zero; a longer one is cut to the record.
    std::memcpy(&ask, body, std::min(len, sizeof(ask)));
    channels_[session.userId] = ask.lChannelID;
    for (auto& match : matches_) {
      const CMD_GP_MatchRoomInfo info = match->Record(ask.lChannelID);
      session.SendRecord(43, 103, info);
      const tagMatchNow now = match->TimeRecord(session.userId);
      session.SendRecord(43, 102, now);
    }
    return;
  }
  if (sub == 1 || sub == 3) {
    CMD_GP_MatchJoin join{};
    std::memcpy(&join, body, std::min(len, sizeof(join)));
    CMatchRoom* match = Find(join.lMatchID);
    if (match == nullptr) {
      CMD_GP_MatchSignUpResult answer{0, 34, join.lMatchID};
      session.SendRecord(43, 101, answer);
      return;
    }
    return sub == 1 ? match->SignUp(session, session.userId)
                    : match->Leave(session, session.userId);
  }
  engine::log("matches: user %u: (43,%u) at the login service ignored", session.userId, sub);
}

}  // namespace ddzserver
