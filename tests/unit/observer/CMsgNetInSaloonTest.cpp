// The login-server handler fed with wire bytes: each message is built with the protocol
// classes (or laid out from its wire record), packed, unpacked through the prototype the
// catalog registered for its command pair, and posted as EN_NOTIFY_IN_NET_MSG.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../database/CGamePlayerFixture.h"
#include "base/Utils.h"
#include "database/CGameConfigFlags.h"
#include "database/CLandlordGame.h"
#include "database/CSystemMsgManager.h"
#include "database/CTaskData.h"
#include "engine/core/Log.h"
#include "observer/CMsgNetInSaloon.h"
#include "protocol/CPureNetRecvMessage.h"
#include "protocol/CSingleListTypeNetRecvMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/LoginRecvMessages.h"
#include "protocol/WireBody.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/MatchRecords.h"

namespace sessiontest {
namespace {

using net_recv::CSingleListTypeNetRecvMessage;
using net_recv::CSingleTypeNetRecvMessage;

// A whole packet: the 8-byte head and the body.
Bytes Packet(uint16_t main, uint16_t sub, const Bytes& body) {
  // Bytes 0 and 1 hold the whole size, 4 and 5 the main command, 6 and 7 the sub command; 2 and 3
  // stay zero. With 18/102 and no body that is 08 00 00 00 12 00 66 00 on a little-endian host.
  // The size field has 16 bits, so head and body together must stay below 65536.
  Bytes p(CNetMsg::kHeadSize + body.size(), 0);
  const auto size = static_cast<uint16_t>(p.size());
  std::memcpy(p.data(), &size, 2);
  std::memcpy(p.data() + 4, &main, 2);
  std::memcpy(p.data() + 6, &sub, 2);
  if (!body.empty()) std::memcpy(p.data() + CNetMsg::kHeadSize, body.data(), body.size());
  return p;
}

// The packet a message object packs.
Bytes Packed(CNetMsg& msg) {
  unsigned char buf[CNetMsg::kPacketBufferSize];
  const unsigned int n = msg.PackMsgInto(buf, sizeof(buf));
  return Bytes(buf, buf + n);
}

template <typename T>
Bytes RecordBytes(const T& record) {
  // Copies the record as it lies in memory, padding included, so T has to be trivially copyable
  // and laid out as on the wire.
  const auto* p = reinterpret_cast<const unsigned char*>(&record);
  return Bytes(p, p + sizeof(T));
}

void AppendItem(Bytes& body, uint16_t type, const std::string& text) {
  // Room for four bytes of item head and up to 256 bytes of text; a longer text must not be
  // passed. The text goes in without its terminating zero, as size() doesn't count it.
  unsigned char item[4 + 256];
  const unsigned int n =
      wire::WriteExtensionItem(item, type, text.data(), static_cast<uint16_t>(text.size()));
  body.insert(body.end(), item, item + n);
}

// Keeps the logon error the handler passes on while it is delivered.
class LogonFailedReader : public CNotifyMonitor {
 public:
  LogonFailedReader() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGON_FAILED, this); }
  void Notify(CNotification* n) override {
    // data is an untyped pointer to the CNetMsg base, so it's cast back to that type first; only
    // then can dynamic_cast check that the message is really a CGpLogonError.
    auto* error = dynamic_cast<net_recv::CGpLogonError*>(static_cast<CNetMsg*>(n->data));
    ASSERT_NE(error, nullptr);
    // Copied here because Deliver frees the message once the notification has been handled.
    code = error->head.lErrorCode;
    text = error->szText;
  }
  int code = 0;
  std::string text;
};

class CMsgNetInSaloonTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    CLandlordGame::ResetForTests();
    CSystemMsgManager::ResetForTests();
    CTaskData::getInstance()->ResetForTests();
    CMsgNetInSaloon::ResetForTests();
    // Only these ids are recorded, in the order posted. A test that expects no notice shows it for
    // this list alone.
    for (EN_NOTIFY_ID id :
         {EN_NOTIFY_USER_WEALTH_CHANGED, EN_NOTIFY_LOGON_FAILED, EN_NOTIFY_LOGON_FINISH,
          EN_NOTIFY_LOGON_SUCCESS, EN_NOTIFY_CONNECT_ROOM, EN_NOTIFY_FACE_RESULT,
          EN_NOTIFY_MODIFY_INFO_RESULT, EN_NOTIFY_USER_INFO_RESULT, EN_NOTIFY_MATCH_INFO,
          EN_NOTIFY_WEBVIEW_CLOSED, EN_NOTIFY_MATCH_SIGNUP, EN_NOTIFY_MATCH_LIST,
          EN_NOTIFY_MATCH_COME, EN_NOTIFY_SYSTEM_MESSAGE}) {
      recorder_.Listen(id);
    }
    CMsgNetInSaloon::StartReceive();
  }
  void TearDown() override {
    CMsgNetInSaloon::ResetForTests();
    CLandlordGame::ResetForTests();
    CTaskData::getInstance()->ResetForTests();
    SessionFixture::TearDown();
  }

  // Unpacks the packet through the registered prototype and posts the message.
  void Deliver(const Bytes& packet) {
    // An ASSERT in this helper ends the helper, not the test, so a packet that can't be delivered
    // is reported here and the test runs on with its next check.
    ASSERT_GE(packet.size(), CNetMsg::kHeadSize);
    uint16_t main = 0;
    uint16_t sub = 0;
    std::memcpy(&main, packet.data() + 4, 2);
    std::memcpy(&sub, packet.data() + 6, 2);
    std::unique_ptr<CNetMsg> msg(CNetProxy::getInstance()->CreateNetMsg(NetMsgKey(main, sub)));
    ASSERT_NE(msg, nullptr) << main << "/" << sub;
    Bytes exact(packet);
    ASSERT_EQ(msg->UnpackMsg(exact.data(), static_cast<unsigned int>(exact.size())), exact.size())
        << main << "/" << sub;
    // msg keeps ownership and is destroyed on return, so whoever handles the notification must
    // copy what it wants to keep.
    CMessageCenter::getInstance()->Notify(
        CNotification::Create(EN_NOTIFY_IN_NET_MSG, msg.get(), false, 0));
  }
  template <typename T, uint16_t kMain, uint16_t kSub>
  void DeliverRecord(const T& record) {
    CSingleTypeNetRecvMessage<T, kMain, kSub> msg;
    msg.body = record;
    Deliver(Packed(msg));
  }
  template <typename T, uint16_t kMain, uint16_t kSub>
  void DeliverList(const std::vector<T>& items) {
    CSingleListTypeNetRecvMessage<T, kMain, kSub> msg;
    msg.items = items;
    Deliver(Packed(msg));
  }
  void DeliverPure(uint16_t main, uint16_t sub) { Deliver(Packet(main, sub, {})); }

  // A logon success with the items the login server sends.
  static Bytes LogonSuccessBody(const CMD_GP_LogonSuccess& fixed, const std::string& account) {
    // The fixed record comes first, then the items one after another, each with its type number,
    // so the reader can tell them apart.
    Bytes body = RecordBytes(fixed);
    AppendItem(body, net_recv::CGpLogonSuccess::kItemPassWord, "0123456789abcdef0123456789abcdef");
    AppendItem(body, net_recv::CGpLogonSuccess::kItemAccounts, account);
    AppendItem(body, net_recv::CGpLogonSuccess::kItemNickName, "nick");
    AppendItem(body, net_recv::CGpLogonSuccess::kItemText9, "nine");
    AppendItem(body, net_recv::CGpLogonSuccess::kItemText301, "three01");
    return body;
  }
  void DeliverLogonSuccess(uint32_t gold, uint32_t upperHalf, const std::string& account) {
    CMD_GP_LogonSuccess fixed{};
    fixed.dwUserID = 777;
    // dwGold is the low half of a 64-bit amount and dwWealthFlag its upper half, so the same low
    // half with another upper half is a change of wealth.
    fixed.dwGold = gold;
    fixed.dwWealthFlag = upperHalf;
    Deliver(Packet(18, 100, LogonSuccessBody(fixed, account)));
  }

  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& e : prompt()->Entries()) {
      if (e.kind == CRecordingUserPrompt::Entry::Kind::MessageBox) out.push_back(e.text);
    }
    return out;
  }
  static tagGameType Type(uint16_t id) {
    tagGameType t{};
    t.wTypeID = id;
    return t;
  }
  static tagGameKind Kind(uint16_t id) {
    tagGameKind k{};
    k.wKindID = id;
    return k;
  }
  static tagGameServer Room(uint16_t serverId, uint16_t sortId) {
    tagGameServer r{};
    r.wServerID = serverId;
    r.wSortID = sortId;
    r.wKindID = 203;
    return r;
  }
  CLandlordGame* game() { return CLandlordGame::Game(); }
};

