#include "logic/DeckHandSearch.h"

#include "logic/CardMask.h"

using namespace cardmask;

namespace {

// Every candidate lists its cards in the hand's sorted order: within a group the highest
// byte first, which is the order of the group's packed word (kTables.groupCards).
class DeckHandSteps {
 public:
  DeckHandSteps(uint64_t mask, HintListWriter& list)
      : mask_(mask), counts_(GroupCounts(mask)), list_(list) {}

  void Leading() {
    // From the lowest group up, every group whole.
    for (uint64_t groups = GroupsOfAtLeast(counts_, 1); groups != 0; groups &= groups - 1) {
      const int g = LowestGroup(groups);
      const unsigned bits = GroupBits(mask_, g);
      list_.AppendWord(kTables.groupCards[g][bits], kTables.cardsInGroup[bits]);
    }
  }

  void Groups(int n, int t) {
    // The first n cards of every single, then pair, then triple above t, lowest first; a four
    // is no group here.
    const uint32_t firstN = n >= 4 ? ~0u : (1u << (8 * n)) - 1;
    for (int size = n; size <= 3; ++size) {
      uint64_t groups = GroupsOfCount(counts_, size) & GroupsFrom(t - 2);
      for (; groups != 0; groups &= groups - 1) {
        const int g = LowestGroup(groups);
        list_.AppendWord(kTables.groupCards[g][GroupBits(mask_, g)] & firstN, n);
      }
    }
  }

  void SingleLine(int n, int t, bool equalTop) {
    if (n > 12) return;  // longer than 3..A
    uint64_t tops = RunTops(GroupsOfAtLeast(counts_, 1), n) & kLineGroups &
                    GroupsFrom(equalTop ? t - 3 : t - 2);
    if (tops == 0) return;
    // The highest card of every group, highest group first: the cards below a top.
    BYTE highest[kGroups];
    for (int g = 0; g < kGroups; ++g) {
      highest[kGroups - 1 - g] = BYTE(kTables.groupCards[g][GroupBits(mask_, g)]);
    }
    for (; tops != 0; tops &= tops - 1) {
      const int g = LowestGroup(tops);
      // Each card of the top group, lowest first, heads a line of the groups below.
      for (unsigned bits = GroupBits(mask_, g); bits != 0; bits &= bits - 1) {
        BYTE* to = list_.Add(n);
        if (to == nullptr) return;
        to[0] = kTables.cardOfBit[4 * g + __builtin_ctz(bits)];
        CopyShort(to + 1, highest + kGroups - g, n - 1);
      }
    }
  }

  void DoubleLine(int n, int t) {
    const int pairs = n / 2;
    if (pairs > 12) return;
    uint64_t tops = RunTops(GroupsOfAtLeast(counts_, 2), pairs) & kLineGroups & GroupsFrom(t - 2);
    if (tops == 0) return;
    // The two highest cards of every group, highest group first.
    BYTE highestTwo[2 * kGroups];
    for (int g = 0; g < kGroups; ++g) {
      const uint32_t word = kTables.groupCards[g][GroupBits(mask_, g)];
      highestTwo[2 * (kGroups - 1 - g)] = BYTE(word);
      highestTwo[2 * (kGroups - 1 - g) + 1] = BYTE(word >> 8);
    }
    for (; tops != 0; tops &= tops - 1) {
      const int g = LowestGroup(tops);
      const unsigned bits = GroupBits(mask_, g);
      const uint32_t word = kTables.groupCards[g][bits];
      // Every two neighbouring cards of the top group, the lowest two first.
      for (int i = kTables.cardsInGroup[bits] - 2; i >= 0; --i) {
        BYTE* to = list_.Add(2 * pairs);
        if (to == nullptr) return;
        to[0] = BYTE(word >> (8 * i));
        to[1] = BYTE(word >> (8 * i + 8));
        CopyShort(to + 2, highestTwo + 2 * (kGroups - g), 2 * (pairs - 1));
      }
    }
  }

