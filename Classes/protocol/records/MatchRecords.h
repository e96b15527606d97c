// Wire records of the match family (main 43), spoken by the login server and the room
// servers.
//
// Offsets are from the start of the body; "-" marks bytes sent as 0 and never read.
#pragma once

#include "protocol/records/WireRecord.h"

// 43/1 (sign up) and 43/3 (leave), client to server, 8 bytes.
//   0  u16 wFeeOption   0 none, 1 chips, 2 score, 3 prop (0 when leaving)
//   2  -  2
//   4  i32 lMatchID
struct CMD_GP_MatchJoin {
  uint16_t wFeeOption;
  uint8_t cbUnused[2];
  int32_t lMatchID;
};
DDZ_WIRE_RECORD(CMD_GP_MatchJoin, 8);
DDZ_WIRE_FIELD(CMD_GP_MatchJoin, lMatchID, 4);

// 43/10, client to server, 2 bytes: asks for the ranking.
//   0  u16 wReserved   0
struct CMD_GP_MatchRankList {
  uint16_t wReserved;
};
DDZ_WIRE_RECORD(CMD_GP_MatchRankList, 2);

// 43/13, client to server, 8 bytes.
//   0  i32 lKindID      203
//   4  i32 lChannelID
struct CMD_GP_GetMatchList {
  int32_t lKindID;
  int32_t lChannelID;
};
DDZ_WIRE_RECORD(CMD_GP_GetMatchList, 8);

// 43/100, 8 bytes.
//   0  i32 lValue        not used
//   4  u8  cbMatchStatus 0 not signed up, 1 waiting, above 1 running, 7 begins now
//   5  -  3
struct CMD_GP_MatchStatus {
  int32_t lValue;
  uint8_t cbMatchStatus;
  uint8_t cbUnused[3];
};
DDZ_WIRE_RECORD(CMD_GP_MatchStatus, 8);
DDZ_WIRE_FIELD(CMD_GP_MatchStatus, cbMatchStatus, 4);

// 43/101, 12 bytes.
//   0  i32 lSignedUp   1 = signed up
//   4  i32 lResult     1 = success, otherwise an error code
//   8  i32 lMatchID
struct CMD_GP_MatchSignUpResult {
  int32_t lSignedUp;
  int32_t lResult;
  int32_t lMatchID;
};
DDZ_WIRE_RECORD(CMD_GP_MatchSignUpResult, 12);

// 43/102, 32 bytes: the current match's time configuration.
//   0  i32    lMatchID
//   4  u32    dwSeconds     until the match begins
//   8  -  4
//   12 u16    wSignUpCount
//   14 u16[7] wStartTime    year, month, day of week, day, hour, minute, second
//   28 u8     cbSignedUp    non-zero when the player is signed up
//   29 -  3
struct tagMatchNow {
  int32_t lMatchID;
  uint32_t dwSeconds;
  uint8_t cbUnused8[4];
  uint16_t wSignUpCount;
  uint16_t wStartTime[7];
  uint8_t cbSignedUp;
  uint8_t cbUnused29[3];
};
DDZ_WIRE_RECORD(tagMatchNow, 32);
DDZ_WIRE_FIELD(tagMatchNow, dwSeconds, 4);
DDZ_WIRE_FIELD(tagMatchNow, wSignUpCount, 12);
DDZ_WIRE_FIELD(tagMatchNow, wStartTime, 14);
DDZ_WIRE_FIELD(tagMatchNow, cbSignedUp, 28);

