#include "table/CRobotPlayer.h"

#include <cstring>
#include <vector>

#include "logic/CGameLogic.h"

namespace {

const CGameLogic kClassicRules;
const CGameLogic& Rules() { return kClassicRules; }

struct Candidate {
  uint8_t count = 0;
  uint8_t cards[20] = {};
};

// Candidates of a search list.
void Collect(const tagAllCanOutCard& list, std::vector<Candidate>& out) {
  int offset = 0;
  for (int i = 0; i < list.cbCardTypeCount; ++i) {
    Candidate c;
    c.count = list.cbEachHandCardCount[i];
    std::memcpy(c.cards, list.cbCardData + offset, c.count);
    offset += c.count;
    out.push_back(c);
  }
}

// Every answer of the hint search to a made-up turn of the given shape.
void SearchShape(const uint8_t hand[], uint8_t count, const uint8_t shape[], uint8_t shapeCount,
                 bool equalTop, std::vector<Candidate>& out) {
  tagAllCanOutCard list;
  if (!Rules().SearchAllOutCard(hand, count, shape, shapeCount, list, equalTop)) return;
  std::vector<Candidate> found;
  Collect(list, found);
  for (const Candidate& c : found) {
    const uint8_t type = Rules().GetCardType(c.cards, c.count);
    if (type != CT_Bomb && type != CT_Missile) out.push_back(c);
  }
}

// Leading plays beyond one rank group: straights, pair straights, a triple with a wing.
void LeadingShapes(const uint8_t hand[], uint8_t count, std::vector<Candidate>& out) {
  // Straights of 5..12 cards: the turn 3-4-...-k with the equal-top flag lets every
  // straight of that length qualify (values given as diamonds, highest first).
  for (uint8_t len = 5; len <= 12 && len <= count; ++len) {
    uint8_t shape[20];
    for (uint8_t i = 0; i < len; ++i) {
      const int value = 2 + len - i;  // logic value, 3 at the end
      shape[i] = static_cast<uint8_t>(value == 14 ? 1 : value);
    }
    SearchShape(hand, count, shape, len, true, out);
  }
  // Pair straights of 3..10 pairs above 3-3-4-4-5-5.
  for (uint8_t pairs = 3; pairs <= 10 && 2 * pairs <= count; ++pairs) {
    uint8_t shape[20];
    for (uint8_t i = 0; i < pairs; ++i) {
      const int value = 2 + pairs - i;
      shape[2 * i] = static_cast<uint8_t>(value);
      shape[2 * i + 1] = static_cast<uint8_t>(0x10 | value);
    }
    SearchShape(hand, count, shape, static_cast<uint8_t>(2 * pairs), false, out);
  }
  // The lowest triple that is not a two, with the lowest single or pair as its wing.
  tagAnalyseResult groups;
  Rules().AnalysebCardData(hand, count, groups);
  for (int t = groups.cbThreeCount - 1; t >= 0; --t) {
    const uint8_t* triple = groups.cbThreeCardData + 3 * t;
    if (Rules().GetCardLogicValue(triple[0]) >= 15) continue;
    Candidate c;
    c.count = 3;
    std::memcpy(c.cards, triple, 3);
    if (groups.cbSignedCount > 0 &&
        Rules().GetCardLogicValue(groups.cbSignedCardData[groups.cbSignedCount - 1]) < 15) {
      c.cards[c.count++] = groups.cbSignedCardData[groups.cbSignedCount - 1];
    } else if (groups.cbDoubleCount > 0 &&
               Rules().GetCardLogicValue(groups.cbDoubleCardData[2 * (groups.cbDoubleCount - 1)]) <
                   15) {
      std::memcpy(c.cards + 3, groups.cbDoubleCardData + 2 * (groups.cbDoubleCount - 1), 2);
      c.count = 5;
    }
    Rules().SortCardList(c.cards, c.count, 0);
    out.push_back(c);
    break;
  }
}

// The logic value that ranks a play: its most repeated card's value.
int MainValue(const Candidate& c) {
  tagAnalyseResult g;
  Rules().AnalysebCardData(c.cards, c.count, g);
  if (g.cbFourCount) return Rules().GetCardLogicValue(g.cbFourCardData[0]);
  if (g.cbThreeCount) return Rules().GetCardLogicValue(g.cbThreeCardData[3 * (g.cbThreeCount - 1)]);
  if (g.cbDoubleCount)
    return Rules().GetCardLogicValue(g.cbDoubleCardData[2 * (g.cbDoubleCount - 1)]);
  return Rules().GetCardLogicValue(c.cards[c.count - 1]);
}

bool IsBomb(const Candidate& c) {
  const uint8_t type = Rules().GetCardType(c.cards, c.count);
  return type == CT_Bomb || type == CT_Missile;
}

// The hand without the candidate's cards.
uint8_t Rest(const uint8_t hand[], uint8_t count, const Candidate& c, uint8_t rest[]) {
  std::memcpy(rest, hand, count);
  if (!Rules().RemoveCard(c.cards, c.count, rest, count)) return count;
  return static_cast<uint8_t>(count - c.count);
}

struct Scored {
  const Candidate* candidate = nullptr;
  int plays = 0;  // plays needed afterwards
  int value = 0;  // main value
  bool bomb = false;
};

}  // namespace

