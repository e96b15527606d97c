/*
 * Judges a hand for calling and grabbing, and picks the cards to play for the classic and the
 * wildcard game. Both games share Choose(), which takes candidates from the classic hint search
 * and hands them to an `accept` callback; the games differ only in that callback. A candidate
 * becomes a play only after CPlayRules has passed it, and an empty play means there is nothing to
 * put down. No state is kept between calls, so a decision depends on the arguments alone.
 */
#include "CBotStrategy.h"

#include <cstring>

#include "logic/CGameLogic.h"
#include "logic/CGameLogiclz.h"
#include "table/CPlayRules.h"

namespace {

const CGameLogic& Classic() { return *CGameLogic::Logic(); }

struct Cards {
  uint8_t count = 0;
  uint8_t cards[MAX_COUNT] = {};
};

// Works on a copy, so the caller's card order stays as it is. A null or oversized input gives a
// count of 0, which Choose() answers with an empty play.
Cards SortedCopy(const uint8_t cards[], uint8_t count) {
  Cards c;
  if (cards == nullptr || count > MAX_COUNT) return c;
  c.count = count;
  std::memcpy(c.cards, cards, count);
  Classic().SortCardList(c.cards, count, 0);
  return c;
}

// The cards stand for themselves, so `held` and `read` are the same.
BotPlay Natural(const uint8_t cards[], uint8_t n) {
  BotPlay play;
  play.count = n;
  std::memcpy(play.held, cards, n);
  std::memcpy(play.read, cards, n);
  return play;
}

// Walks the hint search's candidates in its order; `take` returns true to stop.
template <typename Take>
void ForEachHint(const Cards& hand, const Cards& turn, Take take) {
  tagAllCanOutCard list;
  if (!Classic().SearchAllOutCard(hand.cards, hand.count, turn.cards, turn.count, list, false)) {
    return;
  }
  int offset = 0;
  // The candidates lie end to end in cbCardData: counts of 1, 2 and 4 start at offsets 0, 1 and 3.
  // The offset must therefore also move past candidates that `take` turned down.
  for (int i = 0; i < list.cbCardTypeCount; ++i) {
    const uint8_t n = list.cbEachHandCardCount[i];
    if (n > 0 && take(list.cbCardData + offset, n)) return;
    offset += n;
  }
}

// Looks at the cards as held, so four cards that form a bomb only through a wildcard reading do
// not count here, nor does a pair of kings.
bool IsFourOfAKind(const uint8_t cards[], uint8_t n) {
  return n == 4 && Classic().GetCardType(cards, n) == CT_Bomb;
}

// The wildcard reading of `held` that the play check accepts: the cards as they are first,
// then each reading the wildcard rules offer.
bool FindReading(const CGameLogiclz& rules, const uint8_t hand[], uint8_t count,
                 const uint8_t held[], uint8_t n, const BotTurn& turn, BotPlay& out) {
  // Trying the plain cards first keeps a wildcard at its own value whenever that is already
  // playable. After that the first accepted row wins, and `out` is left untouched if none is.
  if (CBotStrategy::IsValidWildcard(rules, hand, count, held, held, n, turn)) {
    out = Natural(held, n);
    return true;
  }
  LzRows rows;
  BYTE rowCount = 0;
  rules.GetCardType(held, n, rows, rowCount);
  for (int r = 0; r < rowCount && r < LZ_MAX_ROWS; ++r) {
    if (CBotStrategy::IsValidWildcard(rules, hand, count, held, rows[r], n, turn)) {
      out.count = n;
      std::memcpy(out.held, held, n);
      std::memcpy(out.read, rows[r], n);
      return true;
    }
  }
  return false;
}

// The shared plan of both games; `accept` turns candidate cards into a checked play.
template <typename Accept>
BotPlay Choose(const uint8_t hand[], uint8_t count, const BotTurn& turn, Accept accept) {
  BotPlay play;
  const Cards sorted = SortedCopy(hand, count);
  if (sorted.count == 0) return play;
  const bool leading = turn.count == 0;
  // The whole hand in one play ends the hand: always take it.
  if (accept(sorted.cards, sorted.count, play)) return play;
  // Comes after the whole-hand test on purpose: the player goes out over its partner's play if it
  // can, but otherwise does not beat it.
  if (!leading && turn.byPartner) return BotPlay{};  // let the partner's play stand

  // What has to be beaten is the reading of the cards on the table, not the cards as held; without
  // a reading the two are the same.
  const Cards turnCards = SortedCopy(turn.read != nullptr ? turn.read : turn.held, turn.count);
  BotPlay firstBomb;
  bool found = false;
  ForEachHint(sorted, turnCards, [&](const uint8_t* cards, uint8_t n) {
    BotPlay candidate;
    // Returning false makes the search go on to the next candidate.
    if (!accept(cards, n, candidate)) return false;
    // Leading, a bomb is kept back while another lead exists.
    if (leading && IsFourOfAKind(cards, n)) {
      if (firstBomb.count == 0) firstBomb = candidate;
      return false;
    }
    play = candidate;
    found = true;
    return true;
  });
  if (found) return play;
  // Set only when leading. When following, a bomb is taken in the search's own order like any
  // other candidate.
  if (firstBomb.count > 0) return firstBomb;
  if (leading) {
    // A leader must play: the lowest single card.
    for (int i = sorted.count - 1; i >= 0; --i) {
      // The copy is sorted from high to low, so walking from its end tries the lowest card first.
      if (accept(sorted.cards + i, 1, play)) return play;
    }
  }
  return BotPlay{};
}

}  // namespace

