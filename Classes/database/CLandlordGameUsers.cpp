// The user list of the table model: arrivals, status, score, right and member-order
// changes, and the seat queries of the scenes.
#include "base/CMessageCenter.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/records/FrameRecords.h"

namespace {

constexpr unsigned int kAll = 0xFFFFFFFFu;  // the value -1 of the match notifications

void Post(EN_NOTIFY_ID id, unsigned int value) {
  CMessageCenter::SendNotify(CNotification::Create(id, nullptr, false, value));
}

// The record inside the list goes with the notification, not owned: listeners must not
// keep it beyond their Notify call.
void PostRecord(EN_NOTIFY_ID id, tagUserData* user) {
  // The pointer leads into the map entry, so the entry must still exist while this runs;
  // ClearOtherUser() therefore posts before it erases.
  CMessageCenter::SendNotify(CNotification::Create(id, user, false, 0));
}

void SendTableInfoRequest() {
  (new net_send::CSingleTypeNetOutMessage<CMD_GF_Info, 23, 1>())->SendSelfToNetwork();
}

void SendReady() { (new net_send::CPureNetOutMessage<23, 2>())->SendSelfToNetwork(); }

}  // namespace

void CLandlordGame::UserComing(const tagUserData& user) {
  // A repeated arrival overwrites the whole entry, including the win and loss counts that
  // ChangeRound() has added.
  tagUserData& stored = m_mapUserData[user.dwUserID];
  stored = user;
  stored.cbPrevStatus = 0;

  if (user.dwUserID == OwnUserID()) {
    if (user.cbUserStatus > US_FREE) {
      // Already seated (a reconnect): announce the client to the table again.
      engine::log("IScAOMING-ud.dwUserID:%d--ud.cbUserStatus--:%d", user.dwUserID,
                  user.cbUserStatus);
      SendTableInfoRequest();
      if (user.cbUserStatus == US_SIT) SendReady();
    } else {
      // Returning here also skips the two notifications below, although the record has already
      // been stored.
      if (m_bSitState == kSitAsked) return;  // a seat is already asked for
      // Set before the room checks, so the state becomes "asked" even when no seat request goes
      // out, as in a match room.
      m_bSitState = kSitAsked;
      const tagGameServer* room = CurRoom();
      // A missing current room counts as ordinary, so a seat can still be requested.
      const bool ordinaryRoom = room == nullptr || room->wSortID <= kLastOrdinaryRoom;
      if (CAppStatus::App()->GetLoginStage() == CAppStatus::kStageRoom && ordinaryRoom) {
        setSitDown();
      }
    }
  }

  // The notification owns a heap copy, so its data does not depend on the list entry surviving.
  CMessageCenter::SendNotify(
      CNotification::Create(EN_NOTIFY_USERCOMEIN, new tagUserData(stored), true, 0));
  Post(EN_NOTIFY_MATCH_SCORE, kAll);
}

void CLandlordGame::UserStatusChange(const CMD_GR_UserStatus& status) {
  // Status changes are ignored until the own record has arrived, even for users already listed.
  if (m_mapUserData.empty() || MeGameInfo() == nullptr) return;
  auto it = m_mapUserData.find(status.dwUserID);
  if (it == m_mapUserData.end()) return;
  tagUserData* user = &it->second;
  user->wTableID = status.wTableID;
  user->wChairID = status.wChairID;
  // Must run before the next line overwrites the status: going from US_SIT to US_READY leaves
  // US_SIT as the previous status.
  user->cbPrevStatus = user->cbUserStatus;
  user->cbUserStatus = status.cbUserStatus;

  // The record already holds the new table, chair and status when listeners see it. Statuses
  // without a case are stored but post nothing.
  switch (status.cbUserStatus) {
    case US_FREE:
      PostRecord(EN_NOTIFY_USER_STANDUP, user);
      // When the local player stands up, the others are dropped from the list, each with its own
      // stand-up notification; the own record stays.
      if (status.dwUserID == OwnUserID()) ClearOtherUser();
      break;
    case US_SIT:
      PostRecord(EN_NOTIFY_USER_SIT, user);
      break;
    case US_READY:
      PostRecord(EN_NOTIFY_USER_READY, user);
      break;
    case US_PLAYING:
      PostRecord(EN_NOTIFY_USER_PLAY, user);
      break;
    case US_OFFLINE:
      PostRecord(EN_NOTIFY_USER_OFFLINE_STATUS, user);
      break;
    default:
      break;
  }
}

