// The match records the table model keeps besides the match rooms themselves: the
// start time of each match and the player's sign-up state, both keyed by match id.
#pragma once

#include <cstddef>
#include <cstdint>

// One match's time record, 24 bytes, built from the login server's match status
// (main 43, sub 102) or user-count change (sub 114); the whole record is replaced.
//   0  u32    dwSeconds       until the match begins
//   4  i32    lMatchID        the key
//   8  u16[7] wStartTime      year, month, day of week, day, hour, minute, second
//   22 u16    wSignUpCount    players signed up
struct tagMatchTimeConfig {
  uint32_t dwSeconds;
  int32_t lMatchID;
  uint16_t wStartTime[7];
  uint16_t wSignUpCount;
};
static_assert(sizeof(tagMatchTimeConfig) == 24, "match time record layout");
static_assert(offsetof(tagMatchTimeConfig, wStartTime) == 8, "match time record layout");
static_assert(offsetof(tagMatchTimeConfig, wSignUpCount) == 22, "match time record layout");

// The player's sign-up state of one match.
struct tagMatchSignUp {
  uint32_t dwMatchID = 0;
  bool bSignedUp = false;
};
