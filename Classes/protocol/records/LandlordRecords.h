// Wire records of the classic landlord game (main 17) and the classic restored-table
// scenes carried by 23/101.
//
// Records have natural alignment: the gaps a 16- or 32-bit field leaves are declared as
// bytes (sent as 0, never read) so that every size is exact. A chair is a u16 0..2, 0xFFFF
// for none; card rows are 20 card bytes filled from the front, empty slots 0.
#pragma once

#include "protocol/records/WireRecord.h"

// The table's game status, shared by server and client.
enum : uint8_t {
  STATUS_FREE = 0,
  STATUS_SCORE = 100,
  STATUS_DOUBLE_SCORE = 101,
  STATUS_BRIGHT = 102,
  STATUS_PLAYING = 103,
};

constexpr uint16_t kInvalidChair = 0xFFFF;
constexpr unsigned int kMaxHandCards = 20;

// ---- Client to server -------------------------------------------------------------------

// 17/1, 1 byte: 1 = call, 255 = do not call.
struct CMD_C_LandScore {
  uint8_t bLandScore;
};
DDZ_WIRE_RECORD(CMD_C_LandScore, 1);

// 17/2: n and the n selected cards (1 + n bytes on the wire).
//   0  u8     bCardCount  n
//   1  u8[20] bCardData   only the first n go on the wire
struct CMD_C_OutCard {
  uint8_t bCardCount;
  uint8_t bCardData[20];
};
DDZ_WIRE_RECORD(CMD_C_OutCard, 21);
DDZ_WIRE_FIELD(CMD_C_OutCard, bCardData, 1);

// 17/4, 4 bytes, both directions.
//   0  u16 wChairID
//   2  u16 wTrustee   1 = on, 0 = off
struct CMD_C_UserTrustee {
  uint16_t wChairID;
  uint16_t wTrustee;
};
DDZ_WIRE_RECORD(CMD_C_UserTrustee, 4);
DDZ_WIRE_FIELD(CMD_C_UserTrustee, wTrustee, 2);

// 17/6, 1 byte: show cards, 1 = yes, 0 = no.
struct CMD_C_BrightCard {
  uint8_t bBright;
};
DDZ_WIRE_RECORD(CMD_C_BrightCard, 1);

// 17/7, 1 byte: grab, 1 = grab, 0 = do not grab.
struct CMD_C_GrabLandlord {
  uint8_t bGrab;
};
DDZ_WIRE_RECORD(CMD_C_GrabLandlord, 1);

// ---- Server to client -------------------------------------------------------------------

// 17/100 (the deal) and 17/114 (every hand, for debugging), 66 bytes.
//   0  u16       wCurrentUser   chair that acts first
//   2  u8[3][20] bCardData      hands of chairs 0, 1, 2 (only the own row is filled)
//   62 -  4
struct CMD_S_SendAllCard {
  uint16_t wCurrentUser;
  uint8_t bCardData[3][20];
  uint8_t cbUnused[4];
};
DDZ_WIRE_RECORD(CMD_S_SendAllCard, 66);
DDZ_WIRE_FIELD(CMD_S_SendAllCard, bCardData, 2);
DDZ_WIRE_FIELD(CMD_S_SendAllCard, cbUnused, 62);

// 17/101, 6 bytes: a call.
//   0  u16 wLandUser      chair that called
//   2  u16 wCurrentUser   chair to act next; 0xFFFF when the calling is over
//   4  u8  bLandScore     current score multiple
//   5  u8  bCallScore     0 = did not call, other = called
struct CMD_S_LandScore {
  uint16_t wLandUser;
  uint16_t wCurrentUser;
  uint8_t bLandScore;
  uint8_t bCallScore;
};
DDZ_WIRE_RECORD(CMD_S_LandScore, 6);
DDZ_WIRE_FIELD(CMD_S_LandScore, wCurrentUser, 2);
DDZ_WIRE_FIELD(CMD_S_LandScore, bLandScore, 4);
DDZ_WIRE_FIELD(CMD_S_LandScore, bCallScore, 5);

