/*
 * Applies the server's game messages to the table kept in CLandlordGame while a classic or
 * wildcard room is current. Notify filters what the message centre delivers, restores a whole
 * table on 23/101, and passes main command 17 on to the shared, classic or wildcard handler. The
 * classic handlers write the game status, the chairs in turn, the hands and their counts first and
 * post a notification last, so listeners read the new state. Each hand row is kept packed from
 * slot 0 with zeros behind its cards, and the Apply methods depend on that. A consistency check
 * follows each applied message.
 */
#include "observer/CMsgNetInDDZ.h"

#include <cstdio>
#include <cstring>

#include "base/CMessageCenter.h"
#include "base/net/CNetMsg.h"
#include "database/CAppStatus.h"
#include "database/CCardRecordData.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/TableConsistency.h"
#include "engine/core/Log.h"
#include "logic/CGameLogic.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/GameRecvMessages.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "table/CPlayRules.h"

namespace {

// Owned here: created by the first StartReceive, deleted by the StopReceive that matches it, and
// null in between.
CMsgNetInDDZ* g_instance = nullptr;

// A received message of main command 17 with body T. The sub number stands both here and in the
// case label, so the two must change together.
template <typename T, unsigned short kSub>
using Fixed = net_recv::CSingleTypeNetRecvMessage<T, 17, kSub>;

}  // namespace

// StartReceive calls not yet matched by a StopReceive; never below 0.
int CMsgNetInDDZ::receiveCalls_ = 0;

CMsgNetInDDZ::CMsgNetInDDZ() : game_(CLandlordGame::Game()) {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_IN_NET_MSG, this);
}

// Undoes the constructor's registration; without it the message centre would go on notifying a
// deleted object.
CMsgNetInDDZ::~CMsgNetInDDZ() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_IN_NET_MSG, this);
}

// Calls are counted, so several users can overlap: after two starts, the first stop leaves the
// receiver running and the second deletes it.
void CMsgNetInDDZ::StartReceive() {
  if (g_instance == nullptr) g_instance = new CMsgNetInDDZ();
  ++receiveCalls_;
}

void CMsgNetInDDZ::StopReceive() {
  // A surplus stop must not push the count to -1: the next start would bring it to 0 and the stop
  // after that would no longer delete the instance.
  if (receiveCalls_ == 0) return;
  if (--receiveCalls_ == 0) {
    delete g_instance;
    g_instance = nullptr;
  }
}

CMsgNetInDDZ* CMsgNetInDDZ::Instance() { return g_instance; }

// Deletes the receiver whatever the count is, so that a test starts from nothing.
void CMsgNetInDDZ::ResetForTests() {
  delete g_instance;
  g_instance = nullptr;
  receiveCalls_ = 0;
}

// The notification carries just the id and one number; other details are read from the table,
// which must therefore be written before the call. A negative value passed as unsigned wraps, -5
// to 4294967291, and has to be cast back by the listener.
void CMsgNetInDDZ::Post(int id, unsigned int value) {
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(static_cast<EN_NOTIFY_ID>(id), nullptr, false, value));
}

void CMsgNetInDDZ::SendDealAcknowledgement() {
  (new net_send::CPureNetOutMessage<17, 8>())->SendSelfToNetwork();
}

// The way out when a deal or the bottom cards cannot be applied to the local table. Notify
// rebuilds the table when a 23/101 comes in.
void CMsgNetInDDZ::RequestWholeTable() {
  auto* info = new net_send::CSingleTypeNetOutMessage<CMD_GF_Info, 23, 1>();
  info->body.bAllowLookon = 0;
  info->SendSelfToNetwork();
}

// A missing own record and a chair out of range both give kInvalidChair, so one IsChair test is
// enough before the result indexes a table row.
uint16_t CMsgNetInDDZ::OwnChair() {
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  if (me == nullptr || !IsChair(me->wChairID)) return kInvalidChair;
  return me->wChairID;
}

// The label names the message that was just applied, such as "game message (17,103)", so that a
// mismatch can be traced to it.
void CMsgNetInDDZ::CheckTable(const CNetMsg* msg) const {
  char after[48];
  std::snprintf(after, sizeof(after), "game message (%d,%d)", msg->wMainCmdID, msg->wSubCmdID);
  VerifyTableConsistency(*game_, after);
}

