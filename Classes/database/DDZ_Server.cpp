/*
 * Plays one guide hand by changing the table model step by step and posting what happened.
 * GameBegin deals and CallScore gathers answers until a landlord is found, then runs GameStart.
 * StartGame has to be called next to open the play, after which OutCard and PassCard move the turn
 * around until an emptied hand leads to GameEnd. The steps share their state through the table
 * record, which is written before the matching notification goes out so that listeners read the
 * new state.
 */
#include "database/DDZ_Server.h"

#include <cstring>

#include "base/CMessageCenter.h"
#include "base/CNotification.h"
#include "database/CLandlordGame.h"
#include "database/TableConsistency.h"
#include "engine/core/Log.h"
#include "logic/CGameLogic.h"
#include "protocol/records/LandlordRecords.h"
#include "table/CPlayRules.h"

const uint8_t DDZ_Server::kGuideHands[3][17] = {
    {0x3B, 0x1D, 0x05, 0x03, 0x16, 0x22, 0x08, 0x2C, 0x29, 0x2A, 0x13, 0x23, 0x33, 0x0D, 0x17, 0x2D,
     0x02},
    {0x04, 0x06, 0x07, 0x25, 0x26, 0x27, 0x31, 0x32, 0x34, 0x37, 0x38, 0x39, 0x3A, 0x3C, 0x1A, 0x1B,
     0x3D},
    {0x01, 0x09, 0x0A, 0x0B, 0x0C, 0x11, 0x14, 0x15, 0x18, 0x19, 0x1C, 0x24, 0x28, 0x2B, 0x35, 0x36,
     0x21},
};
const uint8_t DDZ_Server::kGuideBottom[3] = {0x4E, 0x4F, 0x12};

namespace {

constexpr uint8_t kDealCount = 17;

// AndroidOutCard takes a turn count of zero as a free lead, so after this the next chair may play
// anything.
void ClearTurn(CGameTable& table) {
  table.m_bTurnCardType = 0;
  table.m_bTurnPlayType = 0;
  table.m_bTurnCardCount = 0;
  std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
  std::memset(table.m_bTurnReplaceCard, 0, sizeof(table.m_bTurnReplaceCard));
}

}  // namespace

// A null game selects the process-wide model. The two pointers refer to parts of that model, so it
// must outlive this object; game_ has to stay declared first because they are initialised from it.
DDZ_Server::DDZ_Server(CLandlordGame* game)
    : game_(game != nullptr ? game : CLandlordGame::Game()),
      m_pGameTable(&game_->GetGameTable()),
      m_pGameLogic(&game_->GetGameLogic()) {}

DDZ_Server::~DDZ_Server() = default;

bool DDZ_Server::init() { return true; }

CGameLogic* DDZ_Server::RobotLogic() {
  static CGameLogic* logic = new CGameLogic();
  return logic;
}

void DDZ_Server::Post(int id, unsigned int value) {
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(static_cast<EN_NOTIFY_ID>(id), nullptr, false, value));
}

uint16_t DDZ_Server::NextChair() const {
  return static_cast<uint16_t>((m_pGameTable->m_wCurrentUser + 1) % 3);
}

void DDZ_Server::GameBegin() {
  CGameTable& table = *m_pGameTable;
  game_->m_bGameStatus = STATUS_SCORE;
  table.m_bCallStep = 0;
  // Whole rows are cleared: a landlord's row of the last hand still holds 20 cards.
  std::memset(table.m_bHandCardData, 0, sizeof(table.m_bHandCardData));
  for (int c = 0; c < 3; ++c) {
    table.m_vwPlayingCardsCount[c] = kDealCount;
    std::memcpy(table.m_bHandCardData[c], kGuideHands[c], kDealCount);
  }
  std::memcpy(table.m_bBottomCards, kGuideBottom, 3);
  SendCard();
  VerifyTableConsistency(*game_, "guide deal");
}

void DDZ_Server::SendCard() {
  CGameTable& table = *m_pGameTable;
  table.m_wCurrentUser = 0;
  table.m_wBankerUser = kInvalidChair;
  table.m_wLastOutUser = 0;
  game_->m_bGameStatus = STATUS_SCORE;
  // Set before the announcement, so that the scenes read the new deal's count.
  table.m_wDealCount = kDealCount;
  Post(EN_NOTIFY_SEND_CARD, 0);
}

