// Who sits where at the own table, read from the table model: the own chair, the view seat
// of a chair (0 own, 1 next, 2 previous) and the user at a chair. In the offline guide
// game the own chair is always 0.
//
// Threads: main thread only (it reads the table model).
#pragma once

#include <cstdint>

#include "database/CLandlordGame.h"
#include "table/TableRules.h"

namespace table_seats {

// 0 in the guide mode; 0xFFFF unknown.
inline uint16_t OwnChair(bool guideMode) {
  if (guideMode) return 0;
  tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  return me != nullptr && me->wChairID < 3 ? me->wChairID : 0xFFFF;
}

inline uint16_t SeatOf(uint16_t chair, bool guideMode) {
  return TableRules::ViewSeat(chair, OwnChair(guideMode));
}

inline const tagUserData* UserAtChair(uint16_t chair) {
  CLandlordGame* game = CLandlordGame::Game();
  tagUserData* me = game->MeGameInfo();
  if (me == nullptr || chair > 2) return nullptr;
  return game->GamePlayerInfo(me->wTableID, chair);
}

inline bool IsMale(uint16_t chair, bool guideMode) {
  if (guideMode) return chair != 0;
  const tagUserData* user = UserAtChair(chair);
  return user != nullptr && user->cbGender != 0;
}

}  // namespace table_seats