// Every message passes through here. The room's kind decides between the classic and the wildcard
// rules, so without a current room, or with another kind, the message is dropped.
void CMsgNetInDDZ::Notify(CNotification* notification) {
  CAppStatus::App()->LinkIfEmpty(CGamePlayer::getInstance(), game_);
  if (notification == nullptr || notification->id != EN_NOTIFY_IN_NET_MSG) return;
  const auto* msg = static_cast<const CNetMsg*>(notification->data);
  if (msg == nullptr) return;
  const tagGameServer* room = game_->CurRoom();
  if (room == nullptr) return;
  const uint16_t kind = room->wKindID;
  if (kind != CLandlordGame::kKindClassic && kind != CLandlordGame::kKindWildcard) return;
  const bool wildcard = kind == CLandlordGame::kKindWildcard;

  // Must come before the main command test below, which would drop main command 23.
  if (msg->wMainCmdID == 23 && msg->wSubCmdID == 101) {
    RestoreTable(msg, wildcard);
    CheckTable(msg);
    return;
  }
  if (msg->wMainCmdID != 17 && msg->wMainCmdID != 24 && msg->wMainCmdID != 14) return;
  engine::log("\t GameMessage{Main %d,Sub %d} \n", msg->wMainCmdID, msg->wSubCmdID);
  // Main commands 24 and 14 are only logged; they leave the table alone, so no check follows.
  if (msg->wMainCmdID != 17) {
    if (msg->wSubCmdID == 103) engine::log("------SUB_GR_MISSIONFINISH---------");
    if (msg->wSubCmdID == 602) engine::log("------SUB_GF_CARD_MISSION---------");
    return;
  }
  OnGameMessage(msg, wildcard);
  CheckTable(msg);
}

void CMsgNetInDDZ::OnGameMessage(const CNetMsg* msg, bool wildcard) {
  // These four subs are taken out before the split by game, so a case for one of them in OnClassic
  // would never run.
  const uint16_t sub = msg->wSubCmdID;
  // The random task's end (111) is told at both tables: the wildcard game has no 111 of its
  // own, and its players meet tasks too.
  if (sub == 110 || sub == 111 || sub == 112 || sub == 115) {
    OnSharedSub(msg);
  } else if (wildcard) {
    OnWildcard(msg);
  } else {
    OnClassic(msg);
  }
}

// In each case a null from As ends the handling before the table is touched or a notification is
// posted.
void CMsgNetInDDZ::OnSharedSub(const CNetMsg* msg) {
  CGameTable& table = game_->GetGameTable();
  switch (msg->wSubCmdID) {
    case 110: {
      const auto* m = As<Fixed<CMD_S_RandomTask, 110>>(msg, "CMD_S_RandomTask");
      if (m == nullptr) return;
      table.m_RandomTask = m->body;
      Post(EN_NOTIFY_RANDOM_TASK);
      engine::log(
          ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>CMD_S_RandomTask gs.bCardType:%d, "
          "gs.bKeyCard:%d, gs.bTaskType:%d, gs.lCredit:%d",
          m->body.bCardType, m->body.bKeyCard, m->body.bTaskType, m->body.lCredit);
      return;
    }
    case 111: {
      const auto* m = As<Fixed<CMD_S_RandomTask_Finish, 111>>(msg, "CMD_S_RandomTask_Finish");
      if (m == nullptr) return;
      // The credit travels in the notification itself; the task stored by sub 110 stays in the
      // table unchanged.
      Post(EN_NOTIFY_RANDOM_TASK_FINISH, static_cast<unsigned int>(m->body.lCredit));
      return;
    }
    case 112: {
      const auto* m = As<Fixed<CMD_S_CardRiver, 112>>(msg, "CMD_S_CardRiver");
      if (m == nullptr) return;
      const uint16_t own = OwnChair();
      // Without an own chair the card record gets a null hand with count 0. The count is capped at
      // 20, the length of a hand row, so that reading the hand stays within it.
      const uint8_t* hand = IsChair(own) ? table.m_bHandCardData[own] : nullptr;
      const unsigned int count = IsChair(own) ? table.m_vwPlayingCardsCount[own] : 0;
      CCardRecordData::getInstance()->setCardRiverInfo(m->body.bCount, hand,
                                                       count > 20 ? 20 : count);
      return;
    }
    case 115: {
      const auto* m = As<Fixed<CMD_S_UserOffline, 115>>(msg, "CMD_S_UserOffline");
      if (m == nullptr) return;
      table.m_Offline.wChairID = m->body.wChairID;
      table.m_Offline.wOffline = m->body.wOffline;
      Post(EN_NOTIFY_USER_OFFLINE);
      return;
    }
    default:
      return;
  }
}

