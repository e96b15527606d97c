#include "logic/CHintSearch.h"

#include <cassert>
#include <cstring>

#include "logic/CGameLogic.h"
#include "logic/CardMask.h"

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

void CHintSearch::Append(const BYTE cards[], int count) {
  // The bound above makes both limits unreachable; the check only guards the buffer.
  assert(out_->cbCardTypeCount < MAX_HINT_COUNT && used_bytes_ + count <= MAX_HINT_CARDS);
  if (out_->cbCardTypeCount >= MAX_HINT_COUNT || used_bytes_ + count > MAX_HINT_CARDS) return;
  BYTE* to = out_->cbCardData + used_bytes_;
  // Most candidates are a group of one to four cards: copied without a call.
  switch (count) {
    case 4: to[3] = cards[3]; [[fallthrough]];
    case 3: to[2] = cards[2]; [[fallthrough]];
    case 2: to[1] = cards[1]; [[fallthrough]];
    case 1: to[0] = cards[0]; [[fallthrough]];
    case 0: break;
    default: std::memcpy(to, cards, count);
  }
  out_->cbEachHandCardCount[out_->cbCardTypeCount++] = BYTE(count);
  used_bytes_ += count;
}

// Sorts the hand into hand_ (kind 0) with its logic values and its runs. A hand of distinct
// deck cards, the only kind a table deals, is sorted through its card mask without a single
// comparison; anything else takes the general sort.
void CHintSearch::PrepareHand(const BYTE handCards[], BYTE handCount) {
  count_ = handCount;
  runs_ = 0;
  const uint64_t mask = cardmask::MaskOf(handCards, handCount);
  if ((mask >> cardmask::kNoCard) == 0) {
    // Group by group from the highest, each written as one word; a group's unused bytes
    // are overwritten by the next one (the arrays have room for the last one's).
    int at = 0;
    for (int g = cardmask::kGroups - 1; g >= 0; --g) {
      const unsigned bits = unsigned(mask >> (4 * g)) & 0x0F;
      const int n = cardmask::kTables.cardsInGroup[bits];
      const uint32_t cards = cardmask::kTables.groupCards[g][bits];
      const uint32_t values = 0x01010101u * cardmask::LogicValueOfBit(4 * g);
      std::memcpy(hand_ + at, &cards, 4);
      std::memcpy(value_ + at, &values, 4);
      runStart_[runs_] = BYTE(at);
      runLen_[runs_] = BYTE(n);
      runs_ += n != 0;
      at += n;
    }
    if (at == count_) return;  // else a card was repeated: sort the general way
    runs_ = 0;
  }
  if (handCount > 0) std::memcpy(hand_, handCards, handCount);
  logic_.SortCardList(hand_, handCount, 0);
  for (int i = 0; i < count_; ++i) value_[i] = logic_.GetCardLogicValue(hand_[i]);
  for (int start = 0; start < count_;) {
    int end = start + 1;
    while (end < count_ && value_[end] == value_[start]) ++end;
    runStart_[runs_] = BYTE(start);
    runLen_[runs_++] = BYTE(end - start);
    start = end;
  }
}

bool CHintSearch::Search(const BYTE handCards[], BYTE handCount, const BYTE turnCards[],
                         BYTE turnCount, tagAllCanOutCard& out, bool equalTop) {
  std::memset(&out, 0, sizeof(out));
  out_ = &out;
  used_bytes_ = 0;
  if (handCount > MAX_COUNT) return false;
  PrepareHand(handCards, handCount);

  const BYTE turnType = logic_.GetCardType(turnCards, turnCount);
  if (turnType == CT_Invalid) {
    SearchLeading();
    return true;
  }
  const BYTE t = logic_.GetCardLogicValue(turnCards[0]);
  switch (turnType) {
    case CT_Single:
    case CT_Double:
    case CT_Three:
      SearchGroups(turnCount, t);
      break;
    case CT_SingleLine:
      if (count_ >= turnCount) SearchSingleLine(turnCount, t, equalTop);
      break;
    case CT_DoubleLine:
      if (count_ >= turnCount) SearchDoubleLine(turnCount, t);
      break;
    case CT_ThreeLine:
    case CT_ThreeWithOne:
    case CT_ThreeWithPair:
    case CT_ThreeLineWithSingles:
    case CT_ThreeLineWithPairs:
      if (count_ >= turnCount) SearchTriples(turnType, turnCards, turnCount);
      break;
    default:
      break;  // four with wings, bombs and the missile are answered by bombs only
  }
  if (turnType != CT_Missile && count_ > 3) SearchBombs(turnType == CT_Bomb ? t : 0);
  if (count_ >= 2 && hand_[0] == CARD_KING_BIG && hand_[1] == CARD_KING_SMALL) {
    Append(hand_, 2);
    return true;
  }
  return out.cbCardTypeCount > 0;
}

void CHintSearch::SearchLeading() {
  // From the low end, every rank as one candidate holding all its cards.
  for (int r = runs_ - 1; r >= 0; --r) Append(hand_ + runStart_[r], runLen_[r]);
}

void CHintSearch::SearchGroups(BYTE n, BYTE t) {
  // Singles, then pairs, then triples, each from the lowest rank up; a four is no group here.
  for (int size = n; size <= 3; ++size) {
    for (int r = runs_ - 1; r >= 0; --r) {
      if (runLen_[r] == size && value_[runStart_[r]] > t) Append(hand_ + runStart_[r], n);
    }
  }
}