TEST_F(CMsgNetInSaloonTest, LoginConversationInOrder) {
  // A match room left from before, put in to show that the login conversation empties the map.
  CMD_GP_MatchRoomInfo earlierMatch{};
  earlierMatch.dwMatchID = 1;
  game()->StoreMatchRoom(earlierMatch);

  CMD_GP_LogonSuccess fixed{};
  // The dwValue fields carry their own number, so a value copied into the wrong member shows up:
  // dwValue48 must arrive in m_dwProfileB as 48.
  fixed.wFaceID = 12;
  fixed.cbGender = 1;
  fixed.cbMemberOrder = 3;
  fixed.dwUserID = 4242;
  fixed.dwValue8 = 8;
  fixed.dwValue12 = 12;
  fixed.dwValue16 = 16;
  fixed.dwGold = 5000;
  fixed.dwValue32 = 32;
  fixed.dwBankGold = 36;
  fixed.dwValue40 = 40;
  fixed.dwValue44 = 44;
  fixed.dwValue48 = 48;
  fixed.dwValue52 = 52;
  fixed.dwValue56 = 56;
  std::strcpy(fixed.szText64, "text64");
  std::strcpy(fixed.szText96, "text96");
  fixed.dwValue128 = 128;
  fixed.dwValue132 = 132;
  Deliver(Packet(18, 100, LogonSuccessBody(fixed, "User_5A3F")));

  CGamePlayer* p = player();
  EXPECT_EQ(p->m_wFaceID, 12);
  EXPECT_EQ(p->m_cbGender, 1);
  EXPECT_EQ(p->m_cbMemberOrder, 3);
  EXPECT_EQ(p->m_dwUserID, 4242u);
  EXPECT_EQ(p->m_dwProfileWords[0], 8u);
  EXPECT_EQ(p->m_dwProfileWords[1], 12u);
  EXPECT_EQ(p->m_dwProfileWords[2], 16u);
  EXPECT_EQ(p->m_lGold, 5000);
  EXPECT_EQ(p->m_dwProfileA, 32u);
  EXPECT_EQ(p->m_lBankGold, 36);
  EXPECT_EQ(p->m_dwCoupons, 40u);
  EXPECT_EQ(p->m_dwBankCoupons, 44u);
  EXPECT_EQ(p->m_dwProfileB, 48u);
  EXPECT_EQ(p->m_cbProfileByte52, 52);
  EXPECT_EQ(p->m_dwProfileC, 56u);
  EXPECT_STREQ(p->m_szText64, "text64");
  EXPECT_STREQ(p->m_szText96, "text96");
  EXPECT_EQ(p->m_dwProfileD, 128u);
  EXPECT_EQ(p->m_cbProfileByte132, 132);
  EXPECT_STREQ(p->m_szPassword, "0123456789abcdef0123456789abcdef");
  EXPECT_STREQ(p->m_szAccount, "User_5A3F");
  EXPECT_STREQ(p->m_szNickName, "nick");
  EXPECT_STREQ(p->m_szItemText9, "nine");
  EXPECT_STREQ(p->m_szItemText301, "three01");
  // A guest account: both markers and the guest keys remembered.
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyLoginKind), CGamePlayer::kGuestMarker);
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyConfirm), CGamePlayer::kConfirmMarker);
  EXPECT_EQ(loadIntByKey(CGamePlayer::kKeyUserID), 4242);
  EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyGuestAccount), "User_5A3F");
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), CAppStatus::kStagePlaza);
  EXPECT_EQ(CAppStatus::App()->GetPlayer(), p);
  EXPECT_EQ(CAppStatus::App()->GetGame(), game());

  // The lists: types, kinds, stations, rooms (in arrival order), end marker.
  DeliverList<tagGameType, 19, 100>({Type(1), Type(2)});
  DeliverList<tagGameKind, 19, 101>({Kind(203), Kind(2001)});
  DeliverList<tagGameStation, 19, 102>({tagGameStation{}});
  // Server id 9 is sent twice with different sort ids. The rooms are kept in a vector, neither
  // sorted nor merged, so three remain in the order 9, 4, 9.
  DeliverList<tagGameServer, 19, 103>({Room(9, 1), Room(4, 2), Room(9, 1000)});
  {
    engine::LogCapture log;
    DeliverPure(19, 104);
    EXPECT_TRUE(log.contains("game types and room information received over"));
  }
  EXPECT_EQ(game()->m_mapGameType.size(), 2u);
  EXPECT_EQ(game()->m_mapGameKind.size(), 2u);
  ASSERT_EQ(game()->m_vecGameServer.size(), 3u);
  EXPECT_EQ(game()->m_vecGameServer[0].wServerID, 9);
  EXPECT_EQ(game()->m_vecGameServer[1].wServerID, 4);
  EXPECT_EQ(game()->m_vecGameServer[2].wSortID, 1000);

  DeliverPure(18, 102);

  // Wealth changed (5000 is not the 0 held before), finish, success, no rejoin server.
  const std::vector<HubRecorder::Posted>& posted = recorder_.posted();
  ASSERT_EQ(posted.size(), 4u);
  EXPECT_EQ(posted[0].id, EN_NOTIFY_USER_WEALTH_CHANGED);
  EXPECT_EQ(posted[1].id, EN_NOTIFY_LOGON_FINISH);
  EXPECT_EQ(posted[2].id, EN_NOTIFY_LOGON_SUCCESS);
  EXPECT_EQ(posted[3].id, EN_NOTIFY_CONNECT_ROOM);
  EXPECT_EQ(posted[3].value, 0u);
  EXPECT_TRUE(game()->m_mapMatchRoom.empty());
  // The match list is asked for: kind 203 and the host's channel.
  ASSERT_EQ(recorder_.sent().size(), 1u);
  const SentMsg& ask = recorder_.sent()[0];
  EXPECT_EQ(ask.main, 43);
  EXPECT_EQ(ask.sub, 13);
  ASSERT_EQ(ask.body.size(), 8u);
  EXPECT_EQ(ValueAt<int32_t>(ask.body, 0), 203);
  EXPECT_EQ(ValueAt<int32_t>(ask.body, 4), 1007);
  // The web service hears of the completed login.
  const auto& web = CHTTPRequest::getInstance()->GetUnansweredRequests();
  ASSERT_EQ(web.size(), 1u);
  EXPECT_STREQ(web[0].action, "logincompleted");
  EXPECT_EQ(web[0].notifyId, EN_NOTIFY_WEB_LOGIN_COMPLETED);
  // The user id and the 32-character password item from the success message come back here as
  // userID and sessionID.
  EXPECT_STREQ(web[0].parameters,
               "userID=4242&sessionID=0123456789abcdef0123456789abcdef&loginType=2");
}

