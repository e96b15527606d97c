// The lists of the login server, the current choice, the gateway requests and the table
// side of the model. The user list is in CLandlordGameUsers.cpp.
#include "database/CLandlordGame.h"

#include <cstring>

#include "database/CGamePlayer.h"
#include "protocol/CSingleTypeNetOutMessage.h"

namespace {

// The type id a kind record carries at offset 2 (inside its kept head).
uint16_t KindTypeID(const tagGameKind& kind) {
  // Copied as bytes because the head is raw storage: offset 2 need not be a validly aligned
  // uint16_t.
  uint16_t typeId = 0;
  std::memcpy(&typeId, kind.cbHead + 2, sizeof(typeId));
  return typeId;
}

}  // namespace

CLandlordGame* CLandlordGame::Game() {
  static CLandlordGame game;
  return &game;
}

CLandlordGame::CLandlordGame() { InitGameData(); }

void CLandlordGame::ResetForTests() {
  CLandlordGame* g = Game();
  g->m_mapGameKind.clear();
  g->m_vecGameServer.clear();
  g->m_mapGameType.clear();
  g->ClearMatchLists();
  g->m_wCurTypeID = 0;
  g->m_wCurKindID = 0;
  g->m_wCurServerID = 0;
  g->m_bSitState = kSitNone;
  g->m_lBaseScore = 0;
  g->m_mapUserData.clear();
  // A fresh record is needed here because initData() leaves hands, bids, multiple and trustee data
  // alone; InitGameData() below then sets the last acting chair to 255, as the constructor does.
  g->m_GameTable = CGameTable();
  g->m_GameLogiclz.SetLaiZiCard(0);  // the rules hold no other state
  g->InitGameData();
}

// ---- Lists ---------------------------------------------------------------------------------

void CLandlordGame::StoreGameType(const tagGameType& type) {
  m_mapGameType[type.wTypeID] = type;
  // Happens even when a known type is stored again, so kinds must be stored after the types. The
  // current kind id is kept; CurKind() answers null until that kind is listed again.
  m_mapGameKind.clear();
}

void CLandlordGame::StoreGameKind(const tagGameKind& kind) { m_mapGameKind[kind.wKindID] = kind; }

void CLandlordGame::AppendGameServer(const tagGameServer& room) { m_vecGameServer.push_back(room); }

void CLandlordGame::StoreMatchRoom(const CMD_GP_MatchRoomInfo& match) {
  m_mapMatchRoom[match.dwMatchID] = match;
}

void CLandlordGame::StoreMatchTime(const tagMatchTimeConfig& time) {
  // The cast gives the same unsigned key type as the other two match maps.
  m_mapMatchTime[static_cast<uint32_t>(time.lMatchID)] = time;
}

void CLandlordGame::SetMatchSignUp(uint32_t matchId, bool signedUp) {
  // Creates the entry on first use. Signing off keeps the entry with a false flag, which
  // IsMatchSignedUp() answers like a missing one.
  tagMatchSignUp& entry = m_mapMatchSignUp[matchId];
  entry.dwMatchID = matchId;
  entry.bSignedUp = signedUp;
}

bool CLandlordGame::IsMatchSignedUp(uint32_t matchId) const {
  auto it = m_mapMatchSignUp.find(matchId);
  return it != m_mapMatchSignUp.end() && it->second.bSignedUp;
}

void CLandlordGame::ClearMatchLists() {
  m_mapMatchRoom.clear();
  m_mapMatchTime.clear();
  m_mapMatchSignUp.clear();
}

// ---- Current choice ------------------------------------------------------------------------

const tagGameType* CLandlordGame::CurType() const {
  auto it = m_mapGameType.find(m_wCurTypeID);
  return it == m_mapGameType.end() ? nullptr : &it->second;
}

const tagGameKind* CLandlordGame::CurKind() const {
  auto it = m_mapGameKind.find(m_wCurKindID);
  if (it == m_mapGameKind.end()) return nullptr;
  const tagGameType* type = CurType();
  // Without a current type the check is skipped and the kind id alone decides.
  if (type != nullptr && KindTypeID(it->second) != type->wTypeID) return nullptr;
  return &it->second;
}

bool CLandlordGame::SelectKind(uint16_t kindId) {
  auto it = m_mapGameKind.find(kindId);
  if (it == m_mapGameKind.end()) return false;
  const tagGameType* type = CurType();
  // The same test as in CurKind(), so a kind accepted here is the one CurKind() returns until the
  // type or the kind list changes.
  if (type != nullptr && KindTypeID(it->second) != type->wTypeID) return false;
  m_wCurKindID = kindId;
  return true;
}

const tagGameServer* CLandlordGame::CurRoom() const {
  const tagGameKind* kind = CurKind();
  for (const tagGameServer& room : m_vecGameServer) {
    if (room.wServerID != m_wCurServerID) continue;
    // The same server id may be listed under several kinds; the current kind picks among them.
    // Without a current kind the first room with the id wins.
    if (kind != nullptr && room.wKindID != kind->wKindID) continue;
    return &room;
  }
  return nullptr;
}

int32_t CLandlordGame::CurrentRoomBaseScore(bool tableValue) const {
  if (tableValue) return m_lBaseScore;
  const tagGameServer* room = CurRoom();
  return room == nullptr ? 1 : static_cast<int32_t>(room->dwCellScore);
}

bool CLandlordGame::IsMatchRoom() const {
  const tagGameServer* room = CurRoom();
  // Without a current room the answer is false. Room number 999 is still ordinary, 1000 is a match
  // room.
  return room != nullptr && room->wSortID > kLastOrdinaryRoom;
}

// ---- Gateway requests ----------------------------------------------------------------------

void CLandlordGame::LoginRoom(uint16_t serverId) {
  auto* msg = new net_send::CSingleTypeNetOutMessage<CMD_GR_LoginRoom, 100, 1>();
  msg->body.wServerID = serverId;
  msg->SendSelfToNetwork();
}

void CLandlordGame::LoginPlaza() { LoginRoom(0); }

// ---- Table ---------------------------------------------------------------------------------

void CLandlordGame::ChangeRound(const int32_t scoreChanges[3]) {
  const tagUserData* me = MeGameInfo();
  if (me == nullptr) return;
  const uint16_t ownTable = me->wTableID;
  int counted = 0;
  for (auto& entry : m_mapUserData) {
    tagUserData& user = entry.second;
    // The chair test also protects the index into scoreChanges: a user without a seat has a chair
    // such as 0xFFFF, far beyond the three entries.
    if (user.wTableID != ownTable || user.wChairID > 2) continue;
    // An unchanged score counts as a loss: with changes {0, 5, -5} chair 1 gets a win, chairs 0
    // and 2 a loss each. Only the records change; no notification is posted.
    if (scoreChanges[user.wChairID] < 1) {
      ++user.dwLostCount;
    } else {
      ++user.dwWinCount;
    }
    if (++counted == 3) break;
  }
}

void CLandlordGame::InitGameData() {
  m_bGameStatus = 0;
  m_dwTeamCount = 0;
  m_GameTable.initData();
}

// Asked anew on each call instead of being cached, so the own record is looked up under whatever
// id the player holds at that moment.
uint32_t CLandlordGame::OwnUserID() const { return CGamePlayer::getInstance()->CurrentUserID(); }
