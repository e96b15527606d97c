// Fixture of the room-message handler tests: the session fixture (store, configuration,
// device host, prompt, hub recorder), the table model, the props, task and system-message
// holders reset, and the handler started. Messages travel as wire bytes: built and packed,
// unpacked through the registered prototype of their command pair, then delivered as
// EN_NOTIFY_IN_NET_MSG.
#pragma once

#include <map>
#include <memory>

#include "../database/CGamePlayerFixture.h"
#include "../protocol/ProtocolTestUtil.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CRetData.h"
#include "database/CSystemMsgManager.h"
#include "database/CTaskData.h"
#include "observer/CMsgNetInRoom.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/NetworkRecvCatalog.h"

namespace roomtest {

using prototest::Bytes;

// The user-list notifications with a copy of the record they carried.
class UserRecorder : public CNotifyMonitor {
 public:
  // user is a copy taken during the notification and is what tests read for contents. data is kept
  // to compare addresses, since the record it points to may leave the list later.
  struct Entry {
    EN_NOTIFY_ID id;
    tagUserData user;
    const void* data;
    bool owned;
  };
  void Listen(EN_NOTIFY_ID id) { CMessageCenter::getInstance()->AddListenner(id, this); }
  void Notify(CNotification* n) override {
    Entry e{n->id, {}, n->data, n->ownsData};
    // The cast is unchecked, so this recorder may only listen to ids whose data is a tagUserData,
    // such as those in kUserIds.
    if (n->data != nullptr) e.user = *static_cast<const tagUserData*>(n->data);
    entries.push_back(e);
  }
  std::vector<Entry> entries;
};

// Deliver and DeliverBody end in DeliverPacket, which hands the message to the handler through the
// hub; what the handler posts lands in users_ or recorder_, by id.
class RoomFixture : public sessiontest::SessionFixture {
 protected:
  // SetUp gives the player this id, so an arrival or status with 7001 counts as the local player's
  // own.
  static constexpr uint32_t kOwnUser = 7001;
  static constexpr uint16_t kServer = 41;

  // The base fixture is set up first; the holders are reset before StartReceive, so the handler
  // begins on an empty state.
  void SetUp() override {
    SessionFixture::SetUp();
    CLandlordGame::ResetForTests();
    CPropsData::ResetForTests();
    CSystemMsgManager::ResetForTests();
    CTaskData::getInstance()->ResetForTests();
    CRetData::ResetForTests();
    for (EN_NOTIFY_ID id : kUserIds) users_.Listen(id);
    for (EN_NOTIFY_ID id : kOtherIds) recorder_.Listen(id);
    CMsgNetInRoom::ResetForTests();
    CMsgNetInRoom::StartReceive();
    // The callback receives raw pointers and the map takes ownership of each. Should two share a
    // command pair, reset would delete the first and keep the last.
    protocol::ForEachRecvPrototype(
        [this](CNetMsg* m) { prototypes_[NetMsgKey(m->wMainCmdID, m->wSubCmdID)].reset(m); });
    player()->m_dwUserID = kOwnUser;
  }

  // The handler is taken away before the holders it fills are reset.
  void TearDown() override {
    CMsgNetInRoom::ResetForTests();
    CLandlordGame::ResetForTests();
    CTaskData::getInstance()->ResetForTests();
    CRetData::ResetForTests();
    SessionFixture::TearDown();
    CPropsData::ResetForTests();
    CSystemMsgManager::ResetForTests();
  }

  CLandlordGame* Game() { return CLandlordGame::Game(); }

  // A current room with the given number (below 1000 ordinary, else a match room).
  void EnterRoom(uint16_t roomNumber) {
    // Both ids are kServer, which makes the appended room the current one. A second call in the
    // same game would append another room with the same id, so reset the game before changing the
    // number.
    tagGameServer room{};
    room.wSortID = roomNumber;
    room.wKindID = CLandlordGame::kKindClassic;
    room.wServerID = kServer;
    room.dwCellScore = 50;
    Game()->AppendGameServer(room);
    Game()->m_wCurServerID = kServer;
  }

  // The command is read from bytes 4 to 7, low byte first: 8/100 is 08 00 64 00. The packet must
  // hold the 8-byte head. False means that no prototype is registered for the pair or that the
  // packet wasn't taken whole, and then nothing is posted.
  bool DeliverPacket(const Bytes& packet) {
    const uint16_t main = static_cast<uint16_t>(packet[4] | packet[5] << 8);
    const uint16_t sub = static_cast<uint16_t>(packet[6] | packet[7] << 8);
    auto it = prototypes_.find(NetMsgKey(main, sub));
    if (it == prototypes_.end()) return false;
    std::unique_ptr<CNetMsg> msg(it->second->Create());
    Bytes exact(packet);
    const unsigned int len = static_cast<unsigned int>(exact.size());
    if (msg == nullptr || msg->UnpackMsg(exact.data(), len) != len) return false;
    // The hub isn't given ownership: msg is freed on return, so the handler must be done with it
    // when Notify returns.
    CMessageCenter::getInstance()->Notify(
        CNotification::Create(EN_NOTIFY_IN_NET_MSG, msg.get(), false, 0));
    return true;
  }
  bool DeliverBody(uint16_t main, uint16_t sub, const Bytes& body) {
    return DeliverPacket(prototest::Packet(main, sub, body));
  }
  // A fixed record, packed by its receive class.
  template <unsigned short kMain, unsigned short kSub, typename T>
  bool Deliver(const T& record) {
    net_recv::CSingleTypeNetRecvMessage<T, kMain, kSub> out;
    out.body = record;
    unsigned char buf[CNetMsg::kPacketBufferSize];
    const unsigned int len = out.PackMsgInto(buf, sizeof(buf));
    // A packed record has to be the head plus the record and nothing else, 8 + 2 = 10 bytes for a
    // uint16_t.
    if (len != CNetMsg::kHeadSize + sizeof(T)) return false;
    return DeliverPacket(Bytes(buf, buf + len));
  }

