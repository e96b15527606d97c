// Wire records of the login server: logon (main 18), lists (main 19), version (main 20),
// user data (main 21), password and bank (main 22), tasks (main 14), activities (main 46).
//
// Offsets are from the start of the body; "-" marks bytes the client sends as 0 and never
// reads. A digest field holds 32 lower-case hexadecimal MD5 characters and a zero.
#pragma once

#include "protocol/records/WireRecord.h"

// ---- Main 18: logon ---------------------------------------------------------------------

// 18/12, client to server, 264 bytes: logon with account and password.
//   0   i32      lChannelID       channel of the host build
//   4   char[128] szAccounts
//   132 char[33] szPassWord       digest
//   165 char[33] szMacAddr        digest of the Wi-Fi MAC text
//   198 char[33] szDeviceID       digest of the device id text
//   231 char[33] szAndroidID      digest of the Android id text
struct CMD_GP_LogonAccounts {
  int32_t lChannelID;
  char szAccounts[128];
  char szPassWord[33];
  char szMacAddr[33];
  char szDeviceID[33];
  char szAndroidID[33];
};
DDZ_WIRE_RECORD(CMD_GP_LogonAccounts, 264);
DDZ_WIRE_FIELD(CMD_GP_LogonAccounts, szAccounts, 4);
DDZ_WIRE_FIELD(CMD_GP_LogonAccounts, szPassWord, 132);
DDZ_WIRE_FIELD(CMD_GP_LogonAccounts, szMacAddr, 165);
DDZ_WIRE_FIELD(CMD_GP_LogonAccounts, szDeviceID, 198);
DDZ_WIRE_FIELD(CMD_GP_LogonAccounts, szAndroidID, 231);

// 18/13, client to server: fixed part of 816 bytes, followed by one extension item
// (type 1000, 16 bytes: the client serial), 836 bytes in all.
//   0   -  2
//   2   u8       cbGender         0 or 1
//   3   -  1
//   4   i32      lChannelID
//   8   u16      wKindID          203, this game
//   10  u8       cbReserved       0
//   11  -  128
//   139 char[256] szAccounts
//   395 char[33] szPassWord       digest
//   428 char[32] szNickName       at most 11 bytes of text
//   460 -  257
//   717 char[33] szMacAddr        digest
//   750 char[33] szDeviceID       digest
//   783 char[33] szAndroidID      digest
struct CMD_GP_RegisterAccounts {
  uint8_t cbUnused0[2];
  uint8_t cbGender;
  uint8_t cbUnused1;
  int32_t lChannelID;
  uint16_t wKindID;
  uint8_t cbReserved;
  uint8_t cbUnused2[128];
  char szAccounts[256];
  char szPassWord[33];
  char szNickName[32];
  uint8_t cbUnused3[257];
  char szMacAddr[33];
  char szDeviceID[33];
  char szAndroidID[33];
};
DDZ_WIRE_RECORD(CMD_GP_RegisterAccounts, 816);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, cbGender, 2);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, lChannelID, 4);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, wKindID, 8);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, cbReserved, 10);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, szAccounts, 139);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, szPassWord, 395);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, szNickName, 428);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, szMacAddr, 717);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, szDeviceID, 750);
DDZ_WIRE_FIELD(CMD_GP_RegisterAccounts, szAndroidID, 783);

// The client serial carried by the registration's extension item (type 1000).
//   0  u32[4] dwSerial  filled by the application state
struct tagClientSerial {
  uint32_t dwSerial[4];
};
DDZ_WIRE_RECORD(tagClientSerial, 16);

