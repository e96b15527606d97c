#include "logic/CHintSearch.h"

#include <cstring>

#include "logic/CGameLogic.h"
#include "logic/CardMask.h"
#include "logic/DeckHandSearch.h"
#include "logic/HintSearchSteps.h"
#include "logic/SortedHandSearch.h"

// Size of the candidate list. For a hand of h <= 20 cards, the list is filled by one of the
// leading listing, the group step (turn of 1 to 3 cards), the single-line, double-line or
// triple step, followed by the bombs and the missile:
// - leading: one candidate per rank, at most 15, holding the h <= 20 cards once each;
// - group step: at most one candidate per rank (15), each from its own group, so <= h bytes;
// - single or double line of n cards: at most one candidate per scanned position, positions
//   n-1 .. h-1, so <= 21-n candidates (<= 16 for n >= 5) and <= n(21-n) <= 110 bytes;
// - triples (m triples, L = 3m, 4m or 5m cards): a candidate starts at a card whose two lower
//   neighbours share its rank, which a rank of c cards offers c-2 times. With a ranks of four
//   and b of three (4a+3b <= 20, so 2a+b <= 10), and the m-1 lowest such ranks unable to start
//   a run of m, that is <= 11-m candidates of L <= 5m bytes: <= 140 bytes (m = 4), <= 10 lists;
// - bombs: <= 5 candidates, 20 bytes; missile: 1 candidate, 2 bytes.
// Hence at most 16 + 5 + 1 = 22 candidates and 140 + 20 + 2 = 162 bytes.
static_assert(MAX_HINT_COUNT >= 22 && MAX_HINT_CARDS >= 162, "hint list below its bound");

HintTurn CHintSearch::ReadTurn(const BYTE turnCards[], BYTE turnCount) const {
  HintTurn turn{};
  turn.type = logic_.GetCardType(turnCards, turnCount);
  turn.count = turnCount;
  if (turn.type == CT_Invalid) return turn;
  turn.value = logic_.GetCardLogicValue(turnCards[0]);
  switch (turn.type) {
    case CT_ThreeLine: turn.triples = BYTE(turnCount / 3); break;
    case CT_ThreeWithOne:
    case CT_ThreeLineWithSingles:
      turn.triples = BYTE(turnCount / 4);
      turn.wingsPerTriple = 1;
      break;
    case CT_ThreeWithPair:
    case CT_ThreeLineWithPairs:
      turn.triples = BYTE(turnCount / 5);
      turn.wingsPerTriple = 2;
      break;
    default: return turn;
  }
  // The turn's value: its first three neighbouring cards of equal value.
  for (int i = 0; i + 2 < turnCount; ++i) {
    const BYTE v = logic_.GetCardLogicValue(turnCards[i]);
    if (v == logic_.GetCardLogicValue(turnCards[i + 1]) &&
        v == logic_.GetCardLogicValue(turnCards[i + 2])) {
      turn.tripleValue = v;
      break;
    }
  }
  return turn;
}

bool CHintSearch::Search(const BYTE handCards[], BYTE handCount, const BYTE turnCards[],
                         BYTE turnCount, tagAllCanOutCard& out, bool equalTop) const {
  std::memset(&out, 0, sizeof(out));
  if (handCount > MAX_COUNT) return false;
  const HintTurn turn = ReadTurn(turnCards, turnCount);
  const uint64_t mask = cardmask::MaskOf(handCards, handCount);
  // Distinct deck cards fill one bit each; a repeated card shares one, a foreign byte sets
  // the no-card bit.
  const bool deckHand = (mask >> cardmask::kNoCard) == 0 && __builtin_popcountll(mask) == handCount;
  if (deckHand) return SearchDeckHand(mask, handCount, turn, equalTop, out);
  return SearchSortedHand(logic_, handCards, handCount, turn, equalTop, out);
}
