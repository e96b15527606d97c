// Small rules of the wildcard table that need no widgets: the reaction (animation, sound,
// banner) and the spoken sound of each wildcard card type, and which types double the
// multiple. A soft bomb (made with wildcards) is a bomb on screen but does not double the
// multiple, shake the phone or switch to the bomb music.
//
// Threads: any (no state).
#pragma once

#include <cstdint>
#include <string>

#include "table/TableRules.h"

namespace LzTableRules {

TableRules::CardTypeReaction Reaction(uint8_t lzCardType);

// `firstValue`: the low nibble of the first card as read; empty for an invalid type.
std::string CardSound(uint8_t lzCardType, uint8_t firstValue, bool male);

// The language key of a type's name as the reading choice shows it under a reading of
// `count` cards ("CT_ThreeLine" for a plane, with or without wings); "" for an invalid type.
std::string TypeNameKey(uint8_t lzCardType, uint8_t count);

// Hard bomb, wildcard bomb and the two jokers: the multiple doubles, the bomb music plays.
bool DoublesMultiple(uint8_t lzCardType);

}  // namespace LzTableRules
