// Wire records of a room server: room logon (main 7), users (main 8), room information
// (main 9), table status (main 10), system messages (main 12), online counts (main 13),
// room bank (main 16), the room login answer (main 100) and task tips (main 201).
//
// Offsets are from the start of the body; "-" marks bytes sent as 0 and never read.
#pragma once

#include "protocol/records/WireRecord.h"

// ---- Main 7: room logon -----------------------------------------------------------------

// 7/11, client to server, 44 bytes.
//   0  i32      lChannelID
//   4  u32      dwUserID
//   8  char[33] szPassWord   digest
//   41 -  3
struct CMD_GR_LogonByUserID {
  int32_t lChannelID;
  uint32_t dwUserID;
  char szPassWord[33];
  uint8_t cbUnused[3];
};
DDZ_WIRE_RECORD(CMD_GR_LogonByUserID, 44);
DDZ_WIRE_FIELD(CMD_GR_LogonByUserID, dwUserID, 4);
DDZ_WIRE_FIELD(CMD_GR_LogonByUserID, szPassWord, 8);

// 7/100, 4 bytes: not read; the room accepted the logon.
struct CMD_GR_LogonSuccess {
  uint8_t cbData[4];
};
DDZ_WIRE_RECORD(CMD_GR_LogonSuccess, 4);

// 7/101 head (4 bytes); the error text is the rest of the body (whole body at most 132).
//   0  i32 lErrorCode
struct CMD_GR_LogonError {
  int32_t lErrorCode;
};
DDZ_WIRE_RECORD(CMD_GR_LogonError, 4);

// ---- Main 8: users ----------------------------------------------------------------------

// 8/1, client to server: 5 + n bytes.
//   0  u16      wTableID
//   2  u16      wChairID
//   4  u8       cbPassLen     n, the password length including its zero
//   5  char[33] szTablePass   only the first n bytes go on the wire
struct CMD_GR_UserSitReq {
  uint16_t wTableID;
  uint16_t wChairID;
  uint8_t cbPassLen;
  char szTablePass[33];
};
DDZ_WIRE_RECORD(CMD_GR_UserSitReq, 38);
DDZ_WIRE_FIELD(CMD_GR_UserSitReq, wChairID, 2);
DDZ_WIRE_FIELD(CMD_GR_UserSitReq, cbPassLen, 4);
DDZ_WIRE_FIELD(CMD_GR_UserSitReq, szTablePass, 5);

// 8/100: fixed part of a user's arrival (120 bytes); extension items follow
// (3 account, 9 text, 305 nickname, 301 text; the whole body at most 248 bytes).
//   0   u16    wFaceID
//   2   -  2
//   4   u32    dwUserID
//   8   u32    dwValue8, 12 dwValue12, 16 dwUserRight, 20 dwValue20, 24 dwValue24   kept
//   28  u8     cbGender        0 female, 1 male
//   29  u8     cbMemberOrder
//   30  u8     cbValue30       kept
//   31  -  1
//   32  u16    wTableID
//   34  u16    wChairID
//   36  u16    wUserStatus     values of CMD_GR_UserStatus
//   38  u16    wValue38        kept
//   40  u32    dwValue40       kept
//   44  -  4
//   48  u32    dwGold
//   52  -  4
//   56  u32    dwValue56       kept
//   60  -  12
//   72  i64    llScore
//   80  u32    dwValue80, 84 dwValue84                                              kept
//   88  u32[5] dwRecord        88 wins, 92 losses, 96..104 kept
//   108 -  4
//   112 u32    dwValue112, 116 dwValue116                                           kept
struct CMD_GR_UserCome {
  uint16_t wFaceID;
  uint8_t cbUnused2[2];
  uint32_t dwUserID;
  uint32_t dwValue8;
  uint32_t dwValue12;
  uint32_t dwUserRight;
  uint32_t dwValue20;
  uint32_t dwValue24;
  uint8_t cbGender;
  uint8_t cbMemberOrder;
  uint8_t cbValue30;
  uint8_t cbUnused31;
  uint16_t wTableID;
  uint16_t wChairID;
  uint16_t wUserStatus;
  uint16_t wValue38;
  uint32_t dwValue40;
  uint8_t cbUnused44[4];
  uint32_t dwGold;
  uint8_t cbUnused52[4];
  uint32_t dwValue56;
  uint8_t cbUnused60[12];
  int64_t llScore;
  uint32_t dwValue80;
  uint32_t dwValue84;
  uint32_t dwRecord[5];
  uint8_t cbUnused108[4];
  uint32_t dwValue112;
  uint32_t dwValue116;
};
DDZ_WIRE_RECORD(CMD_GR_UserCome, 120);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwUserID, 4);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwUserRight, 16);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwValue24, 24);
DDZ_WIRE_FIELD(CMD_GR_UserCome, cbGender, 28);
DDZ_WIRE_FIELD(CMD_GR_UserCome, cbMemberOrder, 29);
DDZ_WIRE_FIELD(CMD_GR_UserCome, cbValue30, 30);
DDZ_WIRE_FIELD(CMD_GR_UserCome, wTableID, 32);
DDZ_WIRE_FIELD(CMD_GR_UserCome, wChairID, 34);
DDZ_WIRE_FIELD(CMD_GR_UserCome, wUserStatus, 36);
DDZ_WIRE_FIELD(CMD_GR_UserCome, wValue38, 38);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwValue40, 40);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwGold, 48);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwValue56, 56);
DDZ_WIRE_FIELD(CMD_GR_UserCome, llScore, 72);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwValue80, 80);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwValue84, 84);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwRecord, 88);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwValue112, 112);
DDZ_WIRE_FIELD(CMD_GR_UserCome, dwValue116, 116);