// Handles the subs of the classic game. Short cases write the table directly; those with more
// steps go through the Apply methods, which do their own posting except for ApplyPlay.
void CMsgNetInDDZ::OnClassic(const CNetMsg* msg) {
  CGameTable& table = game_->GetGameTable();
  switch (msg->wSubCmdID) {
    case 4: {
      const auto* m = As<Fixed<CMD_C_UserTrustee, 4>>(msg, "CMD_C_UserTrustee");
      if (m == nullptr) return;
      table.m_Trustee.wChairID = m->body.wChairID;
      table.m_Trustee.wTrustee = m->body.wTrustee;
      Post(EN_NOTIFY_USER_TRUSTEE);
      return;
    }
    case 100: {
      engine::log("--------SUB_S_SEND_CARD---------");
      engine::log("-------------Svr_SendCard() ----------");
      const auto* m = As<Fixed<CMD_S_SendAllCard, 100>>(msg, "CMD_S_SendAllCard");
      if (m == nullptr) return;
      ApplyDeal(m->body.wCurrentUser, m->body.bCardData);
      return;
    }
    case 101: {
      engine::log("--------SUB_S_LAND_SCORE---------");
      engine::log("-------------Svr_LandScore() ----------");
      const auto* m = As<Fixed<CMD_S_LandScore, 101>>(msg, "CMD_S_LandScore");
      if (m == nullptr) return;
      // Only a call made while calling is open counts; ApplyDeal opens it. A refusal keeps
      // STATUS_SCORE so that the next chair's call still passes here, while an accepted call moves
      // the status on and later ones are dropped.
      if (game_->m_bGameStatus != STATUS_SCORE) return;
      const bool called = m->body.bCallScore != 0;
      ApplyCall(m->body.wLandUser, m->body.wCurrentUser, m->body.bLandScore, called,
                /*keepsScoreStatus=*/!called);
      return;
    }
    case 102: {
      engine::log("--------SUB_S_GAME_START---------");
      engine::log("-------------Svr_GameStart() ----------");
      game_->m_bGameStatus = STATUS_PLAYING;
      const auto* m = As<Fixed<CMD_S_GameStart, 102>>(msg, "CMD_S_GameStart");
      if (m == nullptr) return;
      const CMD_S_GameStart& b = m->body;
      table.m_wCurrentUser = b.wCurrentUser;
      table.m_wBankerUser = b.wLandUser;
      table.m_wMultiple = b.bLandScore;
      // The landlord is entered as the last player and the turn is cleared, so the first play has
      // nothing to beat.
      table.m_wLastOutUser = b.wLandUser;
      table.m_bTurnCardType = 0;
      table.m_bTurnPlayType = 0;
      table.m_bTurnCardCount = 0;
      std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
      table.m_bShowCards = b.bBrightCard;
      // An open hand replaces the landlord's row with the server's 20 cards, 17 dealt and 3 from
      // the bottom. The chair comes from the message and is checked because it indexes the row.
      if (b.bBrightCard != 0) {
        if (IsChair(b.wLandUser)) {
          std::memcpy(table.m_bHandCardData[b.wLandUser], b.bLandCardData, 20);
        } else {
          engine::log("game start: open hand of landlord chair %d ignored", b.wLandUser);
        }
      }
      Post(EN_NOTIFY_GAME_START);
      return;
    }
    case 103: {
      engine::log("--------SUB_S_OUT_CARD---------");
      engine::log("-------------Svr_OutCard() ----------");
      game_->m_bGameStatus = STATUS_PLAYING;
      const auto* m = As<net_recv::CServerOutCard>(msg, "net_recv::CServerOutCard");
      if (m == nullptr) return;
      const CMD_S_OutCard& b = m->body;
      if (b.bCardCount == 0) return;
      // ApplyPlay goes first because it refuses more than 20 cards or a bad chair; then neither
      // the types are worked out nor the play announced. The notification waits until both types
      // are stored.
      if (!ApplyPlay(b.wOutCardUser, b.wCurrentUser, b.bCardData, b.bCardCount)) return;
      table.m_bTurnCardType = CGameLogic::Logic()->GetCardType(b.bCardData, b.bCardCount);
      table.m_bTurnPlayType = CPlayRules().PlayType(b.bCardData, b.bCardData, b.bCardCount);
      Post(EN_NOTIFY_OUT_CARD);
      return;
    }
    case 104: {
      engine::log("--------SUB_S_PASS_CARD---------");
      engine::log("-------------Svr_PassCard() ----------");
      game_->m_bGameStatus = STATUS_PLAYING;
      const auto* m = As<Fixed<CMD_S_PassCard, 104>>(msg, "CMD_S_PassCard");
      if (m == nullptr) return;
      ApplyPass(m->body.wPassUser, m->body.wCurrentUser, m->body.bNewTurn != 0);
      return;
    }
    case 105: {
      engine::log("--------SUB_S_GAME_END---------");
      engine::log("-------------Svr_GameEnd() ----------");
      game_->m_bGameStatus = STATUS_FREE;
      const auto* m = As<Fixed<CMD_S_GameEnd, 105>>(msg, "CMD_S_GameEnd");
      if (m == nullptr) return;
      ApplySettlement(&m->body, sizeof(m->body), /*wildcard=*/false);
      return;
    }
    case 106: {
      const auto* m = As<Fixed<CMD_S_BrightStart, 106>>(msg, "CMD_S_BrightStart");
      if (m == nullptr) return;
      const CMD_S_BrightStart& b = m->body;
      table.m_wMultiple = b.bLandScore;
      game_->m_bGameStatus = STATUS_BRIGHT;
      table.m_wBankerUser = b.wLandUser;
      table.m_wCurrentUser = b.wLandUser;
      // The table's bottom cards must be filled before TakeBottomCardsAsSeen, which reads them
      // from there.
      std::memcpy(table.m_bBottomCards, b.bBackCard, 3);
      // When the landlord's count does not come out right, the whole table is requested and the
      // bright start is not announced.
      if (!AddBottomCards(b.wLandUser, b.bBackCard)) {
        RequestWholeTable();
        return;
      }
      TakeBottomCardsAsSeen(b.wLandUser);
      Post(EN_NOTIFY_BRIGHT_START);
      return;
    }
    case 109: {
      const auto* m = As<Fixed<CMD_S_GrabLandlord, 109>>(msg, "CMD_S_GrabLandlord");
      if (m == nullptr) return;
      ApplyGrab(m->body.wGrabUser, m->body.wCurrentUser, m->body.bGrab, m->body.bLandScore);
      return;
    }
    case 113: {
      const auto* m = As<Fixed<CMD_S_MatchCellScore, 113>>(msg, "CMD_S_MatchCellScore");
      if (m == nullptr) return;
      Post(EN_NOTIFY_CELL_SCORE, static_cast<unsigned int>(m->body.lCellScore));
      return;
    }
    case 114: {
      const auto* m = As<Fixed<CMD_S_SendAllCard, 114>>(msg, "CMD_S_SendAllCard");
      if (m == nullptr) return;
      // The same record as a deal, but kept apart in m_AllCards; the hands in play are not
      // changed.
      table.m_AllCards = m->body;
      Post(EN_NOTIFY_DEBUG_POKER);
      return;
    }
    default:
      return;
  }
}

