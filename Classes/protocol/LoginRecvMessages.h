// Hand-written receive classes of the login server (mains 14, 18, 19, 46): bodies with a
// text or data part, or lists whose records are kept under a named class.
//
// Threads: created and unpacked on the network thread, read on the main thread.
#pragma once

#include "protocol/CSingleListTypeNetRecvMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/RecvBodyKinds.h"
#include "protocol/records/LoginRecords.h"

namespace net_recv {

// 18/100: the fixed part (136 bytes), then extension items filling the texts below.
class CGpLogonSuccess : public CNetMsg {
 public:
  static constexpr unsigned int kFixedSize = sizeof(CMD_GP_LogonSuccess);
  // Extension item types.
  enum : uint16_t {
    kItemAccounts = 3,
    kItemPassWord = 4,
    kItemText9 = 9,
    kItemText301 = 301,
    kItemNickName = 305,
    kItemText1001 = 1001,
  };

  CGpLogonSuccess();
  unsigned int Unpack(unsigned char* src) override;
  CNetMsg* Create() override { return new CGpLogonSuccess(); }
  void ShowData() override;

  CMD_GP_LogonSuccess body;
  char szPassWord[33] = {};  // digest
  char szAccounts[64] = {};
  char szText9[32] = {};
  char szNickName[32] = {};
  char szText301[32] = {};
  char szText1001[64] = {};
};

// 18/101: error code, then the error text (at most 128 bytes).
class CGpLogonError : public CHeadAndTextRecvMessage<CMD_GP_LogonError, 18, 101, 128> {
 public:
  CNetMsg* Create() override { return new CGpLogonError(); }
};

// 18/105: the whole body is a broadcast text (at most 256 bytes).
class CGpLogonBoardCast : public CNetMsg {
 public:
  static constexpr unsigned int kCapacity = 256;
  CGpLogonBoardCast() { InitBaseInfo(105, 18); }
  unsigned int Unpack(unsigned char* src) override;
  CNetMsg* Create() override { return new CGpLogonBoardCast(); }

  char szText[kCapacity + 1] = {};
  unsigned int textLength = 0;
};

// 19/100: game types, 36 bytes each.
class CGpListType : public CSingleListTypeNetRecvMessage<tagGameType, 19, 100> {
 public:
  CNetMsg* Create() override { return new CGpListType(); }
};

// 19/105: one byte, not read.
class CGpListConfig : public CSingleTypeNetRecvMessage<CMD_GP_ListConfig, 19, 105> {
 public:
  CNetMsg* Create() override { return new CGpListConfig(); }
};

// 14/114: result and task id, then the JSON text of one task (at most 256 bytes).
class CGpTaskRefRet : public CHeadAndTextRecvMessage<CMD_GP_TaskRefRet, 14, 114, 256> {
 public:
  CNetMsg* Create() override { return new CGpTaskRefRet(); }
};

// 14/129: u16 length n, then n bytes of JSON (at most 5120 kept).
class CGpReqTaskListRet : public CCountedTextRecvMessage<CMD_GP_LengthHead, 0, 14, 129, 5120> {
 public:
  CNetMsg* Create() override { return new CGpReqTaskListRet(); }
};

// 14/200: u32 count, then count records of 20 bytes (at most 256 kept).
class CGpTaskListRet
    : public CCountedListRecvMessage<CMD_GP_TaskListHead, tagTaskListItem, 0, 4, 14, 200, 256> {
 public:
  CNetMsg* Create() override { return new CGpTaskListRet(); }
};

// 14/201: i32 value and up to 1024 bytes of task state.
class CGpUserTaskRet : public CWholeBodyRecvMessage<CMD_GP_UserTaskRet, 14, 201> {
 public:
  CNetMsg* Create() override { return new CGpUserTaskRet(); }
};

// 14/204: records of 24 bytes (at most 32 kept), not read.
class CGpGameInfoRet : public CSingleListTypeNetRecvMessage<tagGameInfo, 14, 204, 32> {
 public:
  CNetMsg* Create() override { return new CGpGameInfoRet(); }
};

// 46/200 and 46/201: u16 length n, then n bytes of data (at most 4096 kept).
class CGPActivityListRet
    : public CCountedTextRecvMessage<CMD_GP_LengthHead, 0, 46, 200, 4096> {
 public:
  CNetMsg* Create() override { return new CGPActivityListRet(); }
};
class CGPAwardListRet : public CCountedTextRecvMessage<CMD_GP_LengthHead, 0, 46, 201, 4096> {
 public:
  CNetMsg* Create() override { return new CGPAwardListRet(); }
};

}  // namespace net_recv