// 18/100, server to client: fixed part of the logon success (136 bytes); extension items
// follow (types 4, 3, 9, 305, 301, 1001).
//   0   u16 wFaceID        avatar number
//   2   u8  cbGender
//   3   u8  cbMemberOrder
//   4   u32 dwUserID
//   8   u32 dwValue8        kept
//   12  u32 dwValue12       kept
//   16  u32 dwValue16       kept
//   20  -  4
//   24  u32 dwGold          (the low half of a signed 64-bit amount)
//   28  u32 dwWealthFlag    non-zero: refresh the shown wealth even if unchanged
//   32  u32 dwValue32       kept
//   36  u32 dwBankGold      bank deposit
//   40  u32 dwValue40, 44 dwValue44, 48 dwValue48, 52 dwValue52, 56 dwValue56  kept
//   60  -  4
//   64  char[32] szText64   kept
//   96  char[32] szText96   kept
//   128 u32 dwValue128      kept
//   132 u32 dwValue132      kept
struct CMD_GP_LogonSuccess {
  uint16_t wFaceID;
  uint8_t cbGender;
  uint8_t cbMemberOrder;
  uint32_t dwUserID;
  uint32_t dwValue8;
  uint32_t dwValue12;
  uint32_t dwValue16;
  uint8_t cbUnused20[4];
  uint32_t dwGold;
  uint32_t dwWealthFlag;
  uint32_t dwValue32;
  uint32_t dwBankGold;
  uint32_t dwValue40;
  uint32_t dwValue44;
  uint32_t dwValue48;
  uint32_t dwValue52;
  uint32_t dwValue56;
  uint8_t cbUnused60[4];
  char szText64[32];
  char szText96[32];
  uint32_t dwValue128;
  uint32_t dwValue132;
};
DDZ_WIRE_RECORD(CMD_GP_LogonSuccess, 136);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, cbGender, 2);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, cbMemberOrder, 3);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwUserID, 4);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwValue16, 16);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwGold, 24);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwWealthFlag, 28);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwValue32, 32);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwBankGold, 36);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwValue56, 56);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, szText64, 64);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, szText96, 96);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwValue128, 128);
DDZ_WIRE_FIELD(CMD_GP_LogonSuccess, dwValue132, 132);

// 18/101 head (4 bytes); the error text (at most 128 bytes) is the rest of the body.
//   0  i32 lErrorCode
struct CMD_GP_LogonError {
  int32_t lErrorCode;
};
DDZ_WIRE_RECORD(CMD_GP_LogonError, 4);

// 18/106, 6 bytes.
//   0  u16 wServerID   room server to send the user to after logon (0 = none)
//   2  -  4
struct CMD_GP_LogonServerID {
  uint16_t wServerID;
  uint8_t cbUnused[4];
};
DDZ_WIRE_RECORD(CMD_GP_LogonServerID, 6);
DDZ_WIRE_FIELD(CMD_GP_LogonServerID, cbUnused, 2);

// ---- Main 19: lists (records back to back, no count) -----------------------------------

// 19/100, 36 bytes per record.
//   0  -  2
//   2  u16      wTypeID
//   4  char[32] szTypeName
struct tagGameType {
  uint8_t cbUnused[2];
  uint16_t wTypeID;
  char szTypeName[32];
};
DDZ_WIRE_RECORD(tagGameType, 36);
DDZ_WIRE_FIELD(tagGameType, wTypeID, 2);
DDZ_WIRE_FIELD(tagGameType, szTypeName, 4);

// 19/101, 80 bytes per record; kept whole under its kind id.
//   0  u8[4]  cbHead     kept, not interpreted
//   4  u16    wKindID    203 classic, 2001 wildcard
//   6  u8[74] cbTail     kept, not interpreted
struct tagGameKind {
  uint8_t cbHead[4];
  uint16_t wKindID;
  uint8_t cbTail[74];
};
DDZ_WIRE_RECORD(tagGameKind, 80);
DDZ_WIRE_FIELD(tagGameKind, wKindID, 4);

// 19/102, 40 bytes per record; accepted, not read.
struct tagGameStation {
  uint8_t cbData[40];
};
DDZ_WIRE_RECORD(tagGameStation, 40);

// 19/103, 100 bytes per record: one room server.
//   0  u16      wSortID      room number: below 1000 ordinary, 1000 and above a match room
//   2  u16      wKindID      203 classic, 2001 wildcard
//   4  u16      wServerID
//   6  u16      wStationID   rooms of one station are listed once
//   8  u16      wServerPort
//   10 char[86] szServerAddr host name or address
//   96 u32      dwCellScore  base stake of the room
struct tagGameServer {
  uint16_t wSortID;
  uint16_t wKindID;
  uint16_t wServerID;
  uint16_t wStationID;
  uint16_t wServerPort;
  char szServerAddr[86];
  uint32_t dwCellScore;
};
DDZ_WIRE_RECORD(tagGameServer, 100);
DDZ_WIRE_FIELD(tagGameServer, wKindID, 2);
DDZ_WIRE_FIELD(tagGameServer, wServerID, 4);
DDZ_WIRE_FIELD(tagGameServer, wStationID, 6);
DDZ_WIRE_FIELD(tagGameServer, wServerPort, 8);
DDZ_WIRE_FIELD(tagGameServer, szServerAddr, 10);
DDZ_WIRE_FIELD(tagGameServer, dwCellScore, 96);

