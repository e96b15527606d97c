// Drawing a wildcard play in a hand view: each card shows the rank it was played as, and a
// card that a wildcard stood in for shows the wildcard face. Used by the played-cards
// views and by the reading buttons of the wildcard table.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "table/CLzPlayDecider.h"
#include "game/UIPoker.h"

// Flags of card `index` of `count` (the layout and landlord flags of the view's seat).
using LzCardFlags = std::function<uint32_t(int index, int count)>;

// Clears the view and its wildcard lists, marks the read cards that no held card matches
// (each held card matches once) as substitutes and the held cards of their ranks as
// natural cards, adds the wildcard rank and then the read cards in order.
void ShowLzReading(UIPoker& view, const LzCards& held, const LzCards& read, uint8_t wildcardByte,
                   const LzCardFlags& flags);

// The cards of the view in display order, as card bytes.
LzCards CardsOfView(const UIPoker& view);
