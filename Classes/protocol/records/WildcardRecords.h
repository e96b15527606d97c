// Wire records of the wildcard landlord game (main 17, subs 201-309) and the wildcard
// restored-table scenes carried by 23/101. Records that share the classic layout are the
// classic records under their wildcard names.
#pragma once

#include "protocol/records/LandlordRecords.h"
#include "protocol/records/WireRecord.h"

// Same layout as the classic twin.
using CMD_LZ_C_CallLandlord = CMD_C_LandScore;      // 17/201, 1 byte
using CMD_LZ_C_UserTrustee = CMD_C_UserTrustee;     // 17/204, 4 bytes, both directions
using CMD_LZ_C_BrightCard = CMD_C_BrightCard;       // 17/206, 1 byte
using CMD_LZ_C_GrabLandlord = CMD_C_GrabLandlord;   // 17/207, 1 byte
using CMD_LZ_S_SendAllCard = CMD_S_SendAllCard;     // 17/300, 66 bytes
using CMD_LZ_S_LandScore = CMD_S_LandScore;         // 17/301, 6 bytes; bCallScore 0 or 1 =
                                                    // not called (1 keeps STATUS_SCORE),
                                                    // 2 and above = called
using CMD_LZ_S_PassCard = CMD_S_PassCard;           // 17/304, 6 bytes
using CMD_LZ_S_GameEnd = CMD_S_GameEnd;             // 17/305, 92 bytes
using CMD_LZ_S_UserDouble = CMD_S_GrabLandlord;     // 17/309, 6 bytes; bGrab = doubled

// 17/202, client to server, always 41 bytes.
//   0  u8     bCardCount        n
//   1  u8[20] bCardData         the held cards (wildcards unreplaced)
//   21 u8[20] bChangeCardData   the same cards as the player chose to read them
struct CMD_LZ_C_OutCard {
  uint8_t bCardCount;
  uint8_t bCardData[20];
  uint8_t bChangeCardData[20];
};
DDZ_WIRE_RECORD(CMD_LZ_C_OutCard, 41);
DDZ_WIRE_FIELD(CMD_LZ_C_OutCard, bCardData, 1);
DDZ_WIRE_FIELD(CMD_LZ_C_OutCard, bChangeCardData, 21);

// 17/302, 12 bytes: play begins.
//   0  u16   wLandUser
//   2  u8    bLandScore     score multiple
//   3  -  1
//   4  u16   wCurrentUser   chair to play first
//   6  u8[3] bBackCard      the three bottom cards
//   9  u8    bBrightCard    show-cards flag
//   10 u8    bLaiziCard     the wildcard (its value nibble names the wildcard rank)
//   11 -  1
struct CMD_LZ_S_GameStart {
  uint16_t wLandUser;
  uint8_t bLandScore;
  uint8_t cbUnused3;
  uint16_t wCurrentUser;
  uint8_t bBackCard[3];
  uint8_t bBrightCard;
  uint8_t bLaiziCard;
  uint8_t cbUnused11;
};
DDZ_WIRE_RECORD(CMD_LZ_S_GameStart, 12);
DDZ_WIRE_FIELD(CMD_LZ_S_GameStart, wCurrentUser, 4);
DDZ_WIRE_FIELD(CMD_LZ_S_GameStart, bBackCard, 6);
DDZ_WIRE_FIELD(CMD_LZ_S_GameStart, bBrightCard, 9);
DDZ_WIRE_FIELD(CMD_LZ_S_GameStart, bLaiziCard, 10);

// 17/303, 46 bytes (taken as it comes, up to 46): a play with its replacements.
//   0  u8     bCardCount        n
//   1  -  1
//   2  u16    wCurrentUser
//   4  u16    wOutCardUser
//   6  u8[20] bCardData         as held
//   26 u8[20] bChangeCardData   every wildcard replaced by the rank it stands for
struct CMD_LZ_S_OutCard {
  uint8_t bCardCount;
  uint8_t cbUnused1;
  uint16_t wCurrentUser;
  uint16_t wOutCardUser;
  uint8_t bCardData[20];
  uint8_t bChangeCardData[20];
};
DDZ_WIRE_RECORD(CMD_LZ_S_OutCard, 46);
DDZ_WIRE_FIELD(CMD_LZ_S_OutCard, wCurrentUser, 2);
DDZ_WIRE_FIELD(CMD_LZ_S_OutCard, wOutCardUser, 4);
DDZ_WIRE_FIELD(CMD_LZ_S_OutCard, bCardData, 6);
DDZ_WIRE_FIELD(CMD_LZ_S_OutCard, bChangeCardData, 26);