  void Triples(const HintTurn& turn) {
    const int m = turn.triples;
    if (m > 12) return;
    uint64_t tops = RunTops(GroupsOfAtLeast(counts_, 3), m) & GroupsFrom(turn.tripleValue - 2);
    if (m >= 2) tops &= kLineGroups;  // a single triple of 2s is allowed, no line of them
    for (; tops != 0; tops &= tops - 1) {
      const int g = LowestGroup(tops);
      const unsigned bits = GroupBits(mask_, g);
      // The triples below the top one: the three highest cards of each group.
      uint64_t below = 0;
      for (int k = 1; k < m; ++k) {
        below |= uint64_t(HighestThree(GroupBits(mask_, g - k))) << (4 * (g - k));
      }
      // A top group of four starts a triple at its second card, then at its first.
      if (bits == 0x0F) {
        Triple(g, 0x07, below, m, turn);
        Triple(g, 0x0E, below, m, turn);
      } else {
        Triple(g, bits, below, m, turn);
      }
    }
  }

  void Bombs(int floor) {
    uint64_t groups = GroupsOfCount(counts_, 4) & GroupsFrom(floor - 2);
    for (; groups != 0; groups &= groups - 1) {
      list_.AppendWord(kTables.groupCards[LowestGroup(groups)][0x0F], 4);
    }
  }

  bool HasMissile() const {
    const uint64_t jokers = (uint64_t(1) << kTables.bitOfCard[CARD_KING_SMALL]) |
                            (uint64_t(1) << kTables.bitOfCard[CARD_KING_BIG]);
    return (mask_ & jokers) == jokers;
  }

 private:
  // The three highest of a group's cards (bits), a group of three or four.
  static unsigned HighestThree(unsigned bits) { return bits == 0x0F ? 0x0E : bits; }

  // One candidate: the triple `topBits` of group g, the triples `below` of the groups under
  // it (mask bits), and wings from what is left of the hand.
  void Triple(int g, unsigned topBits, uint64_t below, int m, const HintTurn& turn) {
    BYTE cand[MAX_COUNT];
    int len = 0;
    auto put = [&](uint32_t word, int n) {
      for (int i = 0; i < n; ++i) cand[len++] = BYTE(word >> (8 * i));
    };
    put(kTables.groupCards[g][topBits], 3);
    for (int k = 1; k < m; ++k) put(kTables.groupCards[g - k][GroupBits(below, g - k)], 3);
    if (turn.wingsPerTriple > 0) {
      // The wings come from the rest, grouped afresh; a left-over fourth card of a triple's
      // rank is a wing like any other.
      const uint64_t rest = mask_ & ~(below | (uint64_t(topBits) << (4 * g)));
      const uint64_t restCounts = GroupCounts(rest);
      const bool singles = turn.wingsPerTriple == 1;
      // One wing a triple: singles, then pairs, triples and fours whole, lowest first.
      // A pair a triple: pairs, then the first two of triples and of fours, lowest first.
      for (int size = singles ? 1 : 2; size <= 4 && len < turn.count; ++size) {
        const int take = singles ? size : 2;
        uint64_t groups = GroupsOfCount(restCounts, size);
        for (; groups != 0 && len < turn.count; groups &= groups - 1) {
          const int wg = LowestGroup(groups);
          const int room = turn.count - len;
          put(kTables.groupCards[wg][GroupBits(rest, wg)], take < room ? take : room);
        }
      }
    }
    if (len == turn.count) list_.Append(cand, len);
  }

  uint64_t mask_;
  uint64_t counts_;
  HintListWriter& list_;
};

}  // namespace

bool SearchDeckHand(uint64_t mask, int count, const HintTurn& turn, bool equalTop,
                    tagAllCanOutCard& out) {
  HintListWriter list(out);
  DeckHandSteps steps(mask, list);
  return RunHintSearch(steps, count, turn, equalTop, list);
}