TEST_F(CMsgNetInSaloonTest, LogonFinishCarriesTheRejoinServer) {
  CMD_GP_LogonServerID rejoin{};
  // With no rejoin server the room notice carries 0, as in the conversation above; here the 321
  // stored by 18/106 must reach it.
  rejoin.wServerID = 321;
  DeliverRecord<CMD_GP_LogonServerID, 18, 106>(rejoin);
  EXPECT_EQ(CAppStatus::App()->GetRejoinServer(), 321);
  DeliverPure(18, 102);
  ASSERT_FALSE(recorder_.posted().empty());
  EXPECT_EQ(recorder_.posted().back().id, EN_NOTIFY_CONNECT_ROOM);
  EXPECT_EQ(recorder_.posted().back().value, 321u);
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), CAppStatus::kStagePlaza);
}

TEST_F(CMsgNetInSaloonTest, LogonSuccessWealthNotificationAndMarkers) {
  struct Case {
    uint32_t low;
    uint32_t upper;
    const char* account;
    bool wealthChanged;
    const char* marker;
  };
  // Gold starts at 0 each time. 0/0 stays 0 and posts nothing; 0/1 is 4294967296, so a notice
  // comes though m_lGold takes the low half and reads 0; 250/0 changes the low half itself. The
  // account decides the marker: Android_86 counts as a guest, the digits don't.
  const Case cases[] = {
      {0, 0, "13800000000", false, CGamePlayer::kOtherMarker},  // unchanged
      {0, 1, "13800000000", true, CGamePlayer::kOtherMarker},   // 2^32: upper half set
      {250, 0, "Android_86", true, CGamePlayer::kGuestMarker},  // low half changed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account + std::string(" ") + std::to_string(c.upper));
    player()->m_lGold = 0;
    // The confirm marker is written for guests only, so one left by an earlier login would spoil
    // the check for an empty value.
    engine::KeyValueStore::getInstance()->removeKey(CGamePlayer::kKeyConfirm);
    recorder_.Clear();
    DeliverLogonSuccess(c.low, c.upper, c.account);
    EXPECT_EQ(!recorder_.posted().empty(), c.wealthChanged);
    EXPECT_EQ(player()->m_lGold, static_cast<int32_t>(c.low));
    EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyLoginKind), c.marker);
    const bool guest = std::string(c.marker) == CGamePlayer::kGuestMarker;
    EXPECT_EQ(loadDataByKey(CGamePlayer::kKeyConfirm), guest ? CGamePlayer::kConfirmMarker : "");
    EXPECT_EQ(loadDataByKey(guest ? CGamePlayer::kKeyGuestAccount : CGamePlayer::kKeyOtherAccount),
              c.account);
  }
}