void CLandlordGame::UserScoreChange(const CMD_GR_UserScore& score) {
  auto it = m_mapUserData.find(score.dwUserID);
  if (it == m_mapUserData.end()) return;
  tagUserData& user = it->second;
  // The numbers in the field names differ between message and record: 0 goes to 20, 24 to 56, 48
  // to 80 and 52 to 84.
  user.dwValue20 = score.dwValue0;
  user.dwValue56 = score.dwValue24;
  user.dwGold = score.dwGold;
  user.llScore = score.llScore;
  user.dwValue80 = score.dwValue48;
  user.dwValue84 = score.dwValue52;

  // The local player's wealth is also kept in CGamePlayer. It is updated before the notifications
  // below, so listeners that read it there get the new values.
  if (score.dwUserID == OwnUserID()) {
    CGamePlayer* player = CGamePlayer::getInstance();
    player->m_lGold = static_cast<int32_t>(score.dwGold);
    player->m_dwProfileA = score.dwValue16;
    player->m_dwCoupons = score.dwValue48;
    player->m_dwProfileB = score.dwValue52;
  }
  if (IsMatchRoom()) {
    Post(EN_NOTIFY_MATCH_SCORE, kAll);
    Post(EN_NOTIFY_MATCH_PROCESS, kAll);
  }
  Post(EN_NOTIFY_REFRESH_WEALTH, kAll);
}

void CLandlordGame::UserRightChange(const CMD_GR_UserRight& right) {
  if (tagUserData* user = GamePlayerInfo(right.dwUserID)) user->dwUserRight = right.dwUserRight;
}

void CLandlordGame::UserOrderChange(const CMD_GR_MemberOrder& order) {
  if (tagUserData* user = GamePlayerInfo(order.dwUserID)) {
    user->cbMemberOrder = order.cbMemberOrder;
  }
}

void CLandlordGame::ClearOtherUser() {
  const uint32_t own = OwnUserID();
  // Without this check the loop would find no own entry to spare and would empty the whole list.
  if (m_mapUserData.find(own) == m_mapUserData.end()) return;
  // Start again at the front after each removal: a listener may change the list.
  for (;;) {
    auto it = m_mapUserData.begin();
    while (it != m_mapUserData.end() && it->first == own) ++it;
    if (it == m_mapUserData.end()) break;
    // The id is copied first because a listener may remove this entry during the notification,
    // which would invalidate the iterator. Erasing by id does no harm when the entry is already
    // gone.
    const uint32_t userId = it->first;
    PostRecord(EN_NOTIFY_USER_STANDUP, &it->second);
    m_mapUserData.erase(userId);
  }
}

void CLandlordGame::InitUsersInRoom() { m_mapUserData.clear(); }

tagUserData* CLandlordGame::GamePlayerInfo(uint32_t userId) {
  auto it = m_mapUserData.find(userId);
  return it == m_mapUserData.end() ? nullptr : &it->second;
}

// Scans the whole list, since the map is keyed by user id and not by seat.
tagUserData* CLandlordGame::GamePlayerInfo(uint16_t tableId, uint16_t chairId) {
  for (auto& entry : m_mapUserData) {
    if (entry.second.wTableID == tableId && entry.second.wChairID == chairId) {
      return &entry.second;
    }
  }
  return nullptr;
}

tagUserData* CLandlordGame::MeGameInfo() { return GamePlayerInfo(OwnUserID()); }

int CLandlordGame::GameSameTableUsers(uint16_t tableId, tagUserData users[3]) {
  int copied = 0;
  for (const auto& entry : m_mapUserData) {
    const tagUserData& user = entry.second;
    // Chairs above 2 are skipped because the chair is the index into users[3].
    if (user.wTableID != tableId || user.wChairID > 2) continue;
    users[user.wChairID] = user;
    // Counts copies, not filled seats: two records on the same chair count as two, and the one
    // with the higher user id stays in the array.
    if (++copied == 3) break;
  }
  return copied;
}

// Without an own record these answer "no chair" / "no table" instead of reading nothing.
uint16_t CLandlordGame::getMyChairID() {
  const tagUserData* me = MeGameInfo();
  if (me == nullptr) {
    engine::log("getMyChairID: no own record");
    return CGameTable::kNoChair;
  }
  return me->wChairID;
}

uint16_t CLandlordGame::getMyTableID() {
  const tagUserData* me = MeGameInfo();
  if (me == nullptr) {
    engine::log("getMyTableID: no own record");
    // The same 0xFFFF serves as "no table" here.
    return CGameTable::kNoChair;
  }
  return me->wTableID;
}

uint16_t CLandlordGame::StationToLocation(uint16_t chair) {
  const tagUserData* me = MeGameInfo();
  if (me != nullptr && me->wChairID < 3) {
    if (chair == me->wChairID) return 0;
    // Adding 3 before subtracting keeps the difference from going below zero. With own chair 2,
    // chair 0 gives (0 + 3 - 2) % 3 = 1, the next player, and chair 1 gives 4 - 2 = 2, the
    // previous one.
    return static_cast<uint16_t>((chair + 3u - me->wChairID) % 3u);
  }
  // Without an own seat there is nothing to rotate around: chairs 0 to 2 keep their number and
  // other values fall back to seat 0.
  return chair < 3 ? chair : 0;
}

void CLandlordGame::IAmReady() {
  SendTableInfoRequest();
  const tagUserData* me = MeGameInfo();
  // An own record in another status, such as US_READY or US_PLAYING, gets the table info request
  // only.
  if (me == nullptr || me->cbUserStatus == US_SIT) SendReady();
}

// kNoChair stands for "no particular chair". The sit state is not touched here; UserComing() sets
// it before calling.
void CLandlordGame::setSitDown() { CGamePlayer::getInstance()->SitDown(0, CGameTable::kNoChair); }
