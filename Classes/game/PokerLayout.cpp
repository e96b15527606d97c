/*
 * Turns card counts and indexes into positions without touching a sprite. For the local hand,
 * standardRow fixes the interval and first x once per row, and standardPosition then places each
 * card from that Row. A play needs no Row: playedPosition works out one card from its flags, index
 * and count.
 */
#include "game/PokerLayout.h"

#include <algorithm>

#include "game/PokerCard.h"

namespace PokerLayout {

Row standardRow(size_t count, bool centred, int configuredInterval) {
  Row row;
  row.interval = configuredInterval;
  if (!centred) {
    row.startX = kLeftStartX;
  } else if (count >= 2) {
    // Two cards sit 45 apart from x 372.5; 20 cards have 19 gaps, so 688 / 19 gives 36 and the row
    // starts at 53. Counts 0 and 1 go to the other branch, which keeps this division off zero.
    const int gaps = static_cast<int>(count - 1);
    row.interval = std::min(kBandWidth / gaps, kMaxCentredInterval);
    row.startX = static_cast<float>(kBandWidth - row.interval * gaps) * 0.5f + kBandLeft;
  } else {
    row.startX = kSingleCardX;
  }
  return row;
}

engine::Vec2 standardPosition(const Row& row, size_t index, bool selected, int raise,
                              int perRow) {
  const int i = static_cast<int>(index);
  if (perRow <= 0) {
    const float x = static_cast<float>(static_cast<int>(row.interval * i + row.startX));
    return {x, selected ? kRowY + raise : kRowY};
  }
  const float x = static_cast<float>(row.interval * (i % perRow)) + row.startX;
  const float top = selected ? static_cast<float>(raise) + 100.0f : kRowY;
  return {x, top - kRowStep * static_cast<float>(i / perRow)};
}

Played playedPosition(uint32_t flags, size_t index, size_t count, int interval, int perRow) {
  const int i = static_cast<int>(index);
  const int n = static_cast<int>(count);
  // At least 1, so an empty play does not divide by zero below.
  const int width = perRow > 0 ? perRow : std::max(n, 1);
  const int row = i / width;
  const int column = i % width;
  const int inRow = std::min(width, n - row * width);  // cards in this card's row
  const float y = -kPlayedRowStep * static_cast<float>(row);
  Played p;
  if (flags & PK_FLAG_PLAY_RIGHTWARD) {
    p.target = {static_cast<float>(interval * column), y};
  } else if (flags & PK_FLAG_PLAY_LEFTWARD) {
    p.target = {static_cast<float>(-interval * column), y};
    p.reorder = true;
    // Within a row the first card is on top; every row lies over the rows above it.
    p.z = perRow > 0 ? row * width + (width - column) : n - i;
  } else {
    // Centred on the cards really in this row: with 12 cards, 10 per row and interval 30, the last
    // two sit at x -15 and 15.
    const int firstX = -((interval * (inRow - 1)) / 2);
    p.start = {0, kPlayedRiseFrom};
    p.target = {static_cast<float>(firstX + interval * column), y};
  }
  return p;
}

}  // namespace PokerLayout
