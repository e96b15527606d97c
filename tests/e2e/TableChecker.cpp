/*
 * Listens to incoming network messages and compares the client's table model with what each
 * message said. Notify filters the messages, runs the general consistency check, then goes on to
 * the restore checks or to CheckGame, which picks the rules by sub command. Broken rules are
 * collected as text and do not stop the run. The card counts are saved at the end of each handled
 * message, so the next one can be judged by the change it made. This needs the model to be updated
 * before Notify runs.
 */
#include "TableChecker.h"

#include <algorithm>
#include <cstring>

#include "base/CMessageCenter.h"
#include "base/net/CNetMsg.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/TableConsistency.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/GameRecvMessages.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/WildcardRecords.h"

namespace e2e {
namespace {

// The sub command is part of the message type, so a record shared by both games still needs one
// instantiation per sub. The cast gives null when the object is of another type, and callers
// record that as unreadable.
template <typename T, unsigned short kSub>
const T* BodyOf(const CNetMsg* msg) {
  const auto* m = dynamic_cast<const net_recv::CSingleTypeNetRecvMessage<T, 17, kSub>*>(msg);
  return m != nullptr ? &m->body : nullptr;
}

// Returns 0xFFFF when there is no user data or the chair is not 0 to 2. Callers must rule that
// value out before using the result as an index.
uint16_t OwnChair() {
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  return me != nullptr && me->wChairID < 3 ? me->wChairID : 0xFFFF;
}

// Sorted copies let two hands be compared by content, whatever order each side keeps its cards in.
std::vector<uint8_t> Sorted(const uint8_t* cards, size_t n) {
  std::vector<uint8_t> v(cards, cards + n);
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TableChecker::TableChecker() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_IN_NET_MSG, this);
}

// Must undo the constructor's registration with the same pair, so the message center does not call
// a destroyed object.
TableChecker::~TableChecker() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_IN_NET_MSG, this);
}

// Records and carries on, so a failed check does not protect the lines after it; code that indexes
// by a checked value needs its own guard. An entry reads like "after (17,103): turn cards".
void TableChecker::Expect(bool ok, const std::string& what) {
  if (!ok) problems_.push_back(context_ + ": " + what);
}

void TableChecker::Notify(CNotification* n) {
  const auto* msg = static_cast<const CNetMsg*>(n->data);
  if (msg == nullptr) return;
  const bool game = msg->wMainCmdID == 17;
  const bool restore = msg->wMainCmdID == 23 && msg->wSubCmdID == 101;
  if (!game && !restore) return;
  CLandlordGame* model = CLandlordGame::Game();
  CGameTable& table = model->GetGameTable();
  context_ = "after (" + std::to_string(msg->wMainCmdID) + "," + std::to_string(msg->wSubCmdID) + ")";
  ++checked_;
  // Runs for each game and restore message, including subs that have no case of their own in
  // CheckGame.
  const TableCheckResult consistency = CheckTableConsistency(table, model->m_bGameStatus);
  Expect(consistency.ok, "model inconsistent: " + consistency.problem);
  if (restore) {
    ++restores_;
    const uint16_t own = OwnChair();
    Expect(own != 0xFFFF, "restored without an own chair");
    if (own != 0xFFFF && model->m_bGameStatus == STATUS_PLAYING) {
      const uint16_t count = table.m_vwPlayingCardsCount[own];
      Expect(count >= 1 && count <= 20, "restored own count " + std::to_string(count));
      // The second bound keeps the loop within 20 cards even when the count was just reported as
      // out of range.
      for (int i = 0; i < count && i < 20; ++i)
        Expect(table.m_bHandCardData[own][i] != 0, "restored own row has a gap");
      Expect(table.m_wBankerUser < 3, "restored table without a landlord");
    }
  } else {
    CheckGame(msg->wSubCmdID, msg);
  }
  // Has to stay last: CheckGame still needs the counts from before this message. It also runs
  // after a restore, which gives the first play after it a correct starting point.
  std::memcpy(countsBefore_, table.m_vwPlayingCardsCount, sizeof(countsBefore_));
}

