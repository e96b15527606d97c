// The match messages the client sends on the current connection (the login server from
// the lobby, the room server from the match room), and leaving a match room.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

namespace match_send {

// 43/1: signs up for `matchId` with the fee option (0 none, 1 chips, 2 score, 3 prop).
void SignUp(int feeOption, uint32_t matchId);
// 43/3: leaves the match.
void SignOut(uint32_t matchId);
// 43/10: asks for the ranking.
void AskRanking();
// Stands up (8/4), clears the table flag and goes back to the login server.
void LeaveRoom();

}  // namespace match_send
