// The hint search over a hand of distinct deck cards, the only kind a table deals, read from
// its card mask: no sort, and every step a few operations on the groups of four bits.
#pragma once

#include <cstdint>

#include "logic/CardDefines.h"
#include "logic/HintSearchSteps.h"

// `mask` holds the hand's `count` cards (no repeated or foreign byte among them). Clears and
// fills `out`; the result is that of CGameLogic::SearchAllOutCard.
bool SearchDeckHand(uint64_t mask, int count, const HintTurn& turn, bool equalTop,
                    tagAllCanOutCard& out);
