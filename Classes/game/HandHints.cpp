/*
 * Feeds the own hand and the cards on the table to the CGameLogic search, both sorted by the rules
 * object first because the search works on sorted cards. One function hands the whole result back
 * for stepping through hints; the other walks its own result for the first play that ends in two
 * picked cards. Both sort local copies, so the caller's hand keeps its order.
 */
#include "game/HandHints.h"

#include <cstring>

#include "database/CLandlordGame.h"

namespace hand_hints {

uint8_t SearchAnswers(const HandRules& rules, const uint8_t* hand, uint8_t handCount,
                      tagAllCanOutCard& found) {
  uint8_t handCards[20] = {};
  const uint8_t count = handCount > 20 ? 20 : handCount;
  std::memcpy(handCards, hand, count);
  rules.sortCards(handCards, count);
  uint8_t turn[20] = {};
  const uint8_t turnCount = rules.searchTurnCards(turn);
  rules.sortCards(turn, turnCount);
  CGameLogic::Logic()->SearchAllOutCard(handCards, count, turn, turnCount, found, false);
  return turnCount;
}

LzCards GrowPickedPair(const HandRules& rules, const uint8_t* hand, uint8_t handCount,
                       const LzCards& picked) {
  LzCards none;
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  const uint8_t turnType = table.m_bTurnCardCount == 0 ? 0 : table.m_bTurnCardType;
  if (table.m_bTurnCardCount != 0 && turnType != CT_SingleLine && turnType != CT_Bomb) return none;
  if (picked.count != 2) return none;
  const CGameLogic* logic = CGameLogic::Logic();
  const uint8_t first = picked.cards[0];
  const uint8_t second = picked.cards[1];
  const uint8_t firstRank = logic->GetCardLogicValue(first);
  const uint8_t secondRank = logic->GetCardLogicValue(second);
  // Two cards of one rank cannot begin a line; when leading or facing a bomb they may still grow.
  if (turnType == CT_SingleLine && firstRank == secondRank) return none;
  uint8_t handCards[20] = {};
  const uint8_t count = handCount > 20 ? 20 : handCount;
  std::memcpy(handCards, hand, count);
  rules.sortCards(handCards, count);
  static const uint8_t kAssumed[5] = {0x07, 0x06, 0x05, 0x04, 0x03};
  uint8_t turn[20] = {};
  uint8_t turnCount = 5;
  bool equalTop = true;
  if (table.m_bTurnCardCount == 0) {
    // Leading leaves nothing to beat, so five assumed cards serve as the turn and equalTop stays
    // true.
    std::memcpy(turn, kAssumed, 5);
  } else {
    turnCount = rules.searchTurnCards(turn);
    rules.sortCards(turn, turnCount);
    equalTop = false;
  }
  tagAllCanOutCard found{};
  logic->SearchAllOutCard(handCards, count, turn, turnCount, found, equalTop);
  // Plays lie back to back in cbCardData: with lengths 5 and 6, the second starts at offset 5. The
  // offset must therefore advance before any candidate is skipped.
  int offset = 0;
  for (int i = 0; i < found.cbCardTypeCount; ++i) {
    const int len = found.cbEachHandCardCount[i];
    uint8_t cand[20] = {};
    std::memcpy(cand, found.cbCardData + offset, len > 20 ? 20 : len);
    offset += len;
    if (len < 2) continue;
    rules.sortCards(cand, static_cast<uint8_t>(len));
    // Candidates are sorted highest first, so the picks must match the two lowest cards in that
    // order: picking 4 then 3 fits 7 6 5 4 3, picking 3 then 4 does not.
    if (logic->GetCardLogicValue(cand[len - 1]) != secondRank ||
        logic->GetCardLogicValue(cand[len - 2]) != firstRank) {
      continue;
    }
    // The match is by rank only, so the picked cards themselves replace the ones the search chose.
    cand[len - 1] = second;
    cand[len - 2] = first;
    return LzCards::of(cand, len);
  }
  return none;
}

}  // namespace hand_hints