TEST_F(CMsgNetInSaloonTest, LogonErrorIsPassedOnAndClearsTheStage) {
  CAppStatus::App()->SetLoginStage(CAppStatus::kStagePlaza);
  LogonFailedReader reader;
  std::string gbk = "账号不存在";
  UTF8ToGBK(gbk);
  CMD_GP_LogonError head{7};
  Bytes body = RecordBytes(head);
  // The text follows the record without a length or a closing zero; it ends where the packet ends.
  body.insert(body.end(), gbk.begin(), gbk.end());
  engine::LogCapture log;
  Deliver(Packet(18, 101, body));

  EXPECT_EQ(reader.code, 7);
  EXPECT_EQ(reader.text, gbk);  // the message as received: GBK
  EXPECT_TRUE(log.contains("logon to plaza failt!.\terror: 7(账号不存在)"));
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), CAppStatus::kStageNone);
  ASSERT_EQ(recorder_.ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_LOGON_FAILED});
  EXPECT_TRUE(Shown().empty());

  // A logon error that arrives in a class of its own kind is reported as unknown.
  net_recv::CPureNetRecvMessage<18, 102> foreign;
  foreign.wSubCmdID = 101;
  // The cast to CNetMsg* matters: the pointer is passed untyped and read back as CNetMsg*, so it
  // must be the address of that base.
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(EN_NOTIFY_IN_NET_MSG, static_cast<CNetMsg*>(&foreign), false, 0));
  EXPECT_EQ(Shown(), std::vector<std::string>{CGlobal::getInstance()->GetText("UnknowError")});
  EXPECT_EQ(recorder_.ids().size(), 1u);
}

TEST_F(CMsgNetInSaloonTest, TypesEmptyTheKindsThatCameBefore) {
  DeliverList<tagGameKind, 19, 101>({Kind(203)});
  DeliverList<tagGameType, 19, 100>({Type(1)});
  EXPECT_TRUE(game()->m_mapGameKind.empty());
  DeliverList<tagGameKind, 19, 101>({Kind(203), Kind(2001)});
  // A kind list adds to what is there and doesn't empty it: 203 and 2001, then 2001 again, makes
  // two entries, not one and not three.
  DeliverList<tagGameKind, 19, 101>({Kind(2001)});  // stored again under its id
  EXPECT_EQ(game()->m_mapGameKind.size(), 2u);
  EXPECT_EQ(game()->m_mapGameKind.count(2001), 1u);
  EXPECT_EQ(game()->m_mapGameType.count(1), 1u);
}

TEST_F(CMsgNetInSaloonTest, TheConfiguredRoomAddressStandsForListedRoomsWhileScoresAreHidden) {
  struct Case {
    bool showScore;
    const char* configured;
    const char* expected;
  };
  const Case cases[] = {
      {false, "rooms.example.cn", "rooms.example.cn"},
      {true, "rooms.example.cn", "10.1.2.3"},
      {false, "", "10.1.2.3"},
  };
  CGameConfigFlags* flags = CGameConfigFlags::getInstance();
  for (const Case& c : cases) {
    CLandlordGame::ResetForTests();
    flags->setShowScore(c.showScore);
    flags->setRoomAddress(c.configured);
    tagGameServer room = Room(9, 1);
    std::strcpy(room.szServerAddr, "10.1.2.3");
    DeliverList<tagGameServer, 19, 103>({room});
    ASSERT_EQ(game()->m_vecGameServer.size(), 1u);
    EXPECT_STREQ(game()->m_vecGameServer[0].szServerAddr, c.expected)
        << "scores shown " << c.showScore << ", configured \"" << c.configured << "\"";
  }
  flags->setShowScore(false);
  flags->setRoomAddress("");
}

