// Small rules of the classic table screen that need no widgets: countdown lengths, the
// chips-shortage test, the "beat" flag of a play, the spoken sound of a card type and
// the banner and animation a card type gets. Kept apart from the scene so the numbers
// can be checked without a running table.
//
// Threads: any (no state).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/CardTypeCues.h"

namespace TableRules {

// Countdown lengths in seconds.
constexpr int kBidSeconds = 15;
constexpr int kBrightSeconds = 10;
constexpr int kQuickSeconds = 3;  // own turn in trustee, or after the two jokers
constexpr int kAfterTrusteeSeconds = 10;
constexpr int kReadySeconds = 10;
int FirstPlaySeconds(bool fastRoom);
int TurnSeconds(bool fastRoom);

// The "GAS_ChipsNotEnough" test after a hand: own gold `gold`, room minimum `minimum`.
bool IsShortOfChips(int64_t gold, int64_t minimum);

// One entry of the hand's history of plays and passes (a pass has count 0).
struct PlayRecord {
  uint16_t chair = 0;
  uint8_t count = 0;
  uint8_t cards[20] = {};
};

// Whether a new play "beats" earlier ones for the spoken phrase: at least three records,
// one of the last two a real play, and the last one not the two jokers.
bool IsBeatPlay(const std::vector<PlayRecord>& history, bool (*isMissile)(const PlayRecord&));

// The reaction to a classic card type at the seat that acts next.
struct CardTypeReaction {
  int animation = -1;      // index of the "cardtype" movement, -1 none
  std::string sound;       // effect key played with the animation ("" none)
  float shakeDelay = -1;   // seconds before the screen shakes, negative none
  int banner = -1;         // banner type of "tips%d_%d", -1 none
};
CardTypeReaction ClassicReaction(uint8_t cardType);
// The reaction a row of the card-type table gives; banner 0 alone without a row.
CardTypeReaction ReactionOf(const card_type_cues::Cue* cue);

// The spoken sound of a classic play; `firstCardValue` is the low nibble of the first
// card byte, `male` the gender. Empty for an invalid type.
std::string ClassicCardSound(uint8_t cardType, uint8_t firstCardValue, bool male);

// The view seat of `chair` seen from `ownChair` (0 own, 1 next, 2 previous), or 0xFFFF
// when either chair is none of the three.
uint16_t ViewSeat(uint16_t chair, uint16_t ownChair);

}  // namespace TableRules
