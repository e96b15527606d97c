// The state of the one table the local player sits at, held inside the table model. The
// game-message handler and the local guide game write it; the table scenes read it after
// each notification.
//
// Cards are card bytes (high nibble colour 0-3, 4 jokers; low nibble value 1 = A ... 13 = K;
// 0x4E small joker, 0x4F big joker; 0 an empty slot). Chairs are 0, 1, 2; 0xFFFF is none.
//
// Threads: main thread only, no locking.
#pragma once

#include <cstdint>

#include "protocol/records/LandlordRecords.h"
#include "protocol/records/WildcardRecords.h"
#include "table/CallState.h"  // the per-chair codes of m_bCallState

// A new record is all zero ("cleared"); the model runs initData() once at creation.
struct CGameTable {
  static constexpr uint16_t kNoChair = 0xFFFF;
  static constexpr uint16_t kNoLastChair = 255;  // the last acting chair after initData()
  static constexpr int kChairs = 3;
  static constexpr int kMaxHandCards = 20;

  // Empties the classic settlement and the random task; last acting chair 255; turn type
  // and turn count 0. Everything else keeps its value.
  void initData();

  uint8_t m_bBottomCards[3] = {};  // the landlord's three extra cards of the hand
  uint8_t m_bLzCard = 0;           // wildcard game: its value nibble is the wildcard rank
  // One row per chair; only the first m_vwPlayingCardsCount[chair] bytes count. Rows the
  // client does not know stay 0.
  uint8_t m_bHandCardData[kChairs][kMaxHandCards] = {};
  uint16_t m_vwPlayingCardsCount[kChairs] = {};  // cards left in each hand
  uint16_t m_wDealCount = 0;                     // cards dealt to each player this hand
  uint8_t m_bTurnCardType = 0;                   // CardType (classic) or LzCardType code (wildcard)
  // The turn's play as the table's play check reads it (the wildcard game tells soft and
  // wildcard bombs apart); worked out once when the play arrives, read by the scenes.
  uint8_t m_bTurnPlayType = 0;
  uint8_t m_bTurnCardCount = 0;                  // 0: the next player leads
  uint8_t m_bTurnCardData[kMaxHandCards] = {};   // the cards to beat, as received
  uint8_t m_bTurnReplaceCard[kMaxHandCards] = {};  // wildcard game: wildcards replaced
  uint16_t m_wLastOutUser = 0;        // called, grabbed, played or passed last; landlord at start
  uint16_t m_wBankerUser = 0;         // the landlord; kNoChair from a deal until known
  uint16_t m_wCurrentUser = 0;        // the chair to act next; kNoChair when none
  uint16_t m_wLastPlayer = 0;         // guide game: the chair of the last play
  CMD_S_GameEnd m_GameEnd = {};       // last classic settlement, as received
  CMD_LZ_S_GameEnd m_LzGameEnd = {};  // last wildcard settlement, as received
  uint16_t m_wMultiple = 0;           // the score multiple; 1 from each deal
  // Per chair: 0 none, 1 called, 2 did not call, 3 grabbed (or doubled), 4 did not grab.
  uint8_t m_bCallState[kChairs] = {};
  uint8_t m_bCallStep = 0;                // guide game: call and grab answers given this hand
  uint8_t m_bGrabFlag = 0;                // the last grab answer: 1 grabbed, 0 refused
  uint8_t m_bShowCards = 0;               // non-zero: the landlord plays with open cards
  CMD_S_RandomTask m_RandomTask = {};     // bTaskType, bCardType, bKeyCard, lCredit
  CMD_S_SendAllCard m_AllCards = {};      // the last revealed hands (17/114)
  CMD_C_UserTrustee m_Trustee = {};       // classic: last trustee change (chair, flag)
  CMD_LZ_C_UserTrustee m_LzTrustee = {};  // wildcard: the same
  CMD_S_UserOffline m_Offline = {};       // last connection-state change (chair, flag)
};