// 19/105, 1 byte, not read.
struct CMD_GP_ListConfig {
  uint8_t cbData;
};
DDZ_WIRE_RECORD(CMD_GP_ListConfig, 1);

// ---- Main 20 ----------------------------------------------------------------------------

// 20/100, 2 bytes: version notice, not handled.
struct CMD_GP_Version {
  uint8_t cbData[2];
};
DDZ_WIRE_RECORD(CMD_GP_Version, 2);

// ---- Main 21: user data -----------------------------------------------------------------

// 21/101, 16 bytes.
//   0  u32 dwGold
//   4  -  8
//   12 u32 dwCredit
struct CMD_GP_GameScoreRet {
  uint32_t dwGold;
  uint8_t cbUnused[8];
  uint32_t dwCredit;
};
DDZ_WIRE_RECORD(CMD_GP_GameScoreRet, 16);
DDZ_WIRE_FIELD(CMD_GP_GameScoreRet, dwCredit, 12);

// 21/102 and 21/103, 136 bytes each: not read (logged).
struct CMD_GP_UploadFaceResult {
  uint8_t cbData[136];
};
DDZ_WIRE_RECORD(CMD_GP_UploadFaceResult, 136);
struct CMD_GP_DeleteFaceResult {
  uint8_t cbData[136];
};
DDZ_WIRE_RECORD(CMD_GP_DeleteFaceResult, 136);

// 21/105, client to server, 176 bytes.
//   0   u32       dwUserID
//   4   u8        cbReserved    0
//   5   char[128] szNickName    at most 18 bytes of text
//   133 -  1
//   134 i16       nValue134     first value chosen on the player-info scene
//   136 i32       lValue136     second value chosen on the player-info scene
//   140 -  36
struct CMD_GP_ModifyIndividual {
  uint32_t dwUserID;
  uint8_t cbReserved;
  char szNickName[128];
  uint8_t cbUnused133;
  int16_t nValue134;
  int32_t lValue136;
  uint8_t cbUnused140[36];
};
DDZ_WIRE_RECORD(CMD_GP_ModifyIndividual, 176);
DDZ_WIRE_FIELD(CMD_GP_ModifyIndividual, cbReserved, 4);
DDZ_WIRE_FIELD(CMD_GP_ModifyIndividual, szNickName, 5);
DDZ_WIRE_FIELD(CMD_GP_ModifyIndividual, nValue134, 134);
DDZ_WIRE_FIELD(CMD_GP_ModifyIndividual, lValue136, 136);

// 21/108, 4 bytes: not read (logged).
struct CMD_GP_FaceChangeResult {
  uint8_t cbData[4];
};
DDZ_WIRE_RECORD(CMD_GP_FaceChangeResult, 4);

namespace net_recv {
// 21/109, 16 bytes per record: not read (logged).
struct _SFaceInfo {
  uint8_t cbData[16];
};
DDZ_WIRE_RECORD(_SFaceInfo, 16);
}  // namespace net_recv

// 21/110, 24 bytes.
//   0  u32 dwBankGold
//   4  u32 dwValue4, 8 dwValue8, 12 dwValue12   kept
//   16 u32 dwGold
//   20 u32 dwValue20                            kept
struct CMD_GP_UserInfo {
  uint32_t dwBankGold;
  uint32_t dwValue4;
  uint32_t dwValue8;
  uint32_t dwValue12;
  uint32_t dwGold;
  uint32_t dwValue20;
};
DDZ_WIRE_RECORD(CMD_GP_UserInfo, 24);
DDZ_WIRE_FIELD(CMD_GP_UserInfo, dwGold, 16);
DDZ_WIRE_FIELD(CMD_GP_UserInfo, dwValue20, 20);