// 17/102, 30 bytes: play begins.
//   0  u16    wLandUser      landlord chair
//   2  u8     bLandScore     score multiple
//   3  -  1
//   4  u16    wCurrentUser   chair to play first
//   6  u8[3]  bBackCard      not read (bottom cards come with 17/106)
//   9  u8     bBrightCard    non-zero: the landlord plays open-handed
//   10 u8[20] bLandCardData  the landlord's whole hand, when bBrightCard is set
struct CMD_S_GameStart {
  uint16_t wLandUser;
  uint8_t bLandScore;
  uint8_t cbUnused3;
  uint16_t wCurrentUser;
  uint8_t bBackCard[3];
  uint8_t bBrightCard;
  uint8_t bLandCardData[20];
};
DDZ_WIRE_RECORD(CMD_S_GameStart, 30);
DDZ_WIRE_FIELD(CMD_S_GameStart, bLandScore, 2);
DDZ_WIRE_FIELD(CMD_S_GameStart, wCurrentUser, 4);
DDZ_WIRE_FIELD(CMD_S_GameStart, bBackCard, 6);
DDZ_WIRE_FIELD(CMD_S_GameStart, bBrightCard, 9);
DDZ_WIRE_FIELD(CMD_S_GameStart, bLandCardData, 10);

// 17/103, 6 + n bytes (capacity 32): a play.
//   0  u8     bCardCount     n (a body with n = 0 is ignored)
//   1  -  1
//   2  u16    wCurrentUser   chair to act next
//   4  u16    wOutCardUser   chair that played
//   6  u8[26] bCardData      the n cards played; the rest of the capacity is 0
struct CMD_S_OutCard {
  uint8_t bCardCount;
  uint8_t cbUnused1;
  uint16_t wCurrentUser;
  uint16_t wOutCardUser;
  uint8_t bCardData[26];
};
DDZ_WIRE_RECORD(CMD_S_OutCard, 32);
DDZ_WIRE_FIELD(CMD_S_OutCard, wCurrentUser, 2);
DDZ_WIRE_FIELD(CMD_S_OutCard, wOutCardUser, 4);
DDZ_WIRE_FIELD(CMD_S_OutCard, bCardData, 6);
constexpr unsigned int kOutCardHeadSize = 6;

// 17/104, 6 bytes: a pass.
//   0  u8  bNewTurn       non-zero: the round ends and the next player leads
//   1  -  1
//   2  u16 wPassUser
//   4  u16 wCurrentUser
struct CMD_S_PassCard {
  uint8_t bNewTurn;
  uint8_t cbUnused1;
  uint16_t wPassUser;
  uint16_t wCurrentUser;
};
DDZ_WIRE_RECORD(CMD_S_PassCard, 6);
DDZ_WIRE_FIELD(CMD_S_PassCard, wPassUser, 2);
DDZ_WIRE_FIELD(CMD_S_PassCard, wCurrentUser, 4);

// 17/105, 92 bytes: settlement.
//   0  u8     bSpring       non-zero: spring
//   1  u8     bUnSpring     non-zero: reverse spring
//   2  -  6
//   8  i32[3] lGameScore    score change of chairs 0, 1, 2
//   20 u8[3]  bCardCount    cards left in each hand
//   23 u8[54] bCardData     the left cards of chair 0, then 1, then 2, back to back
//                           (chair 1 starts right after chair 0's count)
//   77 -  15
struct CMD_S_GameEnd {
  uint8_t bSpring;
  uint8_t bUnSpring;
  uint8_t cbUnused2[6];
  int32_t lGameScore[3];
  uint8_t bCardCount[3];
  uint8_t bCardData[54];
  uint8_t cbUnused77[15];
};
DDZ_WIRE_RECORD(CMD_S_GameEnd, 92);
DDZ_WIRE_FIELD(CMD_S_GameEnd, bUnSpring, 1);
DDZ_WIRE_FIELD(CMD_S_GameEnd, lGameScore, 8);
DDZ_WIRE_FIELD(CMD_S_GameEnd, bCardCount, 20);
DDZ_WIRE_FIELD(CMD_S_GameEnd, bCardData, 23);
DDZ_WIRE_FIELD(CMD_S_GameEnd, cbUnused77, 77);