int CRobotPlayer::Strength(const uint8_t hand[], uint8_t count) {
  int strength = 0;
  for (int i = 0; i < count; ++i) {
    if (hand[i] == CARD_KING_BIG)
      strength += 4;
    else if (hand[i] == CARD_KING_SMALL)
      strength += 3;
    else if ((hand[i] & MASK_VALUE) == 2)
      strength += 2;
    else if ((hand[i] & MASK_VALUE) == 1)
      strength += 1;
  }
  tagAnalyseResult groups;
  Rules().AnalysebCardData(hand, count, groups);
  return strength + 4 * groups.cbFourCount;
}

bool CRobotPlayer::WantsToCall(const uint8_t hand[], uint8_t count) {
  return Strength(hand, count) >= 7;
}

bool CRobotPlayer::WantsToGrab(const uint8_t hand[], uint8_t count) {
  return Strength(hand, count) >= 10;
}

bool CRobotPlayer::WantsToShow(const uint8_t hand[], uint8_t count) {
  return Strength(hand, count) >= 18;
}

int CRobotPlayer::PlaysNeeded(const uint8_t hand[], uint8_t count) {
  if (count == 0) return 0;
  uint8_t sorted[20];
  std::memcpy(sorted, hand, count);
  Rules().SortCardList(sorted, count, 0);
  tagAnalyseResult g;
  Rules().AnalysebCardData(sorted, count, g);
  // Each triple carries one single or pair along.
  const int loose = g.cbDoubleCount + g.cbSignedCount;
  const int carried = loose < g.cbThreeCount ? loose : g.cbThreeCount;
  return g.cbFourCount + g.cbThreeCount + loose - carried;
}

RobotMove CRobotPlayer::ChoosePlay(const RobotView& view,
                                   const std::function<bool(const uint8_t*, uint8_t)>& allowed) {
  RobotMove move;
  if (view.count == 0) return move;
  const bool leading = view.turnCount == 0;

  std::vector<Candidate> candidates;
  tagAllCanOutCard list;
  if (Rules().SearchAllOutCard(view.hand, view.count, view.turn, view.turnCount, list, false)) {
    Collect(list, candidates);
  }
  if (leading) LeadingShapes(view.hand, view.count, candidates);

  std::vector<Scored> scored;
  for (const Candidate& c : candidates) {
    if (c.count == 0 || !allowed(c.cards, c.count)) continue;
    uint8_t rest[20];
    const uint8_t restCount = Rest(view.hand, view.count, c, rest);
    Scored s{&c, PlaysNeeded(rest, restCount), MainValue(c), IsBomb(c)};
    if (restCount == 0) {  // the last play wins the hand
      move.count = c.count;
      std::memcpy(move.cards, c.cards, c.count);
      return move;
    }
    scored.push_back(s);
  }

  const int now = PlaysNeeded(view.hand, view.count);
  const bool urgent = view.opponentMin <= 4;
  const Scored* best = nullptr;
  auto better = [&](const Scored& a, const Scored* b) {
    if (b == nullptr) return true;
    if (a.bomb != b->bomb) return !a.bomb;  // bombs last
    if (a.plays != b->plays) return a.plays < b->plays;
    if (leading && urgent && view.opponentMin == 1) {
      // Against a last single card: lead groups rather than singles, and high ones.
      if ((a.candidate->count > 1) != (b->candidate->count > 1)) return a.candidate->count > 1;
      return a.value > b->value;
    }
    if (a.value != b->value) return a.value < b->value;
    return a.candidate->count > b->candidate->count;
  };
  for (const Scored& s : scored) {
    if (better(s, best)) best = &s;
  }

  if (!leading && best != nullptr) {
    if (view.turnByPartner) {
      // Follow the partner only with a low play that sheds a group, never with a bomb.
      if (best->bomb || best->value > 10 || best->plays >= now || view.partnerCount <= 2) {
        best = nullptr;
      }
    } else if (best->bomb) {
      // A bomb when an opponent is about to go out, or when it nearly finishes the hand.
      if (!urgent && best->plays > 2) best = nullptr;
    } else if (!urgent && best->plays > now + 1) {
      best = nullptr;  // it would break the hand apart
    } else if (!urgent && best->value >= 15 && view.opponentMin > 10 && view.turnCount == 1) {
      best = nullptr;  // keep twos and jokers while the opponents hold many cards
    }
  }
  if (best == nullptr) {
    if (!leading) return move;
    // Leading must play: the lowest card that the rules accept.
    for (int i = view.count - 1; i >= 0; --i) {
      if (allowed(view.hand + i, 1)) {
        move.count = 1;
        move.cards[0] = view.hand[i];
        return move;
      }
    }
    return move;
  }
  move.count = best->candidate->count;
  std::memcpy(move.cards, best->candidate->cards, move.count);
  return move;
}

RobotMove CRobotPlayer::ChooseBomb(const RobotView& view,
                                   const std::function<bool(const uint8_t*, uint8_t)>& allowed) {
  RobotMove move;
  if (view.count == 0 || view.turnCount == 0 || view.turnByPartner) return move;
  tagAnalyseResult groups;
  Rules().AnalysebCardData(view.hand, view.count, groups);
  // Four-groups are kept highest first: try them from the lowest.
  for (int g = groups.cbFourCount - 1; g >= 0; --g) {
    const uint8_t* four = groups.cbFourCardData + 4 * g;
    if (allowed(four, 4)) {
      move.count = 4;
      std::memcpy(move.cards, four, 4);
      return move;
    }
  }
  const uint8_t missile[2] = {CARD_KING_BIG, CARD_KING_SMALL};
  if (view.count >= 2 && view.hand[0] == CARD_KING_BIG && view.hand[1] == CARD_KING_SMALL &&
      allowed(missile, 2)) {
    move.count = 2;
    std::memcpy(move.cards, missile, 2);
  }
  return move;
}
