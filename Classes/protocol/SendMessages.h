// Hand-written send classes: bodies whose length depends on their content, or records
// sent under a named class. Each Pack writes exactly the bytes the server expects.
//
// Threads: see CNetworkSendMessage.
#pragma once

#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RoomRecords.h"
#include "protocol/records/WildcardRecords.h"

namespace net_send {

// 18/12, 264 bytes: logon with account and password.
class CGpLogonAccount_3 : public CSingleTypeNetOutMessage<CMD_GP_LogonAccounts, 18, 12> {
 public:
  CNetMsg* Create() override { return new CGpLogonAccount_3(*this); }
};

// 18/13: the 816-byte record and one extension item (type 1000) with the client serial,
// 836 bytes in all.
class CGpRegisterAccounts : public CNetworkSendMessage {
 public:
  static constexpr uint16_t kItemClientSerial = 1000;
  static constexpr unsigned int kBodySize =
      sizeof(CMD_GP_RegisterAccounts) + 4 + sizeof(tagClientSerial);

  CGpRegisterAccounts();
  unsigned int Pack(unsigned char* dst) override;
  CNetMsg* Create() override { return new CGpRegisterAccounts(*this); }

  CMD_GP_RegisterAccounts body;
  tagClientSerial serial;
};

// 7/11, 44 bytes: room logon by user id.
class CGrLogonUserID_2 : public CSingleTypeNetOutMessage<CMD_GR_LogonByUserID, 7, 11> {
 public:
  CNetMsg* Create() override { return new CGrLogonUserID_2(*this); }
};

// 8/1, 5 + n bytes: n is the table password's length with its zero (an empty password
// sends one zero byte, 6 bytes in all).
class CGrUserSitReq : public CNetworkSendMessage {
 public:
  CGrUserSitReq();
  unsigned int Pack(unsigned char* dst) override;
  CNetMsg* Create() override { return new CGrUserSitReq(*this); }

  CMD_GR_UserSitReq body;  // cbPassLen is set by Pack from szTablePass
};

// 23/200, 16 + n bytes: n is the text's length without a terminator, at most 128.
class CGfUserChat : public CNetworkSendMessage {
 public:
  static constexpr unsigned int kMaxText = 128;

  CGfUserChat();
  unsigned int Pack(unsigned char* dst) override;
  CNetMsg* Create() override { return new CGfUserChat(*this); }

  CMD_GF_UserChatHead head;  // wChatLength is set by Pack from szText
  char szText[kMaxText + 1] = {};
};

// 203/504, 8 + dataLength bytes: a prop use with its data (at most 256 bytes).
class CGfUserProp : public CNetworkSendMessage {
 public:
  CGfUserProp();
  unsigned int Pack(unsigned char* dst) override;
  CNetMsg* Create() override { return new CGfUserProp(*this); }

  CMD_GF_UserProp body;
  unsigned int dataLength = sizeof(CMD_GF_UserProp::szData);
};

// 203/506, 16 bytes: buy a prop.
class CGpBuyProp : public CSingleTypeNetOutMessage<CMD_GF_BuyProp, 203, 506> {
 public:
  CNetMsg* Create() override { return new CGpBuyProp(*this); }
};

// 17/2, 1 + n bytes: the played cards (n at most 20).
class CGameCOutCard : public CNetworkSendMessage {
 public:
  CGameCOutCard();
  unsigned int Pack(unsigned char* dst) override;
  CNetMsg* Create() override { return new CGameCOutCard(*this); }

  CMD_C_OutCard body;
};

// 17/202, always 41 bytes: the played cards with the chosen reading of the wildcards.
class lz_CGameCOutCard : public CSingleTypeNetOutMessage<CMD_LZ_C_OutCard, 17, 202> {
 public:
  CNetMsg* Create() override { return new lz_CGameCOutCard(*this); }
};

// 43/400, 4 bytes, both directions: the match fee notice.
class CGrMatchFee : public CSingleTypeNetOutMessage<CMD_GR_MatchFee, 43, 400> {
 public:
  CNetMsg* Create() override { return new CGrMatchFee(*this); }
};

}  // namespace net_send