// 17/106, 6 bytes: landlord chosen, bottom cards.
//   0  u16   wLandUser    landlord chair, also the chair to act next
//   2  u8    bLandScore   score multiple
//   3  u8[3] bBackCard    the three bottom cards
struct CMD_S_BrightStart {
  uint16_t wLandUser;
  uint8_t bLandScore;
  uint8_t bBackCard[3];
};
DDZ_WIRE_RECORD(CMD_S_BrightStart, 6);
DDZ_WIRE_FIELD(CMD_S_BrightStart, bLandScore, 2);
DDZ_WIRE_FIELD(CMD_S_BrightStart, bBackCard, 3);

// 17/109, 6 bytes: a grab or refusal.
//   0  u16 wGrabUser      chair that answered
//   2  u16 wCurrentUser   chair to act next
//   4  u8  bGrab          1 = grabbed, 0 = refused
//   5  u8  bLandScore     score multiple
struct CMD_S_GrabLandlord {
  uint16_t wGrabUser;
  uint16_t wCurrentUser;
  uint8_t bGrab;
  uint8_t bLandScore;
};
DDZ_WIRE_RECORD(CMD_S_GrabLandlord, 6);
DDZ_WIRE_FIELD(CMD_S_GrabLandlord, wCurrentUser, 2);
DDZ_WIRE_FIELD(CMD_S_GrabLandlord, bGrab, 4);
DDZ_WIRE_FIELD(CMD_S_GrabLandlord, bLandScore, 5);

// 17/110, 8 bytes: the deal's random task (both games).
//   0  u8  bTaskType   0 none, 1 card value, 2 card type, 3 text only
//   1  u8  bCardType   random-task card-type code
//   2  u8  bKeyCard    random-task card-value code
//   3  -  1
//   4  i32 lCredit     reward shown with the task
struct CMD_S_RandomTask {
  uint8_t bTaskType;
  uint8_t bCardType;
  uint8_t bKeyCard;
  uint8_t cbUnused3;
  int32_t lCredit;
};
DDZ_WIRE_RECORD(CMD_S_RandomTask, 8);
DDZ_WIRE_FIELD(CMD_S_RandomTask, bKeyCard, 2);
DDZ_WIRE_FIELD(CMD_S_RandomTask, lCredit, 4);

// 17/111, 4 bytes: the random task is fulfilled.
//   0  i32 lCredit   reward
struct CMD_S_RandomTask_Finish {
  int32_t lCredit;
};
DDZ_WIRE_RECORD(CMD_S_RandomTask_Finish, 4);

// 17/112, 15 bytes (both games): cards already played per value nibble 1..15
// (A, 2, 3, ..., K, small joker, big joker).
struct CMD_S_CardRiver {
  uint8_t bCount[15];
};
DDZ_WIRE_RECORD(CMD_S_CardRiver, 15);

// 17/113, 4 bytes: the match cell score changed.
//   0  i32 lCellScore
struct CMD_S_MatchCellScore {
  int32_t lCellScore;
};
DDZ_WIRE_RECORD(CMD_S_MatchCellScore, 4);

// 17/115, 4 bytes (both games): a player's connection state.
//   0  u16 wChairID
//   2  u16 wOffline   connection flag
struct CMD_S_UserOffline {
  uint16_t wChairID;
  uint16_t wOffline;
};
DDZ_WIRE_RECORD(CMD_S_UserOffline, 4);
DDZ_WIRE_FIELD(CMD_S_UserOffline, wOffline, 2);

// ---- Restored table (23/101), read by the table model's status ---------------------------

// STATUS_FREE, 4 bytes.
//   0  i32 lBaseScore
struct CMD_S_StatusFree {
  int32_t lBaseScore;
};
DDZ_WIRE_RECORD(CMD_S_StatusFree, 4);

