// Where the hand view puts its cards: pure arithmetic on card counts and settings, kept
// apart from the sprites so the numbers can be checked without drawing anything.
// Positions are the card centres in the view's own coordinates.
//
// Threads: any (no state).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gfx/Geometry.h"

namespace PokerLayout {

// The local hand is centred in the 688-point band starting at x 51, at most 45 apart.
constexpr int kBandWidth = 688;
constexpr float kBandLeft = 51.0f;
constexpr int kMaxCentredInterval = 45;
constexpr float kSingleCardX = 400.0f;
constexpr float kLeftStartX = 50.0f;
constexpr float kRowY = 110.0f;
constexpr float kRowStep = 45.0f;
constexpr float kPlayedRiseFrom = -100.0f;
// Rows of a play laid out in rows step down by half a card, so that each row still shows
// the rank and suit at the top of the row above.
constexpr float kPlayedRowStep = 64.0f;

struct Row {
  int interval = 0;   // distance between neighbouring cards
  float startX = 0;   // x of the first card
};

// The row for `count` cards: centred (the interval shrinks to fit the band) or starting
// at the left with the configured interval.
Row standardRow(size_t count, bool centred, int configuredInterval);

// Card `index`: one row when `perRow` is 0 (x truncated to whole points), otherwise rows
// of `perRow` cards stacked downwards.
engine::Vec2 standardPosition(const Row& row, size_t index, bool selected, int raise,
                              int perRow);

// One card of a play of `count` cards, laid out by its own play flags: in one row when
// `perRow` is 0, otherwise in rows of `perRow` cards stacked downwards, each lower row
// drawn over the one above it.
struct Played {
  engine::Vec2 start;   // where the card is put before it slides
  engine::Vec2 target;  // where it slides to
  bool reorder = false; // leftward: the card's z-order becomes `z`, first card on top
  int z = 0;
};
Played playedPosition(uint32_t flags, size_t index, size_t count, int interval, int perRow = 0);

}  // namespace PokerLayout