TEST_F(CMsgNetInSaloonTest, BankResultsShowListedCodesOnly) {
  struct Case {
    uint16_t sub;
    int code;
    const char* shown;  // null: nothing shown, nothing changed
    bool wealth;
  };
  // A code is judged together with its command: 5 is shown for 114 but not for 115. In this table
  // each bank result that is shown also posts the wealth notice, even the refusal 200, while 110
  // posts none.
  const Case cases[] = {
      {110, 2, "新密码格式不正确", false},
      {110, 3, nullptr, false},
      {112, 0, "金币存入成功", true},
      {112, 2, nullptr, false},
      {113, 200, "服务器繁忙，请稍后再试", true},
      {114, 5, "超出奖券存放上限", true},
      {115, 5, nullptr, false},
      {115, 0, "奖券取出成功", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub) + "/" + std::to_string(c.code));
    prompt()->Clear();
    recorder_.Clear();
    CGamePlayer* p = player();
    // Four different small numbers, so that a changed amount, or one put in the wrong member, is
    // seen at once against 400 and 800.
    p->m_dwProfileA = 1;
    p->m_lBankGold = 2;
    p->m_dwCoupons = 3;
    p->m_dwBankCoupons = 4;
    if (c.sub == 110) {
      CSingleTypeNetRecvMessage<uint8_t, 22, 110> msg;
      msg.body = static_cast<uint8_t>(c.code);
      Deliver(Packed(msg));
    } else {
      CMD_GR_BankStorageRes res{};
      res.cbResult = static_cast<uint8_t>(c.code);
      res.dwValue4 = 400;
      res.dwValue8 = 800;
      Bytes body = RecordBytes(res);
      Deliver(Packet(22, c.sub, body));
    }
    EXPECT_EQ(Shown(), c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    EXPECT_EQ(recorder_.ids(), c.wealth ? std::vector<EN_NOTIFY_ID>{EN_NOTIFY_USER_WEALTH_CHANGED}
                                        : std::vector<EN_NOTIFY_ID>{});
    // Only a code 0 moves the amounts: gold results the gold pair, coupon results the other.
    const bool gold = c.code == 0 && (c.sub == 112 || c.sub == 113);
    const bool coupons = c.code == 0 && (c.sub == 114 || c.sub == 115);
    // dwValue4 goes to the first member of the pair and dwValue8 to the banked one: 112 with code
    // 0 gives 400 and 800, and the coupons stay at 3 and 4.
    EXPECT_EQ(p->m_dwProfileA, gold ? 400u : 1u);
    EXPECT_EQ(p->m_lBankGold, gold ? 800 : 2);
    EXPECT_EQ(p->m_dwCoupons, coupons ? 400u : 3u);
    EXPECT_EQ(p->m_dwBankCoupons, coupons ? 800u : 4u);
  }
}