// m_bCallStep counts the answers: 0 to 2 are the call round, 3 to 5 the grab round. If chair 0
// calls at once, chairs 1 and 2 answer at 3 and 4; a refusal at 4 ends the round, while a grab at
// 4 gives chair 0 a last answer at 5. Whoever accepted last is the landlord.
void DDZ_Server::CallScore(uint8_t answer) {
  CGameTable& table = *m_pGameTable;
  const uint8_t status = game_->m_bGameStatus;
  if (status != STATUS_SCORE && status != STATUS_DOUBLE_SCORE) {
    engine::log("-- call score fail -- no state is %d", status);
  }
  if (table.m_wCurrentUser >= 3) {
    engine::log("call score: no chair to answer (%d)", table.m_wCurrentUser);
    return;
  }
  const bool accepted = answer != kRefuse;
  table.m_wLastOutUser = table.m_wCurrentUser;
  if (accepted) {
    table.m_wBankerUser = table.m_wCurrentUser;
  } else if (table.m_bCallStep <= 2) {
    // The table scenes read 255 as a refusal to call (and set the multiple to 1). Later
    // refusals (a grab, the open hand) keep the multiple: no scene would put it back.
    table.m_wMultiple = 255;
  }
  if (table.m_bCallStep <= 2) {
    if (!accepted && table.m_bCallStep == 2) {  // nobody called: the same cards again
      // GameBegin sets the step and the chair back to 0; without the return, the increments below
      // would skip the first caller of the new deal.
      GameBegin();
      return;
    }
    if (accepted) {
      // Skips what is left of the call round: the increment below makes this 3, the first grab
      // step, whichever chair called.
      table.m_bCallStep = 2;
      game_->m_bGameStatus = STATUS_DOUBLE_SCORE;
      table.m_wMultiple = 1;
    }
  } else if (table.m_bCallStep <= 5) {
    table.m_bGrabFlag = accepted ? 1 : 0;
    if (accepted) table.m_wMultiple = static_cast<uint16_t>(table.m_wMultiple * 2);
  }
  table.m_bCallStep = static_cast<uint8_t>(table.m_bCallStep + 1);
  table.m_wCurrentUser = NextChair();
  if (game_->m_bGameStatus == STATUS_SCORE || table.m_bCallStep == 3) {
    Post(EN_NOTIFY_LAND_SCORE, 1);
  } else {
    Post(EN_NOTIFY_GRAB_LANDLORD, 1);
  }
  if (table.m_bCallStep == 6 || (table.m_bCallStep == 5 && !accepted)) {
    // GameStart does not choose the chair to play, and NextChair() has just moved past the last
    // answer, so the turn is given to the landlord here.
    table.m_wCurrentUser = table.m_wBankerUser;
    GameStart();
  }
  VerifyTableConsistency(*game_, "guide call");
}

void DDZ_Server::AndroidCallScore(float /*dt*/) { CallScore(kRefuse); }

void DDZ_Server::GameStart() {
  CGameTable& table = *m_pGameTable;
  const uint16_t landlord = table.m_wBankerUser;
  if (landlord >= 3) {
    engine::log("guide game start without a landlord (%d)", landlord);
    return;
  }
  table.m_wLastOutUser = landlord;
  table.m_vwPlayingCardsCount[landlord] = 20;
  // The bottom cards fill slots 17 to 19 of the row, so the landlord must still hold exactly the
  // dealt 17 when this runs.
  std::memcpy(table.m_bHandCardData[landlord] + kDealCount, table.m_bBottomCards, 3);
  for (int c = 0; c < 3; ++c) {
    m_pGameLogic->SortCardList(table.m_bHandCardData[c],
                               static_cast<uint8_t>(table.m_vwPlayingCardsCount[c]), 0);
  }
  ClearTurn(table);
  table.m_wMultiple = 1;
  game_->m_bGameStatus = STATUS_BRIGHT;
  Post(EN_NOTIFY_BRIGHT_START, 1);
  VerifyTableConsistency(*game_, "guide game start");
}

// Play begins: the status moves on as the server's game start moves it, so the table that
// reads the status lets the landlord play.
void DDZ_Server::StartGame() {
  game_->m_bGameStatus = STATUS_PLAYING;
  Post(EN_NOTIFY_GAME_START, 1);
}

