// The hint search written the plain way: it sorts the hand by insertion, groups it afresh
// wherever a step needs the groups and types the turn through the full grouping, exactly as
// the algorithm reads. It is the oracle the fast search is compared with over many random
// hands and turns of every type: both must produce the same candidate lists.
#pragma once

#include <cstring>

#include "logic/CardDefines.h"

// Lists the plays that can answer a turn, or one candidate per rank when the turn forms no valid
// type. Search sorts a copy of the hand, fills the logic values in step with it, types the turn
// and picks one private search for it; bombs and the joker pair come after that. The searches
// report their finds from low ranks to high through Append, which packs them into the caller's
// result. They depend on the hand being sorted high to low, both to find runs and to stop early.
class ReferenceHintSearch {
 public:
  // The result is cleared before anything else, so a hand above MAX_COUNT returns false with an
  // empty list. Leading returns true even for an empty hand, while answering a turn returns true
  // only if a candidate was stored. With equalTop set, a single line may have the same top rank as
  // the turn; no other search takes it.
  bool Search(const BYTE handCards[], BYTE handCount, const BYTE turnCards[], BYTE turnCount,
              tagAllCanOutCard& out, bool equalTop) {
    std::memset(&out, 0, sizeof(out));
    out_ = &out;
    used_bytes_ = 0;
    if (handCount > MAX_COUNT) return false;
    count_ = handCount;
    if (handCount > 0) std::memcpy(hand_, handCards, handCount);
    SortCardList(hand_, handCount);
    for (int i = 0; i < count_; ++i) value_[i] = GetCardLogicValue(hand_[i]);

    // An empty turn types as CT_Invalid, so it counts as leading, and so does a turn that forms no
    // pattern. The turn is not sorted here: the typing needs it sorted high to low already.
    const BYTE turnType = GetCardType(turnCards, turnCount);
    if (turnType == CT_Invalid) {
      SearchLeading();
      return true;
    }
    const BYTE t = GetCardLogicValue(turnCards[0]);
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
        break;
    }
    // A turn that is itself a bomb sets the floor, so only higher fours answer it. For other turns
    // the floor is 0, below the logic value of any real card, and every four qualifies.
    if (turnType != CT_Missile && count_ > 3) SearchBombs(turnType == CT_Bomb ? t : 0);
    if (count_ >= 2 && hand_[0] == CARD_KING_BIG && hand_[1] == CARD_KING_SMALL) {
      Append(hand_, 2);
      return true;
    }
    return out.cbCardTypeCount > 0;
  }

  // Gives the playing order rather than the printed rank: 3 to K keep 3 to 13, A (1) becomes 14
  // and 2 becomes 15. Chains depend on this, as 14 is the highest value they may start from.
  // Colour 0x40 marks the jokers, which skip the ace and two adjustment.
  static BYTE GetCardLogicValue(BYTE card) {
    const BYTE colour = card & MASK_COLOR;
    const BYTE value = card & MASK_VALUE;
    if (colour == 0x40) return value + 2;
    return (value <= 2 && value > 0) ? value + 13 : value;
  }

  // Sorts high to low on a key with the logic value above the card byte, so equal ranks fall in
  // descending colour. The 3 of colour 2 (0x23) has key 0x0323 and goes before the 3 of colour 0
  // with key 0x0303. A count of zero or above MAX_COUNT leaves the cards as they are.
  static void SortCardList(BYTE cards[], BYTE count) {
    if (count == 0 || count > MAX_COUNT) return;
    unsigned keys[MAX_COUNT];
    for (int i = 0; i < count; ++i) keys[i] = (unsigned(GetCardLogicValue(cards[i])) << 8) | cards[i];
    for (int i = 1; i < count; ++i) {
      const unsigned key = keys[i];
      int j = i - 1;
      while (j >= 0 && keys[j] < key) {
        keys[j + 1] = keys[j];
        --j;
      }
      keys[j + 1] = key;
    }
    for (int i = 0; i < count; ++i) cards[i] = BYTE(keys[i] & 0xFF);
  }

  // Splits the cards into runs of equal value and files each run by its length, keeping the
  // high-to-low order inside each list. Equal cards must be neighbours, or one rank would be filed
  // as several smaller groups. Runs longer than four are left out of the result.
  static void AnalysebCardData(const BYTE sorted[], BYTE count, tagAnalyseResult& result) {
    std::memset(&result, 0, sizeof(result));
    if (count > MAX_COUNT) return;
    for (int i = 0; i < count;) {
      const BYTE value = GetCardLogicValue(sorted[i]);
      int run = 1;
      while (i + run < count && GetCardLogicValue(sorted[i + run]) == value) ++run;
      switch (run) {
        case 1: result.cbSignedCardData[result.cbSignedCount++] = sorted[i]; break;
        case 2: std::memcpy(result.cbDoubleCardData + result.cbDoubleCount++ * 2, sorted + i, 2); break;
        case 3: std::memcpy(result.cbThreeCardData + result.cbThreeCount++ * 3, sorted + i, 3); break;
        case 4: std::memcpy(result.cbFourCardData + result.cbFourCount++ * 4, sorted + i, 4); break;
        default: break;
      }
      i += run;
    }
  }

  // Checks that the groups step down by exactly one value, reading the first card of each group at
  // the given stride. Only the first group is tested against 14, because the later ones must be
  // lower.
  static bool IsChain(const BYTE groups[], BYTE count, int stride) {
    const int first = GetCardLogicValue(groups[0]);
    if (first > 14) return false;
    for (int i = 1; i < count; ++i) {
      if (GetCardLogicValue(groups[i * stride]) != first - i) return false;
    }
    return true;
  }

  static BYTE GetCardType(const BYTE cards[], BYTE count) {
    if (count == 0 || count > MAX_COUNT) return CT_Invalid;
    if (count == 1) return CT_Single;
    if (count == 2) {
      if (cards[0] == CARD_KING_BIG && cards[1] == CARD_KING_SMALL) return CT_Missile;
      return GetCardLogicValue(cards[0]) == GetCardLogicValue(cards[1]) ? CT_Double : CT_Invalid;
    }
    tagAnalyseResult g;
    AnalysebCardData(cards, count, g);
    if (g.cbFourCount != 0) {
      if (count == 4 && g.cbFourCount == 1) return CT_Bomb;
      if (count == 6 && g.cbFourCount == 1 && g.cbSignedCount == 2) return CT_FourWithSingles;
      if (count == 8 && g.cbFourCount == 1 && g.cbDoubleCount == 2) return CT_FourWithPairs;
      return CT_Invalid;
    }
    const BYTE triples = g.cbThreeCount;
    if (triples == 1) {
      if (count == 3) return CT_Three;
      if (count == 4 && g.cbSignedCount == 1) return CT_ThreeWithOne;
      if (count == 5 && g.cbDoubleCount == 1) return CT_ThreeWithPair;
      return CT_Invalid;
    }
    if (triples >= 2) {
      // All triples must belong to the chain, so a separate triple cannot pass as wings. Eight
      // cards such as 5 5 5 4 4 4 9 7 have two triples and 8 = 4 * 2, which makes them a line with
      // single wings.
      if (!IsChain(g.cbThreeCardData, triples, 3)) return CT_Invalid;
      if (count == 3 * triples) return CT_ThreeLine;
      if (count == 4 * triples) return CT_ThreeLineWithSingles;
      if (count == 5 * triples && g.cbDoubleCount == triples) return CT_ThreeLineWithPairs;
      return CT_Invalid;
    }
    if (g.cbDoubleCount >= 3) {
      const bool line = IsChain(g.cbDoubleCardData, g.cbDoubleCount, 2) &&
                        count == 2 * g.cbDoubleCount;
      return line ? CT_DoubleLine : CT_Invalid;
    }
    const bool line = g.cbSignedCount >= 5 && g.cbSignedCount == count &&
                      IsChain(g.cbSignedCardData, g.cbSignedCount, 1);
    return line ? CT_SingleLine : CT_Invalid;
  }

 private:
  // Candidates lie back to back in one card pool with their lengths kept separately, so a reader
  // finds one by adding up the lengths before it. A candidate that would overrun the list or the
  // pool is dropped silently.
  void Append(const BYTE cards[], int count) {
    if (out_->cbCardTypeCount >= MAX_HINT_COUNT || used_bytes_ + count > MAX_HINT_CARDS) return;
    if (count > 0) std::memcpy(out_->cbCardData + used_bytes_, cards, count);
    out_->cbEachHandCardCount[out_->cbCardTypeCount++] = BYTE(count);
    used_bytes_ += count;
  }

  void SearchLeading() {
    // From the low end, every rank as one candidate holding all its cards.
    for (int end = count_; end > 0;) {
      int start = end - 1;
      while (start > 0 && value_[start - 1] == value_[end - 1]) --start;
      Append(hand_ + start, end - start);
      end = start;
    }
  }

  // Goes through the groups by size, so cards that need no splitting are offered first. Against a
  // single 5, the hand K 9 9 7 7 7 gives K, then one 9, then one 7, although 7 is the lowest.
  // Fours are not split here.
  void SearchGroups(BYTE n, BYTE t) {
    tagAnalyseResult g;
    AnalysebCardData(hand_, BYTE(count_), g);
    if (n == 1) {
      for (int i = g.cbSignedCount - 1; i >= 0; --i) {
        if (GetCardLogicValue(g.cbSignedCardData[i]) > t) Append(g.cbSignedCardData + i, 1);
      }
    }
    if (n <= 2) {
      for (int i = g.cbDoubleCount - 1; i >= 0; --i) {
        const BYTE* pair = g.cbDoubleCardData + i * 2;
        if (GetCardLogicValue(pair[0]) > t) Append(pair, n);
      }
    }
    for (int i = g.cbThreeCount - 1; i >= 0; --i) {
      const BYTE* triple = g.cbThreeCardData + i * 3;
      if (GetCardLogicValue(triple[0]) > t) Append(triple, n);
    }
  }

  // Tries each card from the low end as the top of a run, starting where n cards remain. A
  // repeated top rank gives one candidate per card: 7 7 6 5 4 3 against a five-card line topped by
  // 6 yields two runs that differ only in the 7.
  void SearchSingleLine(BYTE n, BYTE t, bool equalTop) {
    BYTE cand[MAX_COUNT];
    for (int i = n - 1; i < count_; ++i) {
      const int top = count_ - 1 - i;
      const int v = value_[top];
      // Values only grow from here on, so once a top is above the ace no later one can start a
      // run.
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

  // Works like the single line but takes two cards per step. A spare third card is stepped over:
  // in 7 7 6 6 6 5 5 the last 6 is neither the wanted 5 nor below it, so the scan moves on.
  void SearchDoubleLine(BYTE n, BYTE t) {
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

  void SearchTriples(BYTE turnType, const BYTE turnCards[], BYTE turnCount) {
    // The turn's value: its first three neighbouring cards of equal value.
    int t = 0;
    for (int i = 0; i + 2 < turnCount; ++i) {
      const BYTE v = GetCardLogicValue(turnCards[i]);
      if (v == GetCardLogicValue(turnCards[i + 1]) &&
          v == GetCardLogicValue(turnCards[i + 2])) {
        t = v;
        break;
      }
    }
    const bool singleWings = turnType == CT_ThreeWithOne || turnType == CT_ThreeLineWithSingles;
    const bool pairWings = turnType == CT_ThreeWithPair || turnType == CT_ThreeLineWithPairs;
    // The number of triples follows from the cards each one accounts for: 8 cards with single
    // wings give 8 / 4 = 2, and 10 with pair wings give 10 / 5 = 2.
    const int m = turnCount / (singleWings ? 4 : pairWings ? 5 : 3);

    BYTE cand[MAX_COUNT];
    for (int i = 3 * m - 1; i < count_; ++i) {
      const int top = count_ - 1 - i;
      const int v = value_[top];
      if (v <= t) continue;
      // A lone triple may be of 2s, but a chain may not go above the ace.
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
      // If the hand has too few wings, len stays short and the candidate is dropped, not offered
      // incomplete.
      if (len == turnCount) Append(cand, len);
    }
  }

  void AddWings(BYTE turnType, BYTE turnCount, const bool used[], BYTE cand[],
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
    AnalysebCardData(rest, BYTE(restCount), g);

    // Takes up to `take` cards from each group of `size`, lowest group first, while room is left
    // (pair wings always leave an even number of places, so pairs are never split).
    auto takeFrom = [&](const BYTE* groups, int groupCount, int size, int take) {
      for (int gi = groupCount - 1; gi >= 0 && len < turnCount; --gi) {
        for (int c = 0; c < take && len < turnCount; ++c) cand[len++] = groups[gi * size + c];
      }
    };
    // Single wings use up loose cards before breaking a larger group. With K 4 4 left over, one
    // place takes the K, and two places take the K and one 4.
    if (turnType == CT_ThreeWithOne || turnType == CT_ThreeLineWithSingles) {
      takeFrom(g.cbSignedCardData, g.cbSignedCount, 1, 1);
      takeFrom(g.cbDoubleCardData, g.cbDoubleCount, 2, 2);
      takeFrom(g.cbThreeCardData, g.cbThreeCount, 3, 3);
      takeFrom(g.cbFourCardData, g.cbFourCount, 4, 4);
    } else if (turnType == CT_ThreeWithPair || turnType == CT_ThreeLineWithPairs) {
      takeFrom(g.cbDoubleCardData, g.cbDoubleCount, 2, 2);
      // A triple or a four gives up just one pair, so two pair wings always have different ranks.
      takeFrom(g.cbThreeCardData, g.cbThreeCount, 3, 2);
      takeFrom(g.cbFourCardData, g.cbFourCount, 4, 2);
    }
  }

  void SearchBombs(BYTE floor) {
    for (int end = count_; end > 0;) {
      int start = end - 1;
      while (start > 0 && value_[start - 1] == value_[end - 1]) --start;
      if (end - start == 4 && value_[start] > floor) Append(hand_ + start, 4);
      end = start;
    }
  }

  tagAllCanOutCard* out_ = nullptr;
  int used_bytes_ = 0;
  // Entries from count_ onwards may be left from an earlier search, so loops over the hand must
  // stop at count_.
  BYTE hand_[MAX_COUNT] = {};
  BYTE value_[MAX_COUNT] = {};
  int count_ = 0;
};