  // A user's arrival (8/100): the fixed part and the nickname and account items.
  bool DeliverUserCome(uint32_t userId, uint16_t table, uint16_t chair, uint16_t status,
                       const char* nick = nullptr, const char* account = nullptr) {
    // Null for nick or account leaves that item out of the body. Free users are passed in with
    // table and chair 0xFFFF.
    CMD_GR_UserCome come{};
    come.wFaceID = 3;
    come.dwUserID = userId;
    come.dwUserRight = 0x10;
    come.cbGender = 1;
    come.cbMemberOrder = 2;
    come.wTableID = table;
    come.wChairID = chair;
    come.wUserStatus = status;
    come.dwGold = 12345;
    come.llScore = -77;
    come.dwRecord[0] = 9;   // wins
    come.dwRecord[1] = 4;   // losses
    come.dwRecord[2] = 21;  // kept
    come.dwValue116 = 116;
    Bytes body;
    prototest::Append(body, &come, sizeof(come));
    if (nick != nullptr) prototest::AppendItem(body, 305, prototest::Text(nick));
    if (account != nullptr) prototest::AppendItem(body, 3, prototest::Text(account));
    return DeliverBody(8, 100, body);
  }
  bool DeliverStatus(uint32_t userId, uint16_t table, uint16_t chair, uint8_t status) {
    CMD_GR_UserStatus s{};
    s.dwUserID = userId;
    s.wTableID = table;
    s.wChairID = chair;
    s.cbUserStatus = status;
    return Deliver<8, 101>(s);
  }

  // Commands of the messages sent, in order.
  std::vector<std::pair<int, int>> SentPairs() const {
    std::vector<std::pair<int, int>> out;
    for (const sessiontest::SentMsg& s : recorder_.sent()) out.push_back({s.main, s.sub});
    return out;
  }
  std::vector<EN_NOTIFY_ID> UserIds() const {
    std::vector<EN_NOTIFY_ID> out;
    for (const auto& e : users_.entries) out.push_back(e.id);
    return out;
  }
  // Both recorders must be emptied together; recorder_.Clear() alone would leave the user entries
  // of earlier messages in place.
  void ClearRecords() {
    recorder_.Clear();
    users_.entries.clear();
  }

  UserRecorder users_;
  std::map<int, std::unique_ptr<CNetMsg>> prototypes_;

  static constexpr EN_NOTIFY_ID kUserIds[] = {EN_NOTIFY_USERCOMEIN, EN_NOTIFY_USER_STANDUP,
                                              EN_NOTIFY_USER_SIT,   EN_NOTIFY_USER_READY,
                                              EN_NOTIFY_USER_PLAY,  EN_NOTIFY_USER_OFFLINE_STATUS};
  // An id missing here isn't seen by recorder_, so an empty posted() only speaks for the ids
  // listed.
  static constexpr EN_NOTIFY_ID kOtherIds[] = {
      EN_NOTIFY_MATCH_SCORE,         EN_NOTIFY_MATCH_USER,     EN_NOTIFY_MATCH_WAIT,
      EN_NOTIFY_MATCH_PROCESS,       EN_NOTIFY_REFRESH_WEALTH, EN_NOTIFY_LOGIN_ROOM_OK,
      EN_NOTIFY_LOGIN_ROOM_FAILED,   EN_NOTIFY_PRIVILEGE_INFO, EN_NOTIFY_PROPS_CHANGED,
      EN_NOTIFY_PROP_NOTICE,         EN_NOTIFY_PROPS_READY,    EN_NOTIFY_ORDER_FINISHED,
      EN_NOTIFY_ORDER_CREATED,       EN_NOTIFY_ORDER_FAILED,   EN_NOTIFY_SYSTEM_MESSAGE,
      EN_NOTIFY_MISSION_INFO,        EN_NOTIFY_MISSION_ITEM,   EN_NOTIFY_MISSION_LIST,
      EN_NOTIFY_MISSION_REWARD,      EN_NOTIFY_USER_TASK_DATA, EN_NOTIFY_TASK_TIPS,
      EN_NOTIFY_MATCH_SIGNUP_RESULT, EN_NOTIFY_MATCH_101,      EN_NOTIFY_MATCH_103};
};

}  // namespace roomtest