// STATUS_SCORE, classic, 76 bytes.
//   0  u8        bLandScore     score multiple; 0 stands for 1
//   1  -  3
//   4  i32       lBaseScore
//   8  u16       wCurrentUser
//   10 u8[3]     bScoreInfo     call state of each chair
//   13 u8[3][20] bCardData      only the own row is filled
//   73 u8[3]     bUserTrustee
struct CMD_S_StatusScore {
  uint8_t bLandScore;
  uint8_t cbUnused1[3];
  int32_t lBaseScore;
  uint16_t wCurrentUser;
  uint8_t bScoreInfo[3];
  uint8_t bCardData[3][20];
  uint8_t bUserTrustee[3];
};
DDZ_WIRE_RECORD(CMD_S_StatusScore, 76);
DDZ_WIRE_FIELD(CMD_S_StatusScore, lBaseScore, 4);
DDZ_WIRE_FIELD(CMD_S_StatusScore, wCurrentUser, 8);
DDZ_WIRE_FIELD(CMD_S_StatusScore, bScoreInfo, 10);
DDZ_WIRE_FIELD(CMD_S_StatusScore, bCardData, 13);
DDZ_WIRE_FIELD(CMD_S_StatusScore, bUserTrustee, 73);

// STATUS_DOUBLE_SCORE, classic, 88 bytes (the listed fields end at 81; the rest is what
// the server sends).
//   0  u16       wLandUser      landlord chair (the first to call)
//   2  -  2
//   4  i32       lBaseScore
//   8  u8        bLandScore     score multiple
//   9  -  1
//   10 u16       wCurrentUser
//   12 u8[3]     bScoreInfo
//   15 u8[3][20] bCardData
//   75 -  3
//   78 u8[3]     bUserTrustee
//   81 -  7
struct CMD_S_StatusDoubleScore {
  uint16_t wLandUser;
  uint8_t cbUnused2[2];
  int32_t lBaseScore;
  uint8_t bLandScore;
  uint8_t cbUnused9;
  uint16_t wCurrentUser;
  uint8_t bScoreInfo[3];
  uint8_t bCardData[3][20];
  uint8_t cbUnused75[3];
  uint8_t bUserTrustee[3];
  uint8_t cbUnused81[7];
};
DDZ_WIRE_RECORD(CMD_S_StatusDoubleScore, 88);
DDZ_WIRE_FIELD(CMD_S_StatusDoubleScore, lBaseScore, 4);
DDZ_WIRE_FIELD(CMD_S_StatusDoubleScore, bLandScore, 8);
DDZ_WIRE_FIELD(CMD_S_StatusDoubleScore, wCurrentUser, 10);
DDZ_WIRE_FIELD(CMD_S_StatusDoubleScore, bScoreInfo, 12);
DDZ_WIRE_FIELD(CMD_S_StatusDoubleScore, bCardData, 15);
DDZ_WIRE_FIELD(CMD_S_StatusDoubleScore, bUserTrustee, 78);

// STATUS_BRIGHT and STATUS_PLAYING, classic, 112 bytes.
//   0   u16       wLandUser
//   2   -  2
//   4   i32       lBaseScore
//   8   u8        bLandScore      score multiple
//   9   -  1
//   10  u16       wLastOutUser    chair that acted last
//   12  u16       wCurrentUser
//   14  u8[3]     bBackCard
//   17  u8[3][20] bCardData
//   77  u8[3]     bCardCount
//   80  u8        bTurnCardCount  0 when the next player leads
//   81  u8[20]    bTurnCardData
//   101 u8[3]     bUserTrustee
//   104 -  4
//   108 u8        bBrightCard     show-cards flag
//   109 -  3
struct CMD_S_StatusPlay {
  uint16_t wLandUser;
  uint8_t cbUnused2[2];
  int32_t lBaseScore;
  uint8_t bLandScore;
  uint8_t cbUnused9;
  uint16_t wLastOutUser;
  uint16_t wCurrentUser;
  uint8_t bBackCard[3];
  uint8_t bCardData[3][20];
  uint8_t bCardCount[3];
  uint8_t bTurnCardCount;
  uint8_t bTurnCardData[20];
  uint8_t bUserTrustee[3];
  uint8_t cbUnused104[4];
  uint8_t bBrightCard;
  uint8_t cbUnused109[3];
};
DDZ_WIRE_RECORD(CMD_S_StatusPlay, 112);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, lBaseScore, 4);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bLandScore, 8);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, wLastOutUser, 10);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, wCurrentUser, 12);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bBackCard, 14);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bCardData, 17);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bCardCount, 77);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bTurnCardCount, 80);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bTurnCardData, 81);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bUserTrustee, 101);
DDZ_WIRE_FIELD(CMD_S_StatusPlay, bBrightCard, 108);