// 21/113, 200 bytes: personal details kept for the player-info scene.
//   0   char[32] szText0
//   32  u8[4]    cbInfo32
//   36  i16      nValue36
//   38  u8       cbValue38
//   39  u8       cbValue39
//   40  char[64] szText40
//   104 char[32] szText104
//   136 char[64] szText136
struct CMD_GP_GetGamResult {
  char szText0[32];
  uint8_t cbInfo32[4];
  int16_t nValue36;
  uint8_t cbValue38;
  uint8_t cbValue39;
  char szText40[64];
  char szText104[32];
  char szText136[64];
};
DDZ_WIRE_RECORD(CMD_GP_GetGamResult, 200);
DDZ_WIRE_FIELD(CMD_GP_GetGamResult, cbInfo32, 32);
DDZ_WIRE_FIELD(CMD_GP_GetGamResult, nValue36, 36);
DDZ_WIRE_FIELD(CMD_GP_GetGamResult, cbValue38, 38);
DDZ_WIRE_FIELD(CMD_GP_GetGamResult, cbValue39, 39);
DDZ_WIRE_FIELD(CMD_GP_GetGamResult, szText40, 40);
DDZ_WIRE_FIELD(CMD_GP_GetGamResult, szText104, 104);
DDZ_WIRE_FIELD(CMD_GP_GetGamResult, szText136, 136);

// 21/115, 129 bytes: not read; its arrival means the details were saved.
struct CMD_GP_UpdateGamResult {
  uint8_t cbData[129];
};
DDZ_WIRE_RECORD(CMD_GP_UpdateGamResult, 129);

// 21/201, 492 bytes: not read.
struct CMD_GP_RankResult {
  uint8_t cbData[492];
};
DDZ_WIRE_RECORD(CMD_GP_RankResult, 492);

// 21/202 and 14/108, 4 bytes.
//   0  i32 lResult
struct CMD_GP_OperateResult {
  int32_t lResult;
};
DDZ_WIRE_RECORD(CMD_GP_OperateResult, 4);

// 21/203, client to server, 4 bytes.
//   0  u32 dwUserID
struct CMD_GP_TaskCount {
  uint32_t dwUserID;
};
DDZ_WIRE_RECORD(CMD_GP_TaskCount, 4);

// 21/204, 8 bytes: the two task counts of the player-info scene.
//   0  i32 lCount0
//   4  i32 lCount1
struct CMD_GP_TaskCountResult {
  int32_t lCount0;
  int32_t lCount1;
};
DDZ_WIRE_RECORD(CMD_GP_TaskCountResult, 8);

// ---- Main 22: password and bank ---------------------------------------------------------

// 22/100, client to server, 104 bytes.
//   0   u32      dwUserID
//   4   char[33] szPassWord       the digest the session holds
//   37  char[33] szSecondPass     digest of the operation's second argument
//   70  char[33] szFirstPass      digest of the first argument (as given in the
//                                 first-change variant)
//   103 -  1
struct CMD_GP_ChangePassWord {
  uint32_t dwUserID;
  char szPassWord[33];
  char szSecondPass[33];
  char szFirstPass[33];
  uint8_t cbUnused;
};
DDZ_WIRE_RECORD(CMD_GP_ChangePassWord, 104);
DDZ_WIRE_FIELD(CMD_GP_ChangePassWord, szPassWord, 4);
DDZ_WIRE_FIELD(CMD_GP_ChangePassWord, szSecondPass, 37);
DDZ_WIRE_FIELD(CMD_GP_ChangePassWord, szFirstPass, 70);

// 22/102 (deposit gold) and 22/104 (deposit coupons), client to server, 44 bytes.
//   0  u32      dwUserID
//   4  u32      dwAmount
//   8  char[33] szPassWord   digest
//   41 -  3
struct CMD_GP_BankStorage {
  uint32_t dwUserID;
  uint32_t dwAmount;
  char szPassWord[33];
  uint8_t cbUnused[3];
};
DDZ_WIRE_RECORD(CMD_GP_BankStorage, 44);
DDZ_WIRE_FIELD(CMD_GP_BankStorage, dwAmount, 4);
DDZ_WIRE_FIELD(CMD_GP_BankStorage, szPassWord, 8);

// 22/112..115, 12 bytes: a bank result.
//   0  u8  cbResult   result code shown through the language table
//   1  -  3
//   4  u32 dwValue4   the new amount on hand (read by the session when the code is 0)
//   8  u32 dwValue8   the new banked amount (likewise)
struct CMD_GR_BankStorageRes {
  uint8_t cbResult;
  uint8_t cbUnused[3];
  uint32_t dwValue4;
  uint32_t dwValue8;
};
DDZ_WIRE_RECORD(CMD_GR_BankStorageRes, 12);
DDZ_WIRE_FIELD(CMD_GR_BankStorageRes, dwValue4, 4);
DDZ_WIRE_FIELD(CMD_GR_BankStorageRes, dwValue8, 8);

