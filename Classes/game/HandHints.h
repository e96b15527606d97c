// The hint searches of the own turn: every play of the own cards that answers the cards on
// the table (the "hint" button steps through them), and the play two picked cards begin
// (a line, or a bomb's run) when leading or answering a line or a bomb.
//
// Threads: main thread only (they read the table model).
#pragma once

#include <cstdint>

#include "table/CLzPlayDecider.h"
#include "game/HandRules.h"
#include "logic/CGameLogic.h"

namespace hand_hints {

// Fills `found` with the answers of `hand` to the turn; returns the count of turn cards.
uint8_t SearchAnswers(const HandRules& rules, const uint8_t* hand, uint8_t count,
                      tagAllCanOutCard& found);

// The play that the two `picked` cards begin, the picked cards themselves in it; count 0
// when there is none.
LzCards GrowPickedPair(const HandRules& rules, const uint8_t* hand, uint8_t count,
                       const LzCards& picked);

}  // namespace hand_hints