// 43/103, at most 2384 bytes: one match (a shorter body is zero-filled).
//   0   u32        dwMatchID      0 marks an empty record; kept under its low 16 bits
//   4   i32        lServerID      room of the match
//   8   i32        lChannelID     a record of another channel is not stored
//   12  -  4
//   16  i32        lFeeChips      0 = none
//   20  i32        lFeeScore      0 = none
//   24  u16        wFeePropID     0 = none
//   26  -  12
//   38  u16        wFeeMode       2 = the prop is taken with the chips or score fee
//   40  u16        wMatchType     1, 2, 3
//   42  u16        wIconID        picture "match/%d.png"
//   44  u16        wNeedPlayers   types 1 and 2
//   46  u16        wPlayerFigure  type 3
//   48  char[32]   szMatchName
//   80  char[256]  szDescription  lines separated by "&"
//   336 char[2048] szRewardTable  "rank,kind,value;..."
struct CMD_GP_MatchRoomInfo {
  uint32_t dwMatchID;
  int32_t lServerID;
  int32_t lChannelID;
  uint8_t cbUnused12[4];
  int32_t lFeeChips;
  int32_t lFeeScore;
  uint16_t wFeePropID;
  uint8_t cbUnused26[12];
  uint16_t wFeeMode;
  uint16_t wMatchType;
  uint16_t wIconID;
  uint16_t wNeedPlayers;
  uint16_t wPlayerFigure;
  char szMatchName[32];
  char szDescription[256];
  char szRewardTable[2048];
};
DDZ_WIRE_RECORD(CMD_GP_MatchRoomInfo, 2384);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, lServerID, 4);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, lChannelID, 8);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, lFeeChips, 16);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, lFeeScore, 20);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, wFeePropID, 24);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, wFeeMode, 38);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, wMatchType, 40);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, wIconID, 42);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, wNeedPlayers, 44);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, wPlayerFigure, 46);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, szMatchName, 48);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, szDescription, 80);
DDZ_WIRE_FIELD(CMD_GP_MatchRoomInfo, szRewardTable, 336);

// One prize item of the prize notice, 40 bytes.
//   0  i32 lValue   an amount, or for kinds 4 and 5 a prop id
//   4  i32 lKind    0 = none
//   8  -  32
struct tagMatchPrizeItem {
  int32_t lValue;
  int32_t lKind;
  uint8_t cbUnused[32];
};
DDZ_WIRE_RECORD(tagMatchPrizeItem, 40);

// 43/104, 332 bytes: the prize notice, stored whole.
//   0   u16        wRank
//   2   -  2
//   4   u16        wItemCount
//   6   -  2
//   8   tagMatchPrizeItem[8] items
//   328 -  1
//   329 u8         cbWin     1 = the player won the match
//   330 -  2
struct CMD_GR_MatchSendPrize {
  uint16_t wRank;
  uint8_t cbUnused2[2];
  uint16_t wItemCount;
  uint8_t cbUnused6[2];
  tagMatchPrizeItem items[8];
  uint8_t cbUnused328;
  uint8_t cbWin;
  uint8_t cbUnused330[2];
};
DDZ_WIRE_RECORD(CMD_GR_MatchSendPrize, 332);
DDZ_WIRE_FIELD(CMD_GR_MatchSendPrize, wItemCount, 4);
DDZ_WIRE_FIELD(CMD_GR_MatchSendPrize, items, 8);
DDZ_WIRE_FIELD(CMD_GR_MatchSendPrize, cbWin, 329);

// 43/108, 4 bytes.
//   0  u16 wPlayers   players still in the match
//   2  u16 wMyRank
struct CMD_GP_MatchRankRet {
  uint16_t wPlayers;
  uint16_t wMyRank;
};
DDZ_WIRE_RECORD(CMD_GP_MatchRankRet, 4);

// One entry of the ranking, 136 bytes.
//   0  i32       lScore
//   4  u16       wRank
//   6  char[130] szNickName   up to the entry's end
struct tagMatchRankEntry {
  int32_t lScore;
  uint16_t wRank;
  char szNickName[130];
};
DDZ_WIRE_RECORD(tagMatchRankEntry, 136);
DDZ_WIRE_FIELD(tagMatchRankEntry, wRank, 4);
DDZ_WIRE_FIELD(tagMatchRankEntry, szNickName, 6);

// 43/110, 2724 bytes.
//   0  -  2
//   2  u16                   wCount    at most 20
//   4  tagMatchRankEntry[20] entries
struct CMD_GP_MatchRankListRetArr {
  uint8_t cbUnused[2];
  uint16_t wCount;
  tagMatchRankEntry entries[20];
};
DDZ_WIRE_RECORD(CMD_GP_MatchRankListRetArr, 2724);
DDZ_WIRE_FIELD(CMD_GP_MatchRankListRetArr, wCount, 2);
DDZ_WIRE_FIELD(CMD_GP_MatchRankListRetArr, entries, 4);

