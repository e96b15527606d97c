// The hint search over any hand, sorted card by card: the way for hands that repeat a card or
// hold a byte that is no deck card, which only a caller's own arrays can produce.
#pragma once

#include "logic/CardDefines.h"
#include "logic/HintSearchSteps.h"

class CGameLogic;

// Clears and fills `out`; the result is that of CGameLogic::SearchAllOutCard.
bool SearchSortedHand(const CGameLogic& logic, const BYTE handCards[], BYTE handCount,
                      const HintTurn& turn, bool equalTop, tagAllCanOutCard& out);
