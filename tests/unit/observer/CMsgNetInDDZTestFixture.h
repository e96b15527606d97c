// Fixture of the game-message handler tests: a fresh store and hub, the table model with a
// current room and the local player on a chair, and a recorder of what the handler posts
// and sends. Messages travel as wire bytes: built and packed with the protocol classes,
// unpacked through the registered prototype of their command pair, then delivered as
// EN_NOTIFY_IN_NET_MSG.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "../base/TempFolder.h"
#include "../protocol/ProtocolTestUtil.h"
#include "base/CMessageCenter.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "database/CCardRecordData.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/TableConsistency.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "observer/CMsgNetInDDZ.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/NetworkRecvCatalog.h"

namespace ddztest {

using prototest::Bytes;

struct Sent {
  uint16_t main;
  uint16_t sub;
  Bytes body;
};

// Every notification the handler posts, with the table as it stood at that moment.
struct Posted {
  EN_NOTIFY_ID id;
  unsigned int value;
  CGameTable table;
};

class Recorder : public CNotifyMonitor {
 public:
  void Listen(EN_NOTIFY_ID id) { CMessageCenter::getInstance()->AddListenner(id, this); }
  void Notify(CNotification* n) override {
    if (n->id == EN_NOTIFY_OUT_NET_MSG) {
      // Packed at once: the network proxy, registered after this recorder, takes it over.
      auto* msg = static_cast<CNetMsg*>(n->data);
      unsigned char buf[CNetMsg::kPacketBufferSize];
      const unsigned int len = msg->PackMsgInto(buf, sizeof(buf));
      Sent s{msg->wMainCmdID, msg->wSubCmdID, {}};
      if (len >= CNetMsg::kHeadSize) s.body.assign(buf + CNetMsg::kHeadSize, buf + len);
      sent.push_back(s);
      return;
    }
    posted.push_back({n->id, n->size, CLandlordGame::Game()->GetGameTable()});
  }
  std::vector<EN_NOTIFY_ID> Ids() const {
    std::vector<EN_NOTIFY_ID> ids;
    for (const Posted& p : posted) ids.push_back(p.id);
    return ids;
  }
  void Clear() {
    sent.clear();
    posted.clear();
  }

  std::vector<Sent> sent;
  std::vector<Posted> posted;
};

class GameMessageFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kOwnUser = 5001;
  static constexpr uint16_t kTable = 7;

