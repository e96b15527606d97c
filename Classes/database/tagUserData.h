// The record the client keeps for one user of the current room, keyed by user id in the
// table model's user list. It is built from a user's arrival (main 8, sub 100) and
// changed by the status, score, right and member-order messages of main 8 and by the
// settlement of a hand. The values called "kept" are stored and never interpreted.
//
// Arrival offsets are those of CMD_GR_UserCome; score-change offsets those of
// CMD_GR_UserScore.
#pragma once

#include <cstdint>

namespace net_recv {
class CGrUserCome;
}

struct tagUserData {
  uint16_t wFaceID = 0;       // arrival 0
  uint32_t dwValue112 = 0;    // arrival 112, kept
  uint32_t dwUserID = 0;      // arrival 4; the key of the list
  uint32_t dwValue12 = 0;     // arrival 12, kept
  uint32_t dwValue8 = 0;      // arrival 8, kept
  uint32_t dwUserRight = 0;   // arrival 16; the user-right change
  uint32_t dwValue20 = 0;     // arrival 20; score change 0
  uint32_t dwValue24 = 0;     // arrival 24, kept
  char szAccount[128] = {};   // extension item 3, GBK
  char szNickName[128] = {};  // extension item 305, GBK
  char szText301[32] = {};    // extension item 301, GBK
  char szText9[32] = {};      // extension item 9, GBK
  uint16_t wValue38 = 0;      // arrival 38, kept
  uint8_t cbGender = 0;       // arrival 28: 0 female, 1 male
  uint8_t cbMemberOrder = 0;  // arrival 29; the member-order change
  uint8_t cbValue30 = 0;      // arrival 30, kept
  uint32_t dwValue56 = 0;     // arrival 56; score change 24
  uint32_t dwGold = 0;        // arrival 48; score change 8
  uint32_t dwValue40 = 0;     // arrival 40, kept
  int64_t llScore = 0;        // arrival 72; score change 40
  uint32_t dwWinCount = 0;    // arrival 88; settlement
  uint32_t dwLostCount = 0;   // arrival 92; settlement
  uint32_t dwRecord[3] = {};  // arrival 96, 100, 104, kept
  uint32_t dwValue80 = 0;     // arrival 80; score change 48
  uint32_t dwValue84 = 0;     // arrival 84; score change 52
  uint16_t wTableID = 0;      // arrival 32; status change
  uint16_t wChairID = 0;      // arrival 34; status change
  uint8_t cbUserStatus = 0;   // arrival 36; status change (1 free ... 16 match waiting)
  uint8_t cbPrevStatus = 0;   // 0 on arrival; the status before the last change
  uint8_t cbVoicePack = 0;    // the voice-pack choice of the remote configuration
  uint8_t cbGenderCopy = 0;   // arrival 28
  uint32_t dwValue116 = 0;    // arrival 116, kept
};

// User status values (CMD_GR_UserStatus).
enum : uint8_t {
  US_FREE = 1,
  US_SIT = 2,
  US_READY = 3,
  US_ANSWER = 4,  // the client answers with main 8, sub 3
  US_PLAYING = 5,
  US_OFFLINE = 6,
  US_MATCH_WAIT = 16,
};

// The record of an arrival: every field from the message, texts cut at their capacity
// and terminated, the previous status 0 and the given voice-pack choice.
tagUserData MakeUserData(const net_recv::CGrUserCome& arrival, uint8_t voicePack);