// 8/101, 12 bytes.
//   0  u32 dwUserID
//   4  u16 wTableID
//   6  u16 wChairID
//   8  u8  cbUserStatus   1 free, 2 seated, 3 ready, 4 answer with 8/3, 5 playing,
//                          6 offline, 16 waiting in a match
//   9  -  3
struct CMD_GR_UserStatus {
  uint32_t dwUserID;
  uint16_t wTableID;
  uint16_t wChairID;
  uint8_t cbUserStatus;
  uint8_t cbUnused[3];
};
DDZ_WIRE_RECORD(CMD_GR_UserStatus, 12);
DDZ_WIRE_FIELD(CMD_GR_UserStatus, wTableID, 4);
DDZ_WIRE_FIELD(CMD_GR_UserStatus, wChairID, 6);
DDZ_WIRE_FIELD(CMD_GR_UserStatus, cbUserStatus, 8);

// 8/102, 80 bytes: a user's score change.
//   0  u32 dwValue0      kept
//   4  u32 dwUserID
//   8  u32 dwGold
//   12 -  4
//   16 u32 dwValue16     kept for the own user
//   20 -  4
//   24 u32 dwValue24     kept
//   28 -  12
//   40 i64 llScore       (the two 32-bit halves at 40 and 44)
//   48 u32 dwValue48, 52 dwValue52   kept (also for the own user)
//   56 -  24
struct CMD_GR_UserScore {
  uint32_t dwValue0;
  uint32_t dwUserID;
  uint32_t dwGold;
  uint8_t cbUnused12[4];
  uint32_t dwValue16;
  uint8_t cbUnused20[4];
  uint32_t dwValue24;
  uint8_t cbUnused28[12];
  int64_t llScore;
  uint32_t dwValue48;
  uint32_t dwValue52;
  uint8_t cbUnused56[24];
};
DDZ_WIRE_RECORD(CMD_GR_UserScore, 80);
DDZ_WIRE_FIELD(CMD_GR_UserScore, dwUserID, 4);
DDZ_WIRE_FIELD(CMD_GR_UserScore, dwGold, 8);
DDZ_WIRE_FIELD(CMD_GR_UserScore, dwValue16, 16);
DDZ_WIRE_FIELD(CMD_GR_UserScore, dwValue24, 24);
DDZ_WIRE_FIELD(CMD_GR_UserScore, llScore, 40);
DDZ_WIRE_FIELD(CMD_GR_UserScore, dwValue48, 48);
DDZ_WIRE_FIELD(CMD_GR_UserScore, dwValue52, 52);

// 8/103 head (2 bytes); the reason text is the rest of the body (whole body at most 256).
//   0  u16 wErrorCode
struct CMD_GR_SitFailed {
  uint16_t wErrorCode;
};
DDZ_WIRE_RECORD(CMD_GR_SitFailed, 2);

// 8/104, 8 bytes, passed whole to the table model.
//   0  u32 dwUserID
//   4  u32 dwUserRight
struct CMD_GR_UserRight {
  uint32_t dwUserID;
  uint32_t dwUserRight;
};
DDZ_WIRE_RECORD(CMD_GR_UserRight, 8);
DDZ_WIRE_FIELD(CMD_GR_UserRight, dwUserRight, 4);

// 8/105, 8 bytes, passed whole to the table model.
//   0  u32 dwUserID
//   4  u8  cbMemberOrder
//   5  -  3
struct CMD_GR_MemberOrder {
  uint32_t dwUserID;
  uint8_t cbMemberOrder;
  uint8_t cbUnused[3];
};
DDZ_WIRE_RECORD(CMD_GR_MemberOrder, 8);
DDZ_WIRE_FIELD(CMD_GR_MemberOrder, cbMemberOrder, 4);

