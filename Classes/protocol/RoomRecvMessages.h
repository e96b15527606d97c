// Hand-written receive classes of the room servers (mains 7, 8, 12, 23, 43, 201, 203):
// bodies with a text or data part, and lists kept under a named class.
//
// Threads: created and unpacked on the network thread, read on the main thread.
#pragma once

#include "protocol/CSingleListTypeNetRecvMessage.h"
#include "protocol/RecvBodyKinds.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RoomRecords.h"

namespace net_recv {

// 7/101: error code, then the error text (whole body at most 132 bytes).
class CGrLogonError : public CHeadAndTextRecvMessage<CMD_GR_LogonError, 7, 101, 128> {
 public:
  CNetMsg* Create() override { return new CGrLogonError(); }
};

// 8/100: the fixed part (120 bytes), then extension items filling the texts below.
class CGrUserCome : public CNetMsg {
 public:
  static constexpr unsigned int kFixedSize = sizeof(CMD_GR_UserCome);
  enum : uint16_t {
    kItemAccounts = 3,
    kItemText9 = 9,
    kItemText301 = 301,
    kItemNickName = 305,
  };

  CGrUserCome();
  unsigned int Unpack(unsigned char* src) override;
  CNetMsg* Create() override { return new CGrUserCome(); }
  void ShowData() override;

  CMD_GR_UserCome body;
  char szAccounts[32] = {};
  char szText9[32] = {};
  char szNickName[32] = {};
  char szText301[32] = {};
};

// 8/103: reason code, then the reason text (whole body at most 256 bytes).
class CGrUserSitFailed : public CHeadAndTextRecvMessage<CMD_GR_SitFailed, 8, 103, 254> {
 public:
  CNetMsg* Create() override { return new CGrUserSitFailed(); }
};

// 8/200 and 8/201: packed 14-byte head with the text length, then the text (at most 128).
class CGrUserChat : public CCountedTextRecvMessage<CMD_GR_UserChatHead, 0, 8, 200, 128> {
 public:
  CNetMsg* Create() override { return new CGrUserChat(); }
};
class CGrUserWisper : public CCountedTextRecvMessage<CMD_GR_UserChatHead, 0, 8, 201, 128> {
 public:
  CNetMsg* Create() override { return new CGrUserWisper(); }
};

// 12/100: 6-byte head with type and text length, then the text (at most 1024).
class CGrMessage : public CCountedTextRecvMessage<CMD_GR_MessageHead, 4, 12, 100, 1024> {
 public:
  CNetMsg* Create() override { return new CGrMessage(); }
};

// 23/200: 16-byte head with the text length, then the text (at most 128).
class CGfUserChatRecv : public CCountedTextRecvMessage<CMD_GF_UserChatHead, 0, 23, 200, 128> {
 public:
  CNetMsg* Create() override { return new CGfUserChatRecv(); }
};

// 23/300: the 14-byte head of CMD_GF_Message, then n + 2 text bytes; kept as the whole
// record the system-message queue takes.
class CGfMessage : public CNetMsg {
 public:
  CGfMessage();
  unsigned int Unpack(unsigned char* src) override;
  CNetMsg* Create() override { return new CGfMessage(); }
  void ShowData() override;

  CMD_GF_Message body;  // szContent always terminated
};

// 43/103: one match record, copied whole (at most 2384 bytes).
class CGpMatchRoomInfo : public CWholeBodyRecvMessage<CMD_GP_MatchRoomInfo, 43, 103> {
 public:
  CNetMsg* Create() override { return new CGpMatchRoomInfo(); }
};

// 43/118: the stage table, copied whole (at most 4972 bytes).
class CMatchProcessArr : public CWholeBodyRecvMessage<tagMatchProcessArr, 43, 118> {
 public:
  static constexpr unsigned int kMaxStages = 36;
  CNetMsg* Create() override { return new CMatchProcessArr(); }
  // The stage count, bounded by the table's room and by the bytes received.
  unsigned int StageCount() const;
};

// 201/109: (task id, state) pairs, at most 1024 kept.
class CServerTaskTips : public CSingleListTypeNetRecvMessage<tagTaskTips, 201, 109, 1024> {
 public:
  CNetMsg* Create() override { return new CServerTaskTips(); }
};

// 203/102: u16 count n, then n (prop id, time or amount) pairs, at most 512 kept.
class CGpPropRes
    : public CCountedListRecvMessage<CMD_GF_PropResHead, tagPropResItem, 0, 2, 203, 102, 512> {
 public:
  CNetMsg* Create() override { return new CGpPropRes(); }
};

// 203/553: records of 88 bytes, at most 128 kept (the packet buffer bounds them first).
class CGfPropAttribute
    : public CSingleListTypeNetRecvMessage<tagPropertyAttribute, 203, 553, 128> {
 public:
  CNetMsg* Create() override { return new CGfPropAttribute(); }
};

}  // namespace net_recv