// `cards` must not point into the chair's hand or the turn cards, because both are changed before
// it is copied. Whether the play beats the turn is not tested here; AndroidOutCard compares before
// it calls.
void DDZ_Server::OutCard(const uint8_t* cards, uint8_t n) {
  CGameTable& table = *m_pGameTable;
  const uint16_t player = table.m_wCurrentUser;
  engine::log("DDZ_Server::OutCard %d", player);
  if (player >= 3 || cards == nullptr || n == 0 || n > 20) {
    engine::log("guide play of %d cards by chair %d refused", n, player);
    return;
  }
  uint8_t* row = table.m_bHandCardData[player];
  const uint8_t held = static_cast<uint8_t>(table.m_vwPlayingCardsCount[player]);
  // A play of cards the chair does not hold changes nothing.
  if (!m_pGameLogic->RemoveCard(cards, n, row, held)) {
    engine::log("guide play: chair %d does not hold these %d cards", player, n);
    return;
  }
  // A result below zero wraps to a large value, which the next line turns into an empty hand: 5
  // held minus 2 leaves 3, but 3 minus 5 would give 65534 and so 0.
  const unsigned int left = static_cast<uint16_t>(held - n);
  table.m_vwPlayingCardsCount[player] = static_cast<uint16_t>(left > 20 ? 0 : left);
  // The removal moves the kept cards forward; the freed slots at the end become empty.
  std::memset(row + table.m_vwPlayingCardsCount[player], 0,
              20 - table.m_vwPlayingCardsCount[player]);
  table.m_bTurnCardCount = n;
  std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
  std::memcpy(table.m_bTurnCardData, cards, n);
  // The guide game knows no wildcard: every card is read as itself, which the wildcard
  // table reads as the cards to beat.
  std::memset(table.m_bTurnReplaceCard, 0, sizeof(table.m_bTurnReplaceCard));
  std::memcpy(table.m_bTurnReplaceCard, cards, n);
  // A pass sets this as well, whereas m_wLastPlayer below changes only when cards are played;
  // PassCard needs that difference to see that the turn has come round.
  table.m_wLastOutUser = player;
  table.m_bTurnCardType = m_pGameLogic->GetCardType(cards, n);
  table.m_bTurnPlayType = CPlayRules().PlayType(cards, cards, n);
  table.m_wLastPlayer = player;
  if (table.m_bTurnCardType == CT_Missile) {
    table.m_bTurnCardCount = 0;  // nothing beats it: the same chair leads again
  } else {
    table.m_wCurrentUser = NextChair();
  }
  Post(EN_NOTIFY_OUT_CARD, 1);
  for (int c = 0; c < 3; ++c) {
    engine::log("m_pGameTable->m_vwPlayingCardsCount[%d]:%d", c, table.m_vwPlayingCardsCount[c]);
  }
  VerifyTableConsistency(*game_, "guide play");
  if (table.m_vwPlayingCardsCount[player] == 0) GameEnd();
}

void DDZ_Server::PassCard() {
  CGameTable& table = *m_pGameTable;
  engine::log("DDZ_Server::PassCard %d", table.m_wCurrentUser);
  table.m_wLastOutUser = table.m_wCurrentUser;
  table.m_wCurrentUser = NextChair();
  // With chair 0 the last to play, a pass by chair 1 moves the turn to 2 and clears nothing; a
  // pass by chair 2 brings it back to 0, who then leads freely.
  if (table.m_wCurrentUser == table.m_wLastPlayer) ClearTurn(table);  // the others passed
  Post(EN_NOTIFY_PASS_CARD, 1);
  VerifyTableConsistency(*game_, "guide pass");
}

void DDZ_Server::AndroidOutCard(float /*dt*/) {
  CGameTable& table = *m_pGameTable;
  const uint16_t chair = table.m_wCurrentUser;
  if (chair >= 3) {
    engine::log("guide robot: no chair to play (%d)", chair);
    return;
  }
  const uint8_t count = static_cast<uint8_t>(table.m_vwPlayingCardsCount[chair]);
  tagAllCanOutCard candidates;
  std::memset(&candidates, 0, sizeof(candidates));
  CGameLogic* logic = RobotLogic();
  logic->SearchAllOutCard(table.m_bHandCardData[chair], count, table.m_bTurnCardData,
                          table.m_bTurnCardCount, candidates, false);
  const bool leading = table.m_bTurnCardCount == 0;
  // Only the first candidate is considered; if it does not beat the turn the robot passes, even
  // when more were found.
  if (candidates.cbCardTypeCount > 0) {
    const uint8_t n = candidates.cbEachHandCardCount[0];
    uint8_t first[20] = {};
    // The cut keeps the copy inside `first`; a candidate of more than 20 cards is then rejected by
    // the test below.
    std::memcpy(first, candidates.cbCardData, n > 20 ? 20 : n);
    if (n <= 20 &&
        (leading || logic->CompareCard(table.m_bTurnCardData, first, table.m_bTurnCardCount, n))) {
      OutCard(first, n);
      return;
    }
  }
  PassCard();
}

void DDZ_Server::GameEnd() {
  CGameTable& table = *m_pGameTable;
  game_->m_bGameStatus = STATUS_FREE;
  const int32_t m = table.m_wMultiple;
  const uint16_t landlord = table.m_wBankerUser;
  const bool landlordLost = landlord < 3 && table.m_vwPlayingCardsCount[landlord] != 0;
  for (uint16_t c = 0; c < 3; ++c) {
    // The landlord plays for double, so the scores add up to zero: with multiple 1 and a winning
    // landlord in chair 1 they are -1, 2, -1.
    const int32_t share = c == landlord ? 2 * m : m;
    const bool won = c == landlord ? !landlordLost : landlordLost;
    table.m_GameEnd.lGameScore[c] = won ? share : -share;
  }
  Post(EN_NOTIFY_GAME_END, 1);
}