#pragma pack(push, 1)
// 8/200 (chat) and 8/201 (whisper) head, 14 bytes, packed: the 32-bit fields sit at 2, 6
// and 10. The n text bytes (at most 128) follow.
//   0  u16 wChatLength   n
//   2  u32 dwValue2
//   6  u32 dwValue6
//   10 u32 dwValue10
struct CMD_GR_UserChatHead {
  uint16_t wChatLength;
  uint32_t dwValue2;
  uint32_t dwValue6;
  uint32_t dwValue10;
};
#pragma pack(pop)
DDZ_WIRE_RECORD(CMD_GR_UserChatHead, 14);
DDZ_WIRE_FIELD(CMD_GR_UserChatHead, dwValue2, 2);
DDZ_WIRE_FIELD(CMD_GR_UserChatHead, dwValue6, 6);
DDZ_WIRE_FIELD(CMD_GR_UserChatHead, dwValue10, 10);

// 8/300, 8 bytes: not read.
struct CMD_GR_UserInvite {
  uint8_t cbData[8];
};
DDZ_WIRE_RECORD(CMD_GR_UserInvite, 8);

// ---- Mains 9, 10, 12, 13 ----------------------------------------------------------------

// 9/100, 20 bytes: not read.
struct CMD_GR_ServerInfo {
  uint8_t cbData[20];
};
DDZ_WIRE_RECORD(CMD_GR_ServerInfo, 20);

// 10/101, 4 bytes.
//   0  u16   wTableID
//   2  u8[2] cbTableStatus   kept when the table is the client's own
struct CMD_GR_TableStatus {
  uint16_t wTableID;
  uint8_t cbTableStatus[2];
};
DDZ_WIRE_RECORD(CMD_GR_TableStatus, 4);
DDZ_WIRE_FIELD(CMD_GR_TableStatus, cbTableStatus, 2);

// 12/100 head (6 bytes); n text bytes (at most 1024) follow.
//   0  u16 wUnused
//   2  u16 wMessageType
//   4  u16 wMessageLength   n
struct CMD_GR_MessageHead {
  uint16_t wUnused;
  uint16_t wMessageType;
  uint16_t wMessageLength;
};
DDZ_WIRE_RECORD(CMD_GR_MessageHead, 6);
DDZ_WIRE_FIELD(CMD_GR_MessageHead, wMessageType, 2);
DDZ_WIRE_FIELD(CMD_GR_MessageHead, wMessageLength, 4);

// 13/100, 8 bytes per record: not read.
struct tagOnLineCountInfo {
  uint8_t cbData[8];
};
DDZ_WIRE_RECORD(tagOnLineCountInfo, 8);

// ---- Main 16: room bank (client to server) ----------------------------------------------

// 16/100, 72 bytes.
//   0  u32      dwUserID
//   4  char[33] szNewPass    new password text, at most 32 characters
//   37 char[33] szPassWord   current password digest
//   70 -  2
struct CMD_GR_ChangePassWord {
  uint32_t dwUserID;
  char szNewPass[33];
  char szPassWord[33];
  uint8_t cbUnused[2];
};
DDZ_WIRE_RECORD(CMD_GR_ChangePassWord, 72);
DDZ_WIRE_FIELD(CMD_GR_ChangePassWord, szNewPass, 4);
DDZ_WIRE_FIELD(CMD_GR_ChangePassWord, szPassWord, 37);

// 16/102 and 16/104, 8 bytes.
//   0  u32 dwUserID
//   4  u32 dwAmount
struct CMD_GR_BankStorage {
  uint32_t dwUserID;
  uint32_t dwAmount;
};
DDZ_WIRE_RECORD(CMD_GR_BankStorage, 8);

// ---- Main 100: room login answer --------------------------------------------------------

// 100/1, client to server, 2 bytes.
//   0  u16 wServerID   room server to log into
struct CMD_GR_LoginRoom {
  uint16_t wServerID;
};
DDZ_WIRE_RECORD(CMD_GR_LoginRoom, 2);

// 100/100, 4 bytes.
//   0  u16 wServerID
//   2  -  2
struct CMD_GR_LoginRoomRet {
  uint16_t wServerID;
  uint8_t cbUnused[2];
};
DDZ_WIRE_RECORD(CMD_GR_LoginRoomRet, 4);

// ---- Main 201: task tips ----------------------------------------------------------------

// 201/9, client to server, 1 byte: 255 asks for the tips.
struct CMD_GP_nTaskFinishTips {
  uint8_t cbFlag;
};
DDZ_WIRE_RECORD(CMD_GP_nTaskFinishTips, 1);

// 201/109, 8 bytes per record (at most 1024).
//   0  i32 lTaskID
//   4  i32 lState
struct tagTaskTips {
  int32_t lTaskID;
  int32_t lState;
};
DDZ_WIRE_RECORD(tagTaskTips, 8);