// Starts a round from the dealt rows. The number of non-zero cards in the own row is taken as the
// count for all three chairs: 17 own cards set each count to 17. Without an own chair n stays 0,
// and the whole table is requested instead.
void CMsgNetInDDZ::ApplyDeal(uint16_t firstChair, const uint8_t rows[3][20]) {
  CGameTable& table = game_->GetGameTable();
  table.m_wLastOutUser = firstChair;
  table.m_wCurrentUser = firstChair;
  game_->m_bGameStatus = STATUS_SCORE;
  const uint16_t own = OwnChair();
  unsigned int n = 0;
  if (IsChair(own)) {
    for (int i = 0; i < 20; ++i) n += rows[own][i] != 0 ? 1 : 0;
  } else {
    engine::log("deal without an own chair: the whole table is asked for");
  }
  if (n < 1 || n > 20) {
    RequestWholeTable();
    return;
  }
  for (int c = 0; c < 3; ++c) table.m_vwPlayingCardsCount[c] = static_cast<uint16_t>(n);
  table.m_wDealCount = static_cast<uint16_t>(n);
  // All rows are cleared in full so that the slots behind the n copied cards are 0. AddBottomCards
  // takes a 0 there as free room.
  std::memset(table.m_bHandCardData, 0, sizeof(table.m_bHandCardData));
  for (int c = 0; c < 3; ++c) std::memcpy(table.m_bHandCardData[c], rows[c], n);
  table.m_wBankerUser = kInvalidChair;
  std::memset(table.m_bCallState, 0, sizeof(table.m_bCallState));
  table.m_wMultiple = 1;
  Post(EN_NOTIFY_SEND_CARD);
  // Reached only by a deal that was applied; the branch asking for the whole table returns without
  // acknowledging.
  SendDealAcknowledgement();
}