void CHintSearch::SearchSingleLine(BYTE n, BYTE t, bool equalTop) {
  BYTE cand[MAX_COUNT];
  for (int i = n - 1; i < count_; ++i) {
    const int top = count_ - 1 - i;
    const int v = value_[top];
    if (v > 14) return;
    if (v < t || (v == t && !equalTop)) continue;
    int len = 0;
    cand[len++] = hand_[top];
    for (int j = top + 1; j < count_ && len < n; ++j) {
      const int want = v - len;
      if (value_[j] == want) {
        cand[len++] = hand_[j];
      } else if (value_[j] < want) {
        break;
      }
    }
    if (len == n) Append(cand, n);
  }
}

void CHintSearch::SearchDoubleLine(BYTE n, BYTE t) {
  BYTE cand[MAX_COUNT];
  const int pairs = n / 2;
  for (int i = n - 1; i < count_; ++i) {
    const int top = count_ - 1 - i;
    const int v = value_[top];
    if (v <= t) continue;
    if (v > 14) return;
    int k = 0;
    for (int j = top; j + 1 < count_ && k < pairs;) {
      const int want = v - k;
      if (value_[j] == want && value_[j + 1] == want) {
        cand[2 * k] = hand_[j];
        cand[2 * k + 1] = hand_[j + 1];
        ++k;
        j += 2;
      } else if (value_[j] < want) {
        break;
      } else {
        ++j;
      }
    }
    if (k == pairs) Append(cand, 2 * pairs);
  }
}

void CHintSearch::SearchTriples(BYTE turnType, const BYTE turnCards[], BYTE turnCount) {
  // The turn's value: its first three neighbouring cards of equal value.
  int t = 0;
  for (int i = 0; i + 2 < turnCount; ++i) {
    const BYTE v = logic_.GetCardLogicValue(turnCards[i]);
    if (v == logic_.GetCardLogicValue(turnCards[i + 1]) &&
        v == logic_.GetCardLogicValue(turnCards[i + 2])) {
      t = v;
      break;
    }
  }
  const bool singleWings = turnType == CT_ThreeWithOne || turnType == CT_ThreeLineWithSingles;
  const bool pairWings = turnType == CT_ThreeWithPair || turnType == CT_ThreeLineWithPairs;
  const int m = turnCount / (singleWings ? 4 : pairWings ? 5 : 3);

  BYTE cand[MAX_COUNT];
  for (int i = 3 * m - 1; i < count_; ++i) {
    const int top = count_ - 1 - i;
    const int v = value_[top];
    if (v <= t) continue;
    if (v > 14 && m >= 2) return;
    bool used[MAX_COUNT] = {};
    int k = 0;
    for (int j = top; j + 2 < count_ && k < m;) {
      const int want = v - k;
      if (value_[j] == want && value_[j + 1] == want && value_[j + 2] == want) {
        for (int c = 0; c < 3; ++c) {
          cand[3 * k + c] = hand_[j + c];
          used[j + c] = true;
        }
        ++k;
        j += 3;
      } else if (value_[j] < want) {
        break;
      } else {
        ++j;
      }
    }
    if (k < m) continue;
    int len = 3 * m;
    AddWings(turnType, turnCount, used, cand, len);
    if (len == turnCount) Append(cand, len);
  }
}

void CHintSearch::AddWings(BYTE turnType, BYTE turnCount, const bool used[], BYTE cand[],
                           int& len) const {
  if (len >= turnCount) return;
  // What is left of the hand once the triples are out, still sorted, grouped afresh. A
  // left-over fourth card of a triple's rank is a wing like any other.
  BYTE rest[MAX_COUNT];
  int restCount = 0;
  for (int j = 0; j < count_; ++j) {
    if (!used[j]) rest[restCount++] = hand_[j];
  }
  tagAnalyseResult g;
  logic_.AnalysebCardData(rest, BYTE(restCount), g);

  // Takes up to `take` cards from each group of `size`, lowest group first, while room is left
  // (pair wings always leave an even number of places, so pairs are never split).
  auto takeFrom = [&](const BYTE* groups, int groupCount, int size, int take) {
    for (int gi = groupCount - 1; gi >= 0 && len < turnCount; --gi) {
      for (int c = 0; c < take && len < turnCount; ++c) cand[len++] = groups[gi * size + c];
    }
  };
  if (turnType == CT_ThreeWithOne || turnType == CT_ThreeLineWithSingles) {
    takeFrom(g.cbSignedCardData, g.cbSignedCount, 1, 1);
    takeFrom(g.cbDoubleCardData, g.cbDoubleCount, 2, 2);
    takeFrom(g.cbThreeCardData, g.cbThreeCount, 3, 3);
    takeFrom(g.cbFourCardData, g.cbFourCount, 4, 4);
  } else if (turnType == CT_ThreeWithPair || turnType == CT_ThreeLineWithPairs) {
    takeFrom(g.cbDoubleCardData, g.cbDoubleCount, 2, 2);
    takeFrom(g.cbThreeCardData, g.cbThreeCount, 3, 2);
    takeFrom(g.cbFourCardData, g.cbFourCount, 4, 2);
  }
}

void CHintSearch::SearchBombs(BYTE floor) {
  for (int r = runs_ - 1; r >= 0; --r) {
    if (runLen_[r] == 4 && value_[runStart_[r]] > floor) Append(hand_ + runStart_[r], 4);
  }
}
