// The restored table (23/101): the server sends the whole table to a client that sits down
// again or reconnects. The body has no status byte; it is read by the status the game-frame
// option message set just before, and the status itself stays as it is.
#include <cstring>

#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "logic/CGameLogic.h"
#include "observer/CMsgNetInDDZ.h"
#include "protocol/GameRecvMessages.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/WildcardRecords.h"
#include "table/CPlayRules.h"

namespace {

// The hands of a calling table: each row's first n bytes, n being the own row's card count.
void RestoreCallingHands(CGameTable& table, const uint8_t rows[3][20], uint16_t ownChair) {
  // Only the own row is counted, and that count is used for all three chairs: 17 non-zero bytes in
  // the own row give every chair 17 cards. The copy takes the first n bytes, so the cards must be
  // packed at the front of the row. Without an own chair (0xFFFF) n stays 0 and all three hands
  // end up empty.
  unsigned int n = 0;
  if (ownChair < 3) {
    for (int i = 0; i < 20; ++i) n += rows[ownChair][i] != 0 ? 1 : 0;
  }
  for (int c = 0; c < 3; ++c) table.m_vwPlayingCardsCount[c] = static_cast<uint16_t>(n);
  // The copy below writes only n bytes of each row, so the rows are cleared first; otherwise cards
  // of an earlier, longer hand would remain behind the new ones.
  std::memset(table.m_bHandCardData, 0, sizeof(table.m_bHandCardData));
  for (int c = 0; c < 3; ++c) std::memcpy(table.m_bHandCardData[c], rows[c], n);
}

// The hands of a table in play: each chair's own count of cards (at most a row).
void RestorePlayingHands(CGameTable& table, const uint8_t rows[3][20], const uint8_t counts[3]) {
  std::memset(table.m_bHandCardData, 0, sizeof(table.m_bHandCardData));
  for (int c = 0; c < 3; ++c) {
    // A row has 20 bytes, so the count is capped before it is used as a copy length. A count of 23
    // is logged and becomes 20, both in the table and in the copy.
    const uint8_t n = counts[c] > 20 ? 20 : counts[c];
    if (n != counts[c]) engine::log("restore: chair %d holds %d cards, 20 kept", c, counts[c]);
    table.m_vwPlayingCardsCount[c] = n;
    std::memcpy(table.m_bHandCardData[c], rows[c], n);
  }
}

void RestoreTurn(CGameTable& table, uint8_t count, const uint8_t cards[20]) {
  // The capped count is stored first because the copy uses it as its length, and the callers use
  // it again when they work out the type of the turn. A count of 0 leaves an empty turn.
  table.m_bTurnCardCount = count > 20 ? 20 : count;
  std::memset(table.m_bTurnCardData, 0, sizeof(table.m_bTurnCardData));
  std::memcpy(table.m_bTurnCardData, cards, table.m_bTurnCardCount);
}

}  // namespace

// Works in two steps: the cast proves that the message is a restored table, then the game kind
// picks the reader. The status is the one CMsgNetInRoom stored from 23/100, and it decides which
// record the body is read as, so that message has to be handled before this one.
void CMsgNetInDDZ::RestoreTable(const CNetMsg* msg, bool wildcard) {
  const auto* scene = As<net_recv::CGfGameScene>(msg, "net_recv::CGfGameScene");
  if (scene == nullptr) return;
  const uint8_t status = game_->m_bGameStatus;
  const uint16_t own = OwnChair();
  // The log shows chair 0 both for chair 0 and for a player without a chair.
  engine::log("--- gamestate %d free = %d score = %d, playing = %d chairid = %d", status,
              STATUS_FREE, STATUS_SCORE, STATUS_PLAYING, IsChair(own) ? own : 0);
  if (wildcard) {
    RestoreWildcard(*scene, status);
  } else {
    RestoreClassic(*scene, status);
  }
}