// ---- Main 14: tasks ---------------------------------------------------------------------

// 14/8, client to server, 4 bytes: claim a task's reward.
//   0  i32 lTaskID
struct CMD_GP_RewordTask {
  int32_t lTaskID;
};
DDZ_WIRE_RECORD(CMD_GP_RewordTask, 4);

// 14/14, client to server, 8 bytes.
//   0  i32 lTaskID
//   4  u8  cbFlag   1
//   5  -  3
struct CMD_GP_nTaskRef {
  int32_t lTaskID;
  uint8_t cbFlag;
  uint8_t cbUnused[3];
};
DDZ_WIRE_RECORD(CMD_GP_nTaskRef, 8);
DDZ_WIRE_FIELD(CMD_GP_nTaskRef, cbFlag, 4);

// 14/29, client to server, 1 byte: 1 asks for the new-style task list.
struct CMD_GP_nTaskList {
  uint8_t cbFlag;
};
DDZ_WIRE_RECORD(CMD_GP_nTaskList, 1);

// 14/100, client to server, 1 byte: the task group asked for.
struct CMD_GP_TaskList {
  uint8_t cbTaskGroup;
};
DDZ_WIRE_RECORD(CMD_GP_TaskList, 1);

// 14/109, client to server, 8 bytes: a completed share.
//   0  u8  cbFlag   1
//   1  -  3
//   4  i32 lValue   1
struct CMD_GP_ClientTask {
  uint8_t cbFlag;
  uint8_t cbUnused[3];
  int32_t lValue;
};
DDZ_WIRE_RECORD(CMD_GP_ClientTask, 8);
DDZ_WIRE_FIELD(CMD_GP_ClientTask, lValue, 4);

// 14/103, 2 bytes: not read; the table task of the deal is fulfilled.
struct CMD_GR_MissionFinish {
  uint8_t cbData[2];
};
DDZ_WIRE_RECORD(CMD_GR_MissionFinish, 2);

// 14/113, 4 bytes.
//   0  i32 lResult
struct CMD_GP_ReliefResult {
  int32_t lResult;
};
DDZ_WIRE_RECORD(CMD_GP_ReliefResult, 4);

// 14/114 head (8 bytes); the JSON text of one task (at most 256 bytes) follows.
//   0  i32 lResult   0 = done, otherwise an error code
//   4  i32 lTaskID
struct CMD_GP_TaskRefRet {
  int32_t lResult;
  int32_t lTaskID;
};
DDZ_WIRE_RECORD(CMD_GP_TaskRefRet, 8);

// 14/200: 0 u32 count, then count of these (at most 256).
//   0  u32[5] dwValue
struct tagTaskListItem {
  uint32_t dwValue[5];
};
DDZ_WIRE_RECORD(tagTaskListItem, 20);

// 14/201, at most 1028 bytes (a shorter body is zero-filled).
//   0  i32      lValue
//   4  u8[1024] cbTaskState
struct CMD_GP_UserTaskRet {
  int32_t lValue;
  uint8_t cbTaskState[1024];
};
DDZ_WIRE_RECORD(CMD_GP_UserTaskRet, 1028);
DDZ_WIRE_FIELD(CMD_GP_UserTaskRet, cbTaskState, 4);

// 14/129, 46/200, 46/201 head (2 bytes): the length of the data that follows.
//   0  u16 wLength
struct CMD_GP_LengthHead {
  uint16_t wLength;
};
DDZ_WIRE_RECORD(CMD_GP_LengthHead, 2);

// 14/200 head (4 bytes): the number of tagTaskListItem records that follow.
//   0  u32 dwCount   at most 256
struct CMD_GP_TaskListHead {
  uint32_t dwCount;
};
DDZ_WIRE_RECORD(CMD_GP_TaskListHead, 4);

// 14/204, 24 bytes per record (at most 32): not read.
struct tagGameInfo {
  uint8_t cbData[24];
};
DDZ_WIRE_RECORD(tagGameInfo, 24);

// ---- Main 46: activities ----------------------------------------------------------------

// 46/202, 1 byte: accepted, not read.
struct CMD_GP_LotteryRet {
  uint8_t cbResult;
};
DDZ_WIRE_RECORD(CMD_GP_LotteryRet, 1);
