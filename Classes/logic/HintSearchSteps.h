// The order of the hint search's steps, shared by its two ways of reading the hand: a set of
// distinct deck cards held as a card mask, and any other hand sorted card by card.
//
// A Steps type offers Leading(), Groups(n, t), SingleLine(n, t, equalTop), DoubleLine(n, t),
// Triples(turn), Bombs(floor) and HasMissile(), and writes its candidates to a HintListWriter.
#pragma once

#include "logic/CardDefines.h"
#include "logic/HintListWriter.h"

// What the search needs to know of the cards on the table.
struct HintTurn {
  BYTE type;            // CardType of the turn as given
  BYTE count;           // its number of cards
  BYTE value;           // logic value of its first card
  BYTE tripleValue;     // types 6-10: logic value of its first three neighbouring equal cards
  BYTE triples;         // types 6-10: number of triples
  BYTE wingsPerTriple;  // types 6-10: 0, 1 (one card a triple) or 2 (a pair a triple)
};

template <typename Steps>
bool RunHintSearch(Steps& steps, int handCount, const HintTurn& turn, bool equalTop,
                   HintListWriter& list) {
  if (turn.type == CT_Invalid) {
    steps.Leading();
    list.Finish();
    return true;
  }
  switch (turn.type) {
    case CT_Single:
    case CT_Double:
    case CT_Three:
      steps.Groups(turn.count, turn.value);
      break;
    case CT_SingleLine:
      if (handCount >= turn.count) steps.SingleLine(turn.count, turn.value, equalTop);
      break;
    case CT_DoubleLine:
      if (handCount >= turn.count) steps.DoubleLine(turn.count, turn.value);
      break;
    case CT_ThreeLine:
    case CT_ThreeWithOne:
    case CT_ThreeWithPair:
    case CT_ThreeLineWithSingles:
    case CT_ThreeLineWithPairs:
      if (handCount >= turn.count) steps.Triples(turn);
      break;
    default:
      break;  // four with wings, bombs and the missile are answered by bombs only
  }
  if (turn.type != CT_Missile && handCount > 3) {
    steps.Bombs(turn.type == CT_Bomb ? turn.value : 0);
  }
  if (handCount >= 2 && steps.HasMissile()) {
    static const BYTE kMissile[2] = {CARD_KING_BIG, CARD_KING_SMALL};
    list.Append(kMissile, 2);
    list.Finish();
    return true;
  }
  list.Finish();
  return list.count() > 0;
}
