// What the table does for each card type of a play, for the classic and the wildcard
// game in one table: the "cardtype" movement with its effect sound and screen shake, the
// banner, the spoken sound and (wildcard only) the language key of the type's name. The
// two games number their types differently; a row names the type in each game, or
// kNoType where that game has none.
//
// Threads: any; the table is constant.
#pragma once

#include <cstdint>
#include <string>

namespace card_type_cues {

constexpr uint8_t kNoType = 0xFF;

struct Cue {
  uint8_t classicType;
  uint8_t wildcardType;
  int animation;      // index of the "cardtype" movement, -1 none
  const char* sound;  // effect key played with the movement, "" none
  float shakeDelay;   // seconds before the screen shakes, negative none
  int banner;         // banner type of "tips%d_%d", -1 none
  const char* voice;  // "EFFECTFILE_<voice>[_<first card value>]_<gender>"
  bool voiceNamesValue;
  const char* wildcardName;  // language key of the wildcard type's name
};

// The row of `type` in the classic or the wildcard numbering; null for a type neither
// game plays (the invalid type among them).
const Cue* Find(uint8_t type, bool wildcard);

// The spoken sound of a play of `cue`, "" without a cue.
std::string Voice(const Cue* cue, uint8_t firstCardValue, bool male);

}  // namespace card_type_cues