void CMsgNetInDDZ::RestoreClassic(const net_recv::CGfGameScene& scene, uint8_t status) {
  CGameTable& table = game_->GetGameTable();
  // Each case reads the body into a local record before it writes anything, so a body that ReadAs
  // refuses leaves the table untouched and posts nothing.
  switch (status) {
    case STATUS_FREE: {
      engine::log("***[[[my played scene at: free]]]***");
      CMD_S_StatusFree s;
      if (!scene.ReadAs(s)) return;
      // A free table has no hands or turn to restore. Only the base score is taken, and the return
      // without FinishRestore means that EN_NOTIFY_USER_RETURN is not posted.
      game_->m_lBaseScore = s.lBaseScore;
      return;
    }
    case STATUS_SCORE: {
      engine::log("***[[[my played scene at: score]]]***");
      CMD_S_StatusScore s;
      if (!scene.ReadAs(s)) return;
      table.m_wCurrentUser = s.wCurrentUser;
      RestoreCallingHands(table, s.bCardData, OwnChair());
      std::memcpy(table.m_bCallState, s.bScoreInfo, 3);
      game_->m_lBaseScore = s.lBaseScore;
      // A land score of 0 is stored as a multiple of 1, while 2 or 3 is kept as it is.
      table.m_wMultiple = s.bLandScore == 0 ? 1 : s.bLandScore;
      FinishRestore(s.bUserTrustee, /*wildcard=*/false);
      return;
    }
    case STATUS_DOUBLE_SCORE: {
      engine::log("***[[[my played scene at: double_score]]]*** sizeof(CMD_S_StatusDoubleScore):%d",
                  static_cast<int>(sizeof(CMD_S_StatusDoubleScore)));
      CMD_S_StatusDoubleScore s;
      if (!scene.ReadAs(s)) return;
      table.m_wMultiple = s.bLandScore;
      table.m_wCurrentUser = s.wCurrentUser;
      table.m_wBankerUser = s.wLandUser;
      RestoreCallingHands(table, s.bCardData, OwnChair());
      std::memcpy(table.m_bCallState, s.bScoreInfo, 3);
      game_->m_lBaseScore = s.lBaseScore;
      FinishRestore(s.bUserTrustee, /*wildcard=*/false);
      return;
    }
    case STATUS_BRIGHT:
    case STATUS_PLAYING: {
      engine::log("***[[[my played scene at: playing]]]***");
      CMD_S_StatusPlay s;
      if (!scene.ReadAs(s)) return;
      std::memcpy(table.m_bBottomCards, s.bBackCard, 3);
      game_->m_lBaseScore = s.lBaseScore;
      table.m_wBankerUser = s.wLandUser;
      table.m_wMultiple = s.bLandScore;
      table.m_wCurrentUser = s.wCurrentUser;
      table.m_wLastOutUser = s.wLastOutUser;
      RestorePlayingHands(table, s.bCardData, s.bCardCount);
      RestoreTurn(table, s.bTurnCardCount, s.bTurnCardData);
      // Both types are worked out here from the restored turn, so RestoreTurn has to run first; it
      // also supplies the capped count.
      table.m_bTurnCardType =
          CGameLogic::Logic()->GetCardType(table.m_bTurnCardData, table.m_bTurnCardCount);
      // PlayType takes the cards and their replaced reading. The classic game replaces nothing, so
      // the same array is passed for both.
      table.m_bTurnPlayType =
          CPlayRules().PlayType(table.m_bTurnCardData, table.m_bTurnCardData, table.m_bTurnCardCount);
      table.m_bShowCards = s.bBrightCard;
      FinishRestore(s.bUserTrustee, /*wildcard=*/false);
      return;
    }
    default:
      engine::log("restore: no table in status %d", status);
      return;
  }
}