void TableChecker::CheckGame(uint16_t sub, const void* raw) {
  const auto* msg = static_cast<const CNetMsg*>(raw);
  CLandlordGame* model = CLandlordGame::Game();
  CGameTable& t = model->GetGameTable();
  const uint16_t own = OwnChair();
  // The wildcard game's subs are the classic ones plus 200, with their own records
  // where the layout differs.
  switch (sub) {
    case 100:
    case 300: {
      const CMD_S_SendAllCard* b = sub == 100 ? BodyOf<CMD_S_SendAllCard, 100>(msg)
                                              : BodyOf<CMD_S_SendAllCard, 300>(msg);
      // Expect returns void, so this form records the problem and leaves the case in one step.
      if (b == nullptr || own == 0xFFFF) return Expect(false, "deal not readable");
      Expect(model->m_bGameStatus == STATUS_SCORE, "status after the deal");
      Expect(t.m_wCurrentUser == b->wCurrentUser, "first caller");
      Expect(t.m_wDealCount == 17, "deal count " + std::to_string(t.m_wDealCount));
      for (int c = 0; c < 3; ++c) Expect(t.m_vwPlayingCardsCount[c] == 17, "counts after the deal");
      Expect(std::memcmp(t.m_bHandCardData[own], b->bCardData[own], 17) == 0, "own row");
      for (int c = 0; c < 3; ++c) {
        // Only the own row is sent filled.
        if (c != own) Expect(b->bCardData[c][0] == 0, "another row was sent");
      }
      return;
    }
    case 101:
    case 301: {
      const CMD_S_LandScore* b = sub == 101 ? BodyOf<CMD_S_LandScore, 101>(msg)
                                            : BodyOf<CMD_S_LandScore, 301>(msg);
      if (b == nullptr) return Expect(false, "call not readable");
      // Once a call has moved the model to another status, the turn and the multiple are no longer
      // compared with this message.
      if (model->m_bGameStatus == STATUS_SCORE || model->m_bGameStatus == STATUS_DOUBLE_SCORE) {
        Expect(t.m_wCurrentUser == b->wCurrentUser, "next caller");
        Expect(t.m_wMultiple == b->bLandScore, "multiple after a call");
      }
      return;
    }
    case 109:
    case 309: {
      const CMD_S_GrabLandlord* b = sub == 109 ? BodyOf<CMD_S_GrabLandlord, 109>(msg)
                                               : BodyOf<CMD_S_GrabLandlord, 309>(msg);
      if (b == nullptr) return Expect(false, "grab not readable");
      Expect(t.m_wCurrentUser == b->wCurrentUser, "next after a grab");
      // The model holds 3 for a chair that grabbed and 4 for one that declined. The chair is
      // tested first, so a bad one fails without being used as an index.
      Expect(b->wGrabUser < 3 && t.m_bCallState[b->wGrabUser] == (b->bGrab ? 3 : 4), "grab state");
      return;
    }
    case 106: {
      const auto* b = BodyOf<CMD_S_BrightStart, 106>(msg);
      if (b == nullptr) return Expect(false, "bright start not readable");
      Expect(t.m_wBankerUser == b->wLandUser, "landlord");
      // The landlord holds the 17 dealt cards plus the 3 bottom cards.
      Expect(b->wLandUser < 3 && t.m_vwPlayingCardsCount[b->wLandUser] == 20, "landlord's count");
      Expect(std::memcmp(t.m_bBottomCards, b->bBackCard, 3) == 0, "bottom cards");
      return;
    }
    case 306: {
      const auto* b = BodyOf<CMD_LZ_S_BrightStart, 306>(msg);
      if (b == nullptr) return Expect(false, "bright start not readable");
      Expect(t.m_wBankerUser == b->wLandUser, "landlord");
      return;
    }
    case 102: {
      const auto* b = BodyOf<CMD_S_GameStart, 102>(msg);
      if (b == nullptr) return Expect(false, "game start not readable");
      Expect(model->m_bGameStatus == STATUS_PLAYING, "status at the start");
      Expect(t.m_wBankerUser == b->wLandUser && t.m_wCurrentUser == b->wCurrentUser,
             "landlord and first player");
      Expect(b->wLandUser < 3 && t.m_vwPlayingCardsCount[b->wLandUser] == 20, "landlord's count");
      return;
    }
    case 302: {
      const auto* b = BodyOf<CMD_LZ_S_GameStart, 302>(msg);
      if (b == nullptr) return Expect(false, "game start not readable");
      Expect(model->m_bGameStatus == STATUS_PLAYING, "status at the start");
      Expect(t.m_wBankerUser == b->wLandUser && t.m_wCurrentUser == b->wCurrentUser,
             "landlord and first player");
      Expect(b->wLandUser < 3 && t.m_vwPlayingCardsCount[b->wLandUser] == 20, "landlord's count");
      // Only the low four bits are compared, so 0x35 and 0x05 count as the same rank. A rank of 0
      // is refused even when both sides agree on it.
      Expect((t.m_bLzCard & 0x0F) == (b->bLaiziCard & 0x0F) && (b->bLaiziCard & 0x0F) != 0,
             "wildcard rank");
      Expect(std::memcmp(t.m_bBottomCards, b->bBackCard, 3) == 0, "bottom cards");
      return;
    }
    case 103:
    case 303: {
      uint16_t player = 0, next = 0;
      uint8_t n = 0;
      const uint8_t* cards = nullptr;
      // The two plays are separate message classes, so their fields are copied into common locals.
      // The cards pointer still refers to the message body and is good only during this call.
      if (sub == 103) {
        const auto* m = dynamic_cast<const net_recv::CServerOutCard*>(msg);
        if (m == nullptr) return Expect(false, "play not readable");
        player = m->body.wOutCardUser, next = m->body.wCurrentUser, n = m->body.bCardCount;
        cards = m->body.bCardData;
      } else {
        const auto* m = dynamic_cast<const net_recv::lz_CServerOutCard*>(msg);
        if (m == nullptr) return Expect(false, "play not readable");
        player = m->body.wOutCardUser, next = m->body.wCurrentUser, n = m->body.bCardCount;
        cards = m->body.bCardData;
      }
      ++plays_;
      Expect(player < 3 && n >= 1 && n <= 20, "play of " + std::to_string(n) + " cards");
      // The check above only records a bad chair; this return keeps it from indexing the counts
      // below.
      if (player >= 3) return;
      Expect(t.m_wCurrentUser == next, "next player after a play");
      // With 17 cards before and a play of 5, the model must now hold 12, since 12 + 5 = 17.
      Expect(t.m_vwPlayingCardsCount[player] + n == countsBefore_[player], "cards taken from the hand");
      // The cards must match in the order sent, not just as a set.
      Expect(t.m_bTurnCardCount == n && std::memcmp(t.m_bTurnCardData, cards, n) == 0, "turn cards");
      return;
    }
    case 104:
    case 304: {
      const CMD_S_PassCard* b = sub == 104 ? BodyOf<CMD_S_PassCard, 104>(msg)
                                           : BodyOf<CMD_S_PassCard, 304>(msg);
      if (b == nullptr) return Expect(false, "pass not readable");
      Expect(t.m_wCurrentUser == b->wCurrentUser, "next player after a pass");
      // A pass that opens a new round must leave no cards on the turn for the next player to beat.
      if (b->bNewTurn != 0) Expect(t.m_bTurnCardCount == 0, "a new round keeps the turn");
      for (int c = 0; c < 3; ++c) Expect(t.m_vwPlayingCardsCount[c] == countsBefore_[c], "a pass changed a count");
      return;
    }
    case 105:
    case 305: {
      const CMD_S_GameEnd* b = sub == 105 ? BodyOf<CMD_S_GameEnd, 105>(msg)
                                          : BodyOf<CMD_S_GameEnd, 305>(msg);
      if (b == nullptr) return Expect(false, "settlement not readable");
      ++settlements_;
      Expect(model->m_bGameStatus == STATUS_FREE, "status after the settlement");
      // A landlord's 20 against -10 for each of the other two passes; 20, -10, 0 does not.
      Expect(b->lGameScore[0] + b->lGameScore[1] + b->lGameScore[2] == 0, "scores do not sum to 0");
      std::memcpy(lastScores_, b->lGameScore, sizeof(lastScores_));
      int zeroCounts = 0;
      // The message packs the left cards of the three chairs one after another, and this is where
      // the current chair's begin. With counts 0, 5 and 3, chair 1 starts at 0 and chair 2 at 5.
      unsigned at = 0;
      for (int c = 0; c < 3; ++c) {
        // What the model tracked through the whole hand is what the server counted.
        Expect(countsBefore_[c] == b->bCardCount[c],
               "chair " + std::to_string(c) + " holds " + std::to_string(countsBefore_[c]) +
                   " by the model, " + std::to_string(b->bCardCount[c]) + " by the server");
        zeroCounts += b->bCardCount[c] == 0 ? 1 : 0;
        // Only the own hand can be compared card by card. The limits keep both reads within a 20
        // card row and the 54 cards of the message, and the offset still advances when the
        // comparison is skipped.
        if (c == own && b->bCardCount[c] <= 20 && at + b->bCardCount[c] <= 54) {
          Expect(Sorted(t.m_bHandCardData[c], b->bCardCount[c]) ==
                     Sorted(b->bCardData + at, b->bCardCount[c]),
                 "own left cards");
        }
        at += b->bCardCount[c];
      }
      // A hand ends when one player runs out, so no empty hand, or more than one, is a problem.
      Expect(zeroCounts == 1, "exactly one hand is empty at the end");
      return;
    }
    default:
      return;
  }
}

}  // namespace e2e