TEST_F(CMsgNetInSaloonTest, UserDataMessages) {
  CGamePlayer* p = player();
  CMD_GP_GameScoreRet score{};
  score.dwGold = 900;
  score.dwCredit = 33;
  DeliverRecord<CMD_GP_GameScoreRet, 21, 101>(score);
  EXPECT_EQ(p->m_lGold, 900);
  EXPECT_EQ(p->m_lCredit, 33);
  // 21/101 changes the gold but posts none of the recorded ids.
  EXPECT_TRUE(recorder_.posted().empty());

  // Six different values in wire order, so each check shows which position feeds which member; the
  // fifth, 15, replaces the 900 just stored as gold.
  CMD_GP_UserInfo info{11, 12, 13, 14, 15, 16};
  DeliverRecord<CMD_GP_UserInfo, 21, 110>(info);
  EXPECT_EQ(p->m_lBankGold, 11);
  EXPECT_EQ(p->m_dwBankCoupons, 12u);
  EXPECT_EQ(p->m_dwCoupons, 13u);
  EXPECT_EQ(p->m_dwProfileB, 14u);
  EXPECT_EQ(p->m_lGold, 15);
  EXPECT_EQ(p->m_dwProfileA, 16u);

  CMD_GP_GetGamResult details{};
  std::strcpy(details.szText0, "real name");
  details.nValue36 = -5;
  std::strcpy(details.szText136, "address");
  DeliverRecord<CMD_GP_GetGamResult, 21, 113>(details);
  // The record is kept byte for byte, so one comparison covers all its fields.
  EXPECT_EQ(std::memcmp(&p->m_GameResult, &details, sizeof(details)), 0);

  // Code 1 shows nothing and 13 shows its error text, so the two messages give a single box.
  DeliverRecord<int32_t, 21, 106>(1);
  DeliverRecord<int32_t, 21, 106>(13);
  EXPECT_EQ(Shown(), std::vector<std::string>{CGlobal::getInstance()->GetError(13)});
  EXPECT_FALSE(Shown()[0].empty());

  DeliverRecord<CMD_GP_UpdateGamResult, 21, 115>(CMD_GP_UpdateGamResult{});
  DeliverRecord<CMD_GP_TaskCountResult, 21, 204>(CMD_GP_TaskCountResult{40, 25});
  EXPECT_EQ(CTaskData::getInstance()->GetGamesPlayed(), 40);
  EXPECT_EQ(CTaskData::getInstance()->GetGamesWon(), 25);

  // recorder_ was never cleared here, so the four posts cover every message of this test.
  const std::vector<HubRecorder::Posted>& posted = recorder_.posted();
  ASSERT_EQ(posted.size(), 4u);
  EXPECT_EQ(posted[0].id, EN_NOTIFY_USER_WEALTH_CHANGED);
  EXPECT_EQ(posted[1].id, EN_NOTIFY_FACE_RESULT);
  EXPECT_EQ(posted[2].id, EN_NOTIFY_MODIFY_INFO_RESULT);
  EXPECT_EQ(posted[3].id, EN_NOTIFY_USER_INFO_RESULT);
  EXPECT_EQ(posted[3].value, 0xFFFFFFFFu);
}

TEST_F(CMsgNetInSaloonTest, FrameMessagesQueuedByTypeCodeOrLength) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  struct Case {
    uint16_t type;
    int32_t code;
    const char* text;
    bool queued;
  };
  // For types 1000 and 2000 the code decides: 1000 takes 20 and not 27, 2000 the reverse, with an
  // empty text both times. Type 5 is judged by the length of its text.
  const Case cases[] = {
      {1000, 20, "", true},  {1000, 27, "", false}, {2000, 27, "", true},
      {2000, 20, "", false}, {5, 0, "hello", true}, {5, 0, "", false},
  };
  // The queue isn't emptied between cases, so the expected size adds up: 1, 1, 2, 2, 3, 3.
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code) + "/" + c.text);
    CMD_GF_Message head{};
    head.wType = c.type;
    head.lCode = c.code;
    // Counts the text alone; for hello it is 5, though two zero bytes follow the text in the body.
    head.wLength = static_cast<uint16_t>(std::strlen(c.text));
    // Only the first kFrameMessageHeadSize bytes of the struct are sent, and the text starts right
    // behind them.
    Bytes body(reinterpret_cast<const unsigned char*>(&head),
               reinterpret_cast<const unsigned char*>(&head) + kFrameMessageHeadSize);
    body.insert(body.end(), c.text, c.text + std::strlen(c.text));
    body.push_back(0);
    body.push_back(0);
    Deliver(Packet(23, 300, body));
    if (c.queued) ++expected;
    EXPECT_EQ(CSystemMsgManager::getInstance()->GetMsgQueueSize(), expected);
  }
}