// Records one call and decides whether calling goes on. An invalid next chair means nobody is left
// to call, and play begins; otherwise an accepted call leads to STATUS_DOUBLE_SCORE.
void CMsgNetInDDZ::ApplyCall(uint16_t caller, uint16_t next, uint8_t multiple, bool called,
                             bool keepsScoreStatus) {
  CGameTable& table = game_->GetGameTable();
  table.m_wLastOutUser = caller;
  table.m_wCurrentUser = next;
  table.m_wMultiple = multiple;
  if (IsChair(caller)) {
    // 1 marks a call and 2 a refusal; ApplyGrab writes 3 and 4 into the same array, so a later
    // grab replaces the chair's call mark.
    table.m_bCallState[caller] = called ? 1 : 2;
  } else {
    engine::log("call of chair %d: no call state marked", caller);
  }
  if (next == kInvalidChair) {
    game_->m_bGameStatus = STATUS_PLAYING;
  } else if (!keepsScoreStatus) {
    game_->m_bGameStatus = STATUS_DOUBLE_SCORE;
  }
  Post(EN_NOTIFY_LAND_SCORE);
}

// Unlike ApplyCall this leaves the game status as it is; only the turn, the multiple and the
// chair's mark change.
void CMsgNetInDDZ::ApplyGrab(uint16_t chair, uint16_t next, uint8_t grab, uint8_t multiple) {
  CGameTable& table = game_->GetGameTable();
  table.m_wCurrentUser = next;
  table.m_wLastOutUser = chair;
  table.m_bGrabFlag = grab;
  table.m_wMultiple = multiple;
  if (IsChair(chair)) {
    table.m_bCallState[chair] = grab != 0 ? 3 : 4;
  } else {
    engine::log("grab of chair %d: no call state marked", chair);
  }
  Post(EN_NOTIFY_GRAB_LANDLORD);
}

// Moves cards from the player's row to the turn cards. Playing 2 and 3 from a row 1,2,3,4 first
// leaves 1,0,0,4, then 1,4 with a count of 2. It neither sets the turn's types nor posts; the
// caller does both after a true result.
bool CMsgNetInDDZ::ApplyPlay(uint16_t player, uint16_t next, const uint8_t* cards, uint8_t n) {
  CGameTable& table = game_->GetGameTable();
  if (!IsChair(player) || n > 20) {
    engine::log("play of %d cards by chair %d ignored", n, player);
    return false;
  }
  table.m_wCurrentUser = next;
  uint8_t* row = table.m_bHandCardData[player];
  for (unsigned int i = 0; i < n; ++i) {
    for (int j = 0; j < 20; ++j) {
      if (row[j] == cards[i]) row[j] = 0;
    }
  }
  // The subtraction wraps in 16 bits: 5 cards played from a count of 2 give 65533, which is over
  // 20 and is stored as 0.
  const unsigned int left = static_cast<uint16_t>(table.m_vwPlayingCardsCount[player] - n);
  table.m_vwPlayingCardsCount[player] = static_cast<uint16_t>(left > 20 ? 0 : left);
  int kept = 0;
  for (int j = 0; j < 20; ++j) {
    // Closes the gaps in order. kept never passes j, so no card is overwritten before it has been
    // moved.
    if (row[j] != 0) row[kept++] = row[j];
  }
  std::memset(row + kept, 0, 20 - kept);
  table.m_wLastOutUser = player;
  table.m_bTurnCardCount = n;
  std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
  std::memcpy(table.m_bTurnCardData, cards, n);
  return true;
}

