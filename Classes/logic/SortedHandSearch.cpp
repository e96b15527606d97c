#include "logic/SortedHandSearch.h"

#include <cstring>

#include "logic/CGameLogic.h"

namespace {

class SortedHandSteps {
 public:
  SortedHandSteps(const CGameLogic& logic, const BYTE handCards[], BYTE handCount,
                  HintListWriter& list)
      : logic_(logic), list_(list), count_(handCount) {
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

  void Leading() {
    // From the low end, every rank as one candidate holding all its cards.
    for (int r = runs_ - 1; r >= 0; --r) list_.Append(hand_ + runStart_[r], runLen_[r]);
  }

  void Groups(int n, int t) {
    // Singles, then pairs, then triples, each from the lowest rank up; a four is no group here.
    for (int size = n; size <= 3; ++size) {
      for (int r = runs_ - 1; r >= 0; --r) {
        if (runLen_[r] == size && value_[runStart_[r]] > t) list_.Append(hand_ + runStart_[r], n);
      }
    }
  }

  void SingleLine(int n, int t, bool equalTop) {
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
      if (len == n) list_.Append(cand, n);
    }
  }

  void DoubleLine(int n, int t) {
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
      if (k == pairs) list_.Append(cand, 2 * pairs);
    }
  }

  void Triples(const HintTurn& turn) {
    const int m = turn.triples;
    BYTE cand[MAX_COUNT];
    for (int i = 3 * m - 1; i < count_; ++i) {
      const int top = count_ - 1 - i;
      const int v = value_[top];
      if (v <= turn.tripleValue) continue;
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
      AddWings(turn, used, cand, len);
      if (len == turn.count) list_.Append(cand, len);
    }
  }

  void Bombs(int floor) {
    for (int r = runs_ - 1; r >= 0; --r) {
      if (runLen_[r] == 4 && value_[runStart_[r]] > floor) list_.Append(hand_ + runStart_[r], 4);
    }
  }

  bool HasMissile() const { return hand_[0] == CARD_KING_BIG && hand_[1] == CARD_KING_SMALL; }

 private:
  void AddWings(const HintTurn& turn, const bool used[], BYTE cand[], int& len) const {
    if (len >= turn.count) return;
    // What is left of the hand once the triples are out, still sorted, grouped afresh. A
    // left-over fourth card of a triple's rank is a wing like any other.
    BYTE rest[MAX_COUNT];
    int restCount = 0;
    for (int j = 0; j < count_; ++j) {
      if (!used[j]) rest[restCount++] = hand_[j];
    }
    tagAnalyseResult g;
    logic_.AnalysebCardData(rest, BYTE(restCount), g);

    // Takes up to `take` cards from each group of `size`, lowest group first, while room is
    // left (pair wings always leave an even number of places, so pairs are never split).
    auto takeFrom = [&](const BYTE* groups, int groupCount, int size, int take) {
      for (int gi = groupCount - 1; gi >= 0 && len < turn.count; --gi) {
        for (int c = 0; c < take && len < turn.count; ++c) cand[len++] = groups[gi * size + c];
      }
    };
    if (turn.wingsPerTriple == 1) {
      takeFrom(g.cbSignedCardData, g.cbSignedCount, 1, 1);
      takeFrom(g.cbDoubleCardData, g.cbDoubleCount, 2, 2);
      takeFrom(g.cbThreeCardData, g.cbThreeCount, 3, 3);
      takeFrom(g.cbFourCardData, g.cbFourCount, 4, 4);
    } else if (turn.wingsPerTriple == 2) {
      takeFrom(g.cbDoubleCardData, g.cbDoubleCount, 2, 2);
      takeFrom(g.cbThreeCardData, g.cbThreeCount, 3, 2);
      takeFrom(g.cbFourCardData, g.cbFourCount, 4, 2);
    }
  }

  const CGameLogic& logic_;
  HintListWriter& list_;
  // Sorted, highest first; the "low end" is the last position.
  BYTE hand_[MAX_COUNT] = {};
  BYTE value_[MAX_COUNT] = {};
  int count_ = 0;
  // The runs of equal logic value in hand_, highest first: run i is runLen_[i] cards from
  // position runStart_[i].
  BYTE runStart_[MAX_COUNT] = {};
  BYTE runLen_[MAX_COUNT] = {};
  int runs_ = 0;
};

}  // namespace

bool SearchSortedHand(const CGameLogic& logic, const BYTE handCards[], BYTE handCount,
                      const HintTurn& turn, bool equalTop, tagAllCanOutCard& out) {
  HintListWriter list(out);
  SortedHandSteps steps(logic, handCards, handCount, list);
  return RunHintSearch(steps, handCount, turn, equalTop, list);
}
