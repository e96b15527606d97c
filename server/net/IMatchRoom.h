// What a match room's service asks of the match it holds (server/match): the match
// messages (main 43) of the room's users, who stays in the room without a connection,
// the score a user shows (match points instead of chips), and the end of each hand, which
// a match scores in points instead of settling in chips.
//
// Threads: the io_context thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/net/RoomUser.h"
#include "table/HandResult.h"

namespace ddzserver {

class CRoomTable;

class IMatchRoom {
 public:
  virtual ~IMatchRoom() = default;
  // After the room logon's own answer (a returning entrant included).
  virtual void OnUserEntered(RoomUser& user) = 0;
  virtual void OnMatchMessage(RoomUser& user, uint16_t sub, const uint8_t* body, size_t len) = 0;
  // An entrant of a running match stays a user of the room when its connection goes.
  virtual bool KeepsUser(uint32_t userId) const = 0;
  // The score shown for the user in the room's user messages; false: the chips.
  virtual bool ShownScore(uint32_t userId, int64_t* score) const = 0;
  virtual void OnHandEnd(CRoomTable& table, const HandResult& result) = 0;
  // After OnHandEnd, once the table has returned from its own call.
  virtual void OnTableFree(CRoomTable& table) = 0;
};

}  // namespace ddzserver