// 43/111, 6 bytes.
//   0  u16 wUnused
//   2  u16 wServerID   room of the match
//   4  u16 wSeconds    until the match begins; passed on with EN_NOTIFY_MATCH_COME
struct CMD_GP_MatchCome {
  uint16_t wUnused;
  uint16_t wServerID;
  uint16_t wSeconds;
};
DDZ_WIRE_RECORD(CMD_GP_MatchCome, 6);
DDZ_WIRE_FIELD(CMD_GP_MatchCome, wServerID, 2);
DDZ_WIRE_FIELD(CMD_GP_MatchCome, wSeconds, 4);

// 43/113, 4 bytes.
//   0  u16 wSignUpCount
//   2  u16 wNeedCount
struct CMD_GP_MatchSignUpCount {
  uint16_t wSignUpCount;
  uint16_t wNeedCount;
};
DDZ_WIRE_RECORD(CMD_GP_MatchSignUpCount, 4);

// 43/114, 28 bytes: the match's user counts.
//   0  u32    dwSeconds
//   4  i32    lMatchID
//   8  u16[7] wStartTime
//   22 u16    wSignUpCount
//   24 -  4
struct CMD_GP_MatchUserCountChg {
  uint32_t dwSeconds;
  int32_t lMatchID;
  uint16_t wStartTime[7];
  uint16_t wSignUpCount;
  uint8_t cbUnused[4];
};
DDZ_WIRE_RECORD(CMD_GP_MatchUserCountChg, 28);
DDZ_WIRE_FIELD(CMD_GP_MatchUserCountChg, lMatchID, 4);
DDZ_WIRE_FIELD(CMD_GP_MatchUserCountChg, wStartTime, 8);
DDZ_WIRE_FIELD(CMD_GP_MatchUserCountChg, wSignUpCount, 22);

// 43/115, 36 bytes.
//   0  i32 lMatchID   the user left the match automatically
//   4  -  32
struct CMD_GP_MatchAutoExit {
  int32_t lMatchID;
  uint8_t cbUnused[32];
};
DDZ_WIRE_RECORD(CMD_GP_MatchAutoExit, 36);

// 43/116, 12 bytes: the current stage, stored whole.
//   0  i32 lScoreLine   -1 when there is none
//   4  u16 wStage       0-based
//   6  u16 wStagePart
//   8  u16 wTipsCount   0 selects the short tips texts
//   10 -  2
struct tagCurProcess {
  int32_t lScoreLine;
  uint16_t wStage;
  uint16_t wStagePart;
  uint16_t wTipsCount;
  uint8_t cbUnused[2];
};
DDZ_WIRE_RECORD(tagCurProcess, 12);
DDZ_WIRE_FIELD(tagCurProcess, wStage, 4);
DDZ_WIRE_FIELD(tagCurProcess, wStagePart, 6);
DDZ_WIRE_FIELD(tagCurProcess, wTipsCount, 8);

// One stage of the stage table, 138 bytes.
//   0  u16       wStage
//   2  u16       wStagePart
//   4  u16       wUnused
//   6  u16       wStartPlayers
//   8  u16       wPromoted
//   10 char[128] szStageName
struct tagMatchProcess {
  uint16_t wStage;
  uint16_t wStagePart;
  uint16_t wUnused;
  uint16_t wStartPlayers;
  uint16_t wPromoted;
  char szStageName[128];
};
DDZ_WIRE_RECORD(tagMatchProcess, 138);
DDZ_WIRE_FIELD(tagMatchProcess, wStartPlayers, 6);
DDZ_WIRE_FIELD(tagMatchProcess, wPromoted, 8);
DDZ_WIRE_FIELD(tagMatchProcess, szStageName, 10);

// 43/118, at most 4972 bytes: the stage table, copied whole (the rest zero).
//   0  u32                 dwCount   N, at most 36
//   4  tagMatchProcess[36] stages
struct tagMatchProcessArr {
  uint32_t dwCount;
  tagMatchProcess stages[36];
};
DDZ_WIRE_RECORD(tagMatchProcessArr, 4972);
DDZ_WIRE_FIELD(tagMatchProcessArr, stages, 4);

// 43/120, 2 bytes.
//   0  u16 wTableCount   tables still playing
struct tagRemainTableCount {
  uint16_t wTableCount;
};
DDZ_WIRE_RECORD(tagRemainTableCount, 2);

// 43/400, 4 bytes, both directions: the match fee notice; not read.
struct CMD_GR_MatchFee {
  uint8_t cbData[4];
};
DDZ_WIRE_RECORD(CMD_GR_MatchFee, 4);
