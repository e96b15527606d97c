// Wire records of the game frame (main 23), the table task (main 24) and props and
// orders (main 203), spoken by the room servers. The table's own game (main 17) and the
// restored-table scene of 23/101 are in LandlordRecords.h and WildcardRecords.h.
//
// Offsets are from the start of the body; "-" marks bytes sent as 0 and never read.
#pragma once

#include "protocol/records/WireRecord.h"

// ---- Main 23: game frame ----------------------------------------------------------------

// 23/1, client to server, 1 byte: asks for the whole table (sent before "ready").
//   0  u8 bAllowLookon   0
struct CMD_GF_Info {
  uint8_t bAllowLookon;
};
DDZ_WIRE_RECORD(CMD_GF_Info, 1);

// 23/100, 2 bytes.
//   0  u8 bGameStatus   the table's game status (STATUS_FREE ... STATUS_PLAYING)
//   1  -  1
struct CMD_GF_Option {
  uint8_t bGameStatus;
  uint8_t cbUnused;
};
DDZ_WIRE_RECORD(CMD_GF_Option, 2);

// 23/200 head, 16 bytes, both directions; n text bytes follow (at most 128 received).
//   0  u16 wChatLength    n
//   2  -  2
//   4  u32 crFontColor
//   8  u32 dwSendUserID
//   12 u32 dwTargetUserID  0 = everybody
struct CMD_GF_UserChatHead {
  uint16_t wChatLength;
  uint8_t cbUnused[2];
  uint32_t crFontColor;
  uint32_t dwSendUserID;
  uint32_t dwTargetUserID;
};
DDZ_WIRE_RECORD(CMD_GF_UserChatHead, 16);
DDZ_WIRE_FIELD(CMD_GF_UserChatHead, crFontColor, 4);
DDZ_WIRE_FIELD(CMD_GF_UserChatHead, dwSendUserID, 8);
DDZ_WIRE_FIELD(CMD_GF_UserChatHead, dwTargetUserID, 12);

// 23/201, 4 bytes, both directions: the table's fun item (emotion), relayed unchanged.
//   0  u16 wChairID
//   2  u16 wFunID
struct CMD_GF_UserFun {
  uint16_t wChairID;
  uint16_t wFunID;
};
DDZ_WIRE_RECORD(CMD_GF_UserFun, 4);
DDZ_WIRE_FIELD(CMD_GF_UserFun, wFunID, 2);

// 23/300, a frame message as received and as kept in the system-message queue: 1040
// bytes at most. A body is the 14-byte head and n + 2 text bytes.
//   0  u16       wType         1000, 2000, ...
//   2  u16       wWordA
//   4  i32       lCode
//   8  u32       dwWordB       the low 16 bits are tested
//   12 u16       wLength       n
//   14 char[1026] szContent    zero-terminated
struct CMD_GF_Message {
  uint16_t wType;
  uint16_t wWordA;
  int32_t lCode;
  uint32_t dwWordB;
  uint16_t wLength;
  char szContent[1026];
};
DDZ_WIRE_RECORD(CMD_GF_Message, 1040);
DDZ_WIRE_FIELD(CMD_GF_Message, wWordA, 2);
DDZ_WIRE_FIELD(CMD_GF_Message, lCode, 4);
DDZ_WIRE_FIELD(CMD_GF_Message, dwWordB, 8);
DDZ_WIRE_FIELD(CMD_GF_Message, wLength, 12);
DDZ_WIRE_FIELD(CMD_GF_Message, szContent, 14);
constexpr unsigned int kFrameMessageHeadSize = 14;

// ---- Main 24 ----------------------------------------------------------------------------

// 24/602, 62 bytes: the table task of the deal, stored whole by the table model.
struct tagMission {
  uint8_t cbData[62];
};
DDZ_WIRE_RECORD(tagMission, 62);

// ---- Main 203: props and orders ---------------------------------------------------------

// 203/102: 0 u16 count n, 2 two bytes not read, then n of these (at most 512).
//   0  i32 nResID   prop id
//   4  i32 nTime    remaining time or amount
struct tagPropResItem {
  int32_t nResID;
  int32_t nTime;
};
DDZ_WIRE_RECORD(tagPropResItem, 8);

// 203/102 head, 4 bytes.
//   0  u16 wCount   n
//   2  -  2
struct CMD_GF_PropResHead {
  uint16_t wCount;
  uint8_t cbUnused[2];
};
DDZ_WIRE_RECORD(CMD_GF_PropResHead, 4);

// 203/504, client to server: a prop use; 8 bytes and the prop's data (at most 256 bytes).
//   0  u32       dwTargetUserID
//   4  u16       wPropID
//   6  u16       wCount
//   8  char[256] szData          the horn text, for example
struct CMD_GF_UserProp {
  uint32_t dwTargetUserID;
  uint16_t wPropID;
  uint16_t wCount;
  char szData[256];
};
DDZ_WIRE_RECORD(CMD_GF_UserProp, 264);
DDZ_WIRE_FIELD(CMD_GF_UserProp, wPropID, 4);
DDZ_WIRE_FIELD(CMD_GF_UserProp, wCount, 6);
DDZ_WIRE_FIELD(CMD_GF_UserProp, szData, 8);
constexpr unsigned int kUserPropHeadSize = 8;

// 203/506, client to server, 16 bytes: buy a prop.
//   0  u32 dwPropID
//   4  u32 dwCount    1
//   8  u32 dwUserID
//   12 u8  cbFlag     1
//   13 -  3
struct CMD_GF_BuyProp {
  uint32_t dwPropID;
  uint32_t dwCount;
  uint32_t dwUserID;
  uint8_t cbFlag;
  uint8_t cbUnused[3];
};
DDZ_WIRE_RECORD(CMD_GF_BuyProp, 16);
DDZ_WIRE_FIELD(CMD_GF_BuyProp, dwCount, 4);
DDZ_WIRE_FIELD(CMD_GF_BuyProp, dwUserID, 8);
DDZ_WIRE_FIELD(CMD_GF_BuyProp, cbFlag, 12);

// 203/552, 72 bytes: not read (logged).
struct CMD_GF_ResidualProperty {
  uint8_t cbData[72];
};
DDZ_WIRE_RECORD(CMD_GF_ResidualProperty, 72);

// 203/553, 88 bytes per record (at most 128): not read.
struct tagPropertyAttribute {
  uint8_t cbData[88];
};
DDZ_WIRE_RECORD(tagPropertyAttribute, 88);

// 203/1000, 8 bytes.
//   0  i32 lOrderID
//   4  i32 lPropID
struct CMD_GF_FinishOrder {
  int32_t lOrderID;
  int32_t lPropID;
};
DDZ_WIRE_RECORD(CMD_GF_FinishOrder, 8);

// 203/1001, 16 bytes.
//   0  i32 lOrderID     0 = no order created
//   4  i32 lPropID
//   8  u8  cbPayType
//   9  -  7
struct CMD_GF_CreateOrder {
  int32_t lOrderID;
  int32_t lPropID;
  uint8_t cbPayType;
  uint8_t cbUnused[7];
};
DDZ_WIRE_RECORD(CMD_GF_CreateOrder, 16);
DDZ_WIRE_FIELD(CMD_GF_CreateOrder, cbPayType, 8);

// 23/101: the restored table, at most 512 bytes, read as one of the status records of
// LandlordRecords.h / WildcardRecords.h according to the table model's status.
struct tagGameSceneData {
  uint8_t cbData[512];
};
DDZ_WIRE_RECORD(tagGameSceneData, 512);