void CMsgNetInDDZ::RestoreWildcard(const net_recv::CGfGameScene& scene, uint8_t status) {
  CGameTable& table = game_->GetGameTable();
  switch (status) {
    case STATUS_FREE: {
      engine::log("***[[[my played scene at: free]]]***");
      CMD_S_StatusFree s;
      if (!scene.ReadAs(s)) return;
      game_->m_lBaseScore = s.lBaseScore;
      return;
    }
    case STATUS_SCORE: {
      engine::log("***[[[----LZ---my played scene at: score]]]***");
      CMD_LZ_S_StatusScore s;
      if (!scene.ReadAs(s)) return;
      table.m_wCurrentUser = s.wCurrentUser;
      RestoreCallingHands(table, s.bCardData, OwnChair());
      std::memcpy(table.m_bCallState, s.bScoreInfo, 3);
      game_->m_lBaseScore = s.lBaseScore;
      table.m_wMultiple = s.wLandScore == 0 ? 1 : s.wLandScore;
      table.m_bCallStep = s.bKeep;
      FinishRestore(s.bUserTrustee, /*wildcard=*/true);
      return;
    }
    case STATUS_DOUBLE_SCORE: {
      engine::log(
          "***[[[----lz------my played scene at: double_score]]]*** "
          "sizeof(CMD_S_StatusDoubleScore):%d",
          static_cast<int>(sizeof(CMD_S_StatusDoubleScore)));
      CMD_LZ_S_StatusDoubleScore s;
      if (!scene.ReadAs(s)) return;
      table.m_wMultiple = s.wLandScore;
      table.m_wCurrentUser = s.wCurrentUser;
      RestoreCallingHands(table, s.bCardData, OwnChair());
      std::memcpy(table.m_bCallState, s.bScoreInfo, 3);
      game_->m_lBaseScore = s.lBaseScore;
      FinishRestore(s.bUserTrustee, /*wildcard=*/true);
      return;
    }
    case STATUS_PLAYING: {
      engine::log("***[[[-lz--------my played scene at: playing]]]***");
      CMD_LZ_S_StatusPlay s;
      if (!scene.ReadAs(s)) return;
      std::memcpy(table.m_bBottomCards, s.bBackCard, 3);
      game_->m_lBaseScore = s.lBaseScore;
      table.m_wBankerUser = s.wLandUser;
      table.m_wMultiple = s.wLandScore;
      table.m_wCurrentUser = s.wCurrentUser;
      table.m_wLastOutUser = s.wLastOutUser;
      RestorePlayingHands(table, s.bCardData, s.bCardCount);
      RestoreTurn(table, s.bTurnCardCount, s.bTurnCardData);
      std::memset(table.m_bTurnReplaceCard, 0, sizeof(table.m_bTurnReplaceCard));
      // The length is the count that RestoreTurn has just capped, so this line must stay behind
      // that call and copies at most 20 bytes.
      std::memcpy(table.m_bTurnReplaceCard, s.bTurnChangeCardData, table.m_bTurnCardCount);
      table.m_bLzCard = s.bLaiziCard;
      // The logic object gets the low four bits only, for example 0x0B from 0x2B, while the table
      // keeps the whole byte.
      game_->GetGameLogiclz().SetLaiZiCard(s.bLaiziCard & 0x0F);
      // The type is judged by the replaced reading, not by the cards as they were dealt.
      table.m_bTurnCardType =
          CGameLogic::Logic()->GetNomalCardType(table.m_bTurnReplaceCard, table.m_bTurnCardCount);
      // The rules object is built with m_bLzCard, so the wildcard must already be in the table at
      // this point.
      table.m_bTurnPlayType = CPlayRules(/*wildcardGame=*/true, table.m_bLzCard)
                                  .PlayType(table.m_bTurnCardData, table.m_bTurnReplaceCard,
                                            table.m_bTurnCardCount);
      FinishRestore(s.bUserTrustee, /*wildcard=*/true);
      return;
    }
    default:  // STATUS_BRIGHT is not restored on a wildcard table
      engine::log("restore: no wildcard table in status %d", status);
      return;
  }
}

// Must be called last, when the table is filled, because its notifications make listeners read the
// table. The return is announced first, then the trustee states. One event record is reused for
// the three chairs: with {0, 1, 0} a single EN_NOTIFY_USER_TRUSTEE is posted while the record
// names chair 1, and after the loop the record names chair 2. A listener therefore has to read it
// during the delivery.
void CMsgNetInDDZ::FinishRestore(const uint8_t trustee[3], bool wildcard) {
  Post(EN_NOTIFY_USER_RETURN);
  CGameTable& table = game_->GetGameTable();
  for (uint16_t c = 0; c < 3; ++c) {
    auto& event = wildcard ? table.m_LzTrustee : table.m_Trustee;
    event.wChairID = c;
    event.wTrustee = trustee[c];
    if (trustee[c] != 0) Post(EN_NOTIFY_USER_TRUSTEE);
  }
}