  void SetUp() override {
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(folder_.path()));
    engine::KeyValueStore::resetForTests();
    engine::Director::resetForTests();
    CMessageCenter::getInstance()->ResetForTests();
    recorder_.Listen(EN_NOTIFY_OUT_NET_MSG);
    for (EN_NOTIFY_ID id : kPostedIds) recorder_.Listen(id);
    CNetProxy::ResetForTests();
    CAppStatus::ResetForTests();
    CGamePlayer::ResetForTests();
    CLandlordGame::ResetForTests();
    CCardRecordData::getInstance()->ResetForTests();
    CMsgNetInDDZ::ResetForTests();
    CMsgNetInDDZ::StartReceive();
    protocol::ForEachRecvPrototype(
        [this](CNetMsg* m) { prototypes_[NetMsgKey(m->wMainCmdID, m->wSubCmdID)].reset(m); });
  }

  void TearDown() override {
    CMsgNetInDDZ::ResetForTests();
    CMessageCenter::getInstance()->ResetForTests();
    CNetProxy::ResetForTests();
    CLandlordGame::ResetForTests();
    CCardRecordData::getInstance()->ResetForTests();
    engine::KeyValueStore::resetForTests();
    engine::Director::resetForTests();
    engine::FileUtils::resetForTests();
  }

  // A current room of the kind and the local player seated on `ownChair`, with two other
  // players at the table.
  void EnterRoom(uint16_t kind, uint16_t ownChair) {
    CLandlordGame* game = Game();
    tagGameServer room{};
    room.wKindID = kind;
    room.wServerID = 31;
    game->AppendGameServer(room);
    game->m_wCurServerID = 31;
    CGamePlayer::getInstance()->m_dwUserID = kOwnUser;
    for (uint16_t c = 0; c < 3; ++c) {
      tagUserData user;
      user.dwUserID = c == ownChair ? kOwnUser : kOwnUser + 10 + c;
      user.wTableID = kTable;
      user.wChairID = c;
      user.cbUserStatus = US_PLAYING;
      game->UserComing(user);
    }
    recorder_.Clear();
  }

  CLandlordGame* Game() { return CLandlordGame::Game(); }
  CGameTable& Table() { return Game()->GetGameTable(); }

  // Unpacks the packet through the prototype of its pair and delivers the message.
  // False when the prototype refuses the bytes (the receive path would drop them).
  bool DeliverPacket(const Bytes& packet) {
    const uint16_t main = static_cast<uint16_t>(packet[4] | packet[5] << 8);
    const uint16_t sub = static_cast<uint16_t>(packet[6] | packet[7] << 8);
    auto it = prototypes_.find(NetMsgKey(main, sub));
    if (it == prototypes_.end()) return false;
    std::unique_ptr<CNetMsg> msg(it->second->Create());
    Bytes exact(packet);
    const unsigned int len = static_cast<unsigned int>(exact.size());
    if (msg == nullptr || msg->UnpackMsg(exact.data(), len) != len) return false;
    CMessageCenter::getInstance()->Notify(
        CNotification::Create(EN_NOTIFY_IN_NET_MSG, msg.get(), false, 0));
    return true;
  }

  // A fixed record, packed by its receive class.
  template <unsigned short kMain, unsigned short kSub, typename T>
  bool Deliver(const T& record) {
    net_recv::CSingleTypeNetRecvMessage<T, kMain, kSub> out;
    out.body = record;
    unsigned char buf[CNetMsg::kPacketBufferSize];
    const unsigned int len = out.PackMsgInto(buf, sizeof(buf));
    if (len != CNetMsg::kHeadSize + sizeof(T)) return false;
    return DeliverPacket(Bytes(buf, buf + len));
  }

  // A variable body: the first `length` bytes of the record's image.
  template <typename T>
  bool DeliverImage(uint16_t main, uint16_t sub, const T& record, size_t length) {
    Bytes body(reinterpret_cast<const unsigned char*>(&record),
               reinterpret_cast<const unsigned char*>(&record) + length);
    return DeliverPacket(prototest::Packet(main, sub, body));
  }

  void ExpectConsistent() {
    TableCheckResult r = CheckTableConsistency(Table(), Game()->m_bGameStatus);
    EXPECT_TRUE(r.ok) << r.problem;
  }

  TempFolder folder_;
  Recorder recorder_;
  std::map<int, std::unique_ptr<CNetMsg>> prototypes_;

  static constexpr EN_NOTIFY_ID kPostedIds[] = {
      EN_NOTIFY_SEND_CARD,          EN_NOTIFY_LAND_SCORE,   EN_NOTIFY_GRAB_LANDLORD,
      EN_NOTIFY_BRIGHT_START,       EN_NOTIFY_GAME_START,   EN_NOTIFY_OUT_CARD,
      EN_NOTIFY_PASS_CARD,          EN_NOTIFY_GAME_END,     EN_NOTIFY_USER_RETURN,
      EN_NOTIFY_USER_TRUSTEE,       EN_NOTIFY_USER_OFFLINE, EN_NOTIFY_RANDOM_TASK,
      EN_NOTIFY_RANDOM_TASK_FINISH, EN_NOTIFY_CELL_SCORE,   EN_NOTIFY_DEBUG_POKER,
      EN_NOTIFY_CARD_RIVER};
};

// The deck split into three 17-card hands and three bottom cards, in deck order.
inline std::vector<uint8_t> DeckSlice(int from, int count) {
  return std::vector<uint8_t>(CGameLogic::m_cbCardData + from,
                              CGameLogic::m_cbCardData + from + count);
}

}  // namespace ddztest