// 17/306, 4 bytes: landlord chosen.
//   0  u16 wLandUser
//   2  u8  bLandScore
//   3  -  1
struct CMD_LZ_S_BrightStart {
  uint16_t wLandUser;
  uint8_t bLandScore;
  uint8_t cbUnused3;
};
DDZ_WIRE_RECORD(CMD_LZ_S_BrightStart, 4);
DDZ_WIRE_FIELD(CMD_LZ_S_BrightStart, bLandScore, 2);

// 17/307, 6 bytes: accepted and ignored.
struct CMD_LZ_S_BrightCard {
  uint8_t cbData[6];
};
DDZ_WIRE_RECORD(CMD_LZ_S_BrightCard, 6);

// ---- Restored table (23/101) ------------------------------------------------------------

// STATUS_SCORE, wildcard, 80 bytes.
//   0  u16       wLandScore     score multiple; 0 stands for 1
//   2  -  2
//   4  i32       lBaseScore
//   8  u16       wCurrentUser
//   10 u8[3]     bScoreInfo
//   13 u8[3][20] bCardData
//   73 u8[3]     bUserTrustee
//   76 u8        bKeep          kept by the table model
//   77 -  3
struct CMD_LZ_S_StatusScore {
  uint16_t wLandScore;
  uint8_t cbUnused2[2];
  int32_t lBaseScore;
  uint16_t wCurrentUser;
  uint8_t bScoreInfo[3];
  uint8_t bCardData[3][20];
  uint8_t bUserTrustee[3];
  uint8_t bKeep;
  uint8_t cbUnused77[3];
};
DDZ_WIRE_RECORD(CMD_LZ_S_StatusScore, 80);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusScore, lBaseScore, 4);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusScore, wCurrentUser, 8);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusScore, bScoreInfo, 10);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusScore, bCardData, 13);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusScore, bUserTrustee, 73);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusScore, bKeep, 76);

// STATUS_DOUBLE_SCORE, wildcard, 80 bytes.
//   0  i32       lBaseScore
//   4  -  4
//   8  u16       wCurrentUser
//   10 u8[3]     bScoreInfo
//   13 u8[3][20] bCardData
//   73 u8[3]     bUserTrustee
//   76 u16       wLandScore     score multiple
//   78 -  2
struct CMD_LZ_S_StatusDoubleScore {
  int32_t lBaseScore;
  uint8_t cbUnused4[4];
  uint16_t wCurrentUser;
  uint8_t bScoreInfo[3];
  uint8_t bCardData[3][20];
  uint8_t bUserTrustee[3];
  uint16_t wLandScore;
  uint8_t cbUnused78[2];
};
DDZ_WIRE_RECORD(CMD_LZ_S_StatusDoubleScore, 80);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusDoubleScore, wCurrentUser, 8);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusDoubleScore, bScoreInfo, 10);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusDoubleScore, bCardData, 13);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusDoubleScore, bUserTrustee, 73);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusDoubleScore, wLandScore, 76);

// STATUS_PLAYING, wildcard, 132 bytes (a wildcard table in STATUS_BRIGHT is not restored).
//   0   u16       wLandUser
//   2   -  2
//   4   i32       lBaseScore
//   8   u16       wLandScore          score multiple
//   10  u16       wLastOutUser
//   12  u16       wCurrentUser
//   14  u8[3]     bBackCard
//   17  u8[3][20] bCardData
//   77  u8[3]     bCardCount
//   80  u8        bTurnCardCount
//   81  u8[20]    bTurnCardData       as held
//   101 u8[20]    bTurnChangeCardData wildcards replaced
//   121 u8[3]     bUserTrustee
//   124 -  4
//   128 u8        bLaiziCard
//   129 -  3
struct CMD_LZ_S_StatusPlay {
  uint16_t wLandUser;
  uint8_t cbUnused2[2];
  int32_t lBaseScore;
  uint16_t wLandScore;
  uint16_t wLastOutUser;
  uint16_t wCurrentUser;
  uint8_t bBackCard[3];
  uint8_t bCardData[3][20];
  uint8_t bCardCount[3];
  uint8_t bTurnCardCount;
  uint8_t bTurnCardData[20];
  uint8_t bTurnChangeCardData[20];
  uint8_t bUserTrustee[3];
  uint8_t cbUnused124[4];
  uint8_t bLaiziCard;
  uint8_t cbUnused129[3];
};
DDZ_WIRE_RECORD(CMD_LZ_S_StatusPlay, 132);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, lBaseScore, 4);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, wLandScore, 8);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, wLastOutUser, 10);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, wCurrentUser, 12);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bBackCard, 14);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bCardData, 17);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bCardCount, 77);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bTurnCardCount, 80);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bTurnCardData, 81);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bTurnChangeCardData, 101);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bUserTrustee, 121);
DDZ_WIRE_FIELD(CMD_LZ_S_StatusPlay, bLaiziCard, 128);