TEST_F(CMsgNetInSaloonTest, MatchMessages) {
  // A refused sign-up only shows its error.
  DeliverRecord<CMD_GP_MatchSignUpResult, 43, 101>(CMD_GP_MatchSignUpResult{1, 12, 55});
  EXPECT_EQ(Shown(), std::vector<std::string>{CGlobal::getInstance()->GetError(12)});
  EXPECT_TRUE(recorder_.posted().empty());
  EXPECT_TRUE(game()->m_mapMatchSignUp.empty());

  DeliverRecord<CMD_GP_MatchSignUpResult, 43, 101>(CMD_GP_MatchSignUpResult{1, 1, 55});
  EXPECT_TRUE(game()->IsMatchSignedUp(55));
  EXPECT_EQ(recorder_.ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_MATCH_INFO, EN_NOTIFY_WEBVIEW_CLOSED,
                                       EN_NOTIFY_MATCH_SIGNUP}));
  EXPECT_EQ(recorder_.posted()[0].value, 0xFFFFFFFFu);

  recorder_.Clear();
  tagMatchNow now{};
  now.lMatchID = 56;
  now.dwSeconds = 600;
  now.wSignUpCount = 17;
  now.wStartTime[4] = 20;
  // The flag in the match record alone signs the player up for 56; no sign-up result was sent for
  // it.
  now.cbSignedUp = 1;
  DeliverRecord<tagMatchNow, 43, 102>(now);
  ASSERT_EQ(game()->m_mapMatchTime.count(56), 1u);
  EXPECT_EQ(game()->m_mapMatchTime[56].dwSeconds, 600u);
  EXPECT_EQ(game()->m_mapMatchTime[56].wSignUpCount, 17);
  EXPECT_EQ(game()->m_mapMatchTime[56].wStartTime[4], 20);
  EXPECT_TRUE(game()->IsMatchSignedUp(56));

  CMD_GP_MatchUserCountChg change{};
  change.lMatchID = 56;
  change.dwSeconds = 300;
  change.wSignUpCount = 18;
  // Updates the entry of match 56 in place: 600 seconds become 300 and 17 sign-ups become 18.
  DeliverRecord<CMD_GP_MatchUserCountChg, 43, 114>(change);
  EXPECT_EQ(game()->m_mapMatchTime[56].dwSeconds, 300u);
  EXPECT_EQ(game()->m_mapMatchTime[56].wSignUpCount, 18);

  DeliverRecord<CMD_GP_MatchAutoExit, 43, 115>(CMD_GP_MatchAutoExit{55, {}});
  EXPECT_FALSE(game()->IsMatchSignedUp(55));

  // Match rooms: stored for this channel only; both notifications either way.
  CMD_GP_MatchRoomInfo room{};
  room.dwMatchID = 56;
  room.lChannelID = 1007;
  std::strcpy(room.szMatchName, "evening cup");
  Deliver(Packet(43, 103, RecordBytes(room)));
  room.dwMatchID = 57;
  room.lChannelID = 1008;
  Deliver(Packet(43, 103, RecordBytes(room)));
  // Right channel but match id 0, and this one isn't stored either: the map keeps one entry after
  // three messages.
  room.dwMatchID = 0;
  room.lChannelID = 1007;
  Deliver(Packet(43, 103, RecordBytes(room)));
  ASSERT_EQ(game()->m_mapMatchRoom.size(), 1u);
  EXPECT_STREQ(game()->m_mapMatchRoom.begin()->second.szMatchName, "evening cup");

  DeliverRecord<CMD_GP_MatchCome, 43, 111>(CMD_GP_MatchCome{0, 88, 45});
  // Counted since the clear: four from 43/102, 43/114 and 43/115, two for each of the three room
  // messages, stored or not, and one for 43/111, which makes 4 + 6 + 1 = 11.
  EXPECT_EQ(recorder_.ids(), (std::vector<EN_NOTIFY_ID>{
                                 EN_NOTIFY_MATCH_INFO, EN_NOTIFY_MATCH_SIGNUP, EN_NOTIFY_MATCH_INFO,
                                 EN_NOTIFY_MATCH_INFO, EN_NOTIFY_MATCH_INFO, EN_NOTIFY_MATCH_LIST,
                                 EN_NOTIFY_MATCH_INFO, EN_NOTIFY_MATCH_LIST, EN_NOTIFY_MATCH_INFO,
                                 EN_NOTIFY_MATCH_LIST, EN_NOTIFY_MATCH_COME}));
  EXPECT_EQ(recorder_.posted().back().value, 45u);  // seconds until the start
}

TEST_F(CMsgNetInSaloonTest, StartAndStopAreCounted) {
  // SetUp has started the handler once, so this makes two starts. The first stop leaves it
  // running, and gold becomes 900; the second removes it, and the 100 sent afterwards changes
  // nothing.
  CMsgNetInSaloon::StartReceive();  // a second start keeps the one handler
  CMsgNetInSaloon::StopReceive();
  DeliverRecord<CMD_GP_GameScoreRet, 21, 101>(CMD_GP_GameScoreRet{900, {}, 1});
  EXPECT_EQ(player()->m_lGold, 900);
  CMsgNetInSaloon::StopReceive();
  EXPECT_EQ(CMsgNetInSaloon::Instance(), nullptr);
  DeliverRecord<CMD_GP_GameScoreRet, 21, 101>(CMD_GP_GameScoreRet{100, {}, 1});
  EXPECT_EQ(player()->m_lGold, 900);
}

}  // namespace
}  // namespace sessiontest