// Adds points for high cards and 4 more for each group of four. Both kings, one 2 and one ace give
// 4 + 3 + 2 + 1 = 10; four 2s give 4 * 2 + 4 = 12. A null, empty or oversized hand scores 0.
int CBotStrategy::Strength(const uint8_t hand[], uint8_t count) {
  if (hand == nullptr || count == 0 || count > MAX_COUNT) return 0;
  int strength = 0;
  for (int i = 0; i < count; ++i) {
    if (hand[i] == CARD_KING_BIG) {
      strength += 4;
    } else if (hand[i] == CARD_KING_SMALL) {
      strength += 3;
    } else if ((hand[i] & MASK_VALUE) == 2) {
      strength += 2;
    } else if ((hand[i] & MASK_VALUE) == 1) {
      strength += 1;
    }
  }
  const Cards sorted = SortedCopy(hand, count);
  tagAnalyseResult groups;
  Classic().AnalysebCardData(sorted.cards, sorted.count, groups);
  return strength + 4 * groups.cbFourCount;
}

bool CBotStrategy::WantsToCall(const uint8_t hand[], uint8_t count) {
  return Strength(hand, count) >= kCallStrength;
}

bool CBotStrategy::WantsToGrab(const uint8_t hand[], uint8_t count) {
  return Strength(hand, count) >= kGrabStrength;
}

namespace {

// Stores pointers, not copies, so the arrays must outlive the check made with the result.
PlaySelection SelectionOf(const uint8_t hand[], uint8_t count, const uint8_t cards[], uint8_t n,
                          const BotTurn& turn) {
  PlaySelection s;
  s.hand = hand;
  s.handCount = count;
  s.cards = cards;
  s.count = n;
  s.turnHeld = turn.held;
  s.turnRead = turn.read != nullptr ? turn.read : turn.held;
  s.turnCount = turn.count;
  return s;
}

}  // namespace

bool CBotStrategy::IsValidClassic(const uint8_t hand[], uint8_t count, const uint8_t cards[],
                                  uint8_t n, const BotTurn& turn) {
  return CPlayRules().Check(SelectionOf(hand, count, cards, n, turn)).Playable();
}

bool CBotStrategy::IsValidWildcard(const CGameLogiclz& rules, const uint8_t hand[],
                                   uint8_t count, const uint8_t held[], const uint8_t read[],
                                   uint8_t n, const BotTurn& turn) {
  if (read == nullptr || n == 0 || n > MAX_COUNT) return false;
  // A table of one row makes the check judge exactly this reading. The length test above keeps the
  // copy within the row.
  uint8_t reading[1][MAX_COUNT] = {};
  std::memcpy(reading[0], read, n);
  PlaySelection s = SelectionOf(hand, count, held, n, turn);
  s.readings = reading;
  s.readingCount = 1;
  return CPlayRules(/*wildcardGame=*/true, rules.GetLaiZiCard()).Check(s).Playable();
}

BotPlay CBotStrategy::ChooseClassic(const uint8_t hand[], uint8_t count, const BotTurn& turn) {
  return Choose(hand, count, turn, [&](const uint8_t* cards, uint8_t n, BotPlay& out) {
    if (!IsValidClassic(hand, count, cards, n, turn)) return false;
    out = Natural(cards, n);
    return true;
  });
}

// The search knows nothing of wildcards; they come in when FindReading() looks for a way to read a
// candidate. The play then carries both the cards leaving the hand and what they count as.
BotPlay CBotStrategy::ChooseWildcard(const CGameLogiclz& rules, const uint8_t hand[],
                                     uint8_t count, const BotTurn& turn) {
  return Choose(hand, count, turn, [&](const uint8_t* cards, uint8_t n, BotPlay& out) {
    return FindReading(rules, hand, count, cards, n, turn, out);
  });
}