// Within a round the turn cards stay, since the next chair still has to beat them; a new round
// clears them so that it can lead freely.
void CMsgNetInDDZ::ApplyPass(uint16_t passer, uint16_t next, bool newRound) {
  CGameTable& table = game_->GetGameTable();
  table.m_wCurrentUser = next;
  table.m_wLastOutUser = passer;
  if (newRound) {
    table.m_bTurnCardType = 0;
    table.m_bTurnPlayType = 0;
    table.m_bTurnCardCount = 0;
    std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
  }
  Post(EN_NOTIFY_PASS_CARD);
}

// Stores the result in the record of the game played, copies the left cards into the hands and
// counts the round. body may be shorter or longer than the record; only the part that fits is
// copied.
void CMsgNetInDDZ::ApplySettlement(const void* body, unsigned int size, bool wildcard) {
  CGameTable& table = game_->GetGameTable();
  CMD_S_GameEnd& record = wildcard ? table.m_LzGameEnd : table.m_GameEnd;
  static_assert(sizeof(CMD_S_GameEnd) == 92, "the settlement record is the 92-byte body");
  std::memcpy(&record, body, size < sizeof(record) ? size : sizeof(record));
  // The left cards are packed: each chair's cards follow the previous chair's.
  unsigned int at = 0;
  // Left counts of 0, 5 and 12 put chair 1's cards at offsets 0 to 4 and chair 2's at 5 to 16.
  for (int c = 0; c < 3; ++c) {
    const unsigned int count = record.bCardCount[c];
    if (count > 20 || at + count > sizeof(record.bCardData)) {
      engine::log("settlement: %u left cards of chair %d do not fit, not copied", count, c);
      // Ends the loop instead of skipping one chair, because each later offset builds on this
      // count.
      break;
    }
    std::memcpy(table.m_bHandCardData[c], record.bCardData + at, count);
    at += count;
  }
  // A missing own record only leaves the round uncounted; the end of the game is still announced.
  if (game_->MeGameInfo() != nullptr) {
    game_->ChangeRound(record.lGameScore);
  } else {
    engine::log("settlement without an own record: the round is not counted");
  }
  Post(EN_NOTIFY_GAME_END);
}

// Adds the three bottom cards to the landlord's hand at most once. From 17 cards they go into
// slots 17 to 19, the count becomes 20 and the result is true; a repeat finds 20 and changes
// nothing. From 10 cards the count becomes 13, the result is false and the bright start requests
// the whole table.
bool CMsgNetInDDZ::AddBottomCards(uint16_t landlord, const uint8_t bottom[3]) {
  CGameTable& table = game_->GetGameTable();
  if (!IsChair(landlord)) {
    engine::log("bottom cards for landlord chair %d: the whole table is asked for", landlord);
    return false;
  }
  uint16_t& count = table.m_vwPlayingCardsCount[landlord];
  uint8_t* row = table.m_bHandCardData[landlord];
  // A slot right after the count that is already filled means the cards were added before.
  if (count <= 17 && row[count] == 0) {
    for (int i = 0; i < 3; ++i) {
      if (row[count + i] == 0) row[count + i] = bottom[i];
    }
    count = static_cast<uint16_t>(count + 3);
  }
  return count == 16 || count == 20;
}

void CMsgNetInDDZ::TakeBottomCardsAsSeen(uint16_t landlord) {
  // The bottom cards count as seen in the card record only when the player is the landlord and so
  // holds them.
  if (landlord != OwnChair()) return;
  CCardRecordData::getInstance()->updateCardRiverInfo(game_->GetGameTable().m_bBottomCards, 3);
}
