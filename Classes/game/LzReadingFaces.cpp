/*
 * Fills a hand view from a play's read cards, telling the ranks a wildcard stood in for from the
 * natural ones, and turns a view back into card bytes.
 */
#include "game/LzReadingFaces.h"

#include <algorithm>
#include <vector>

void ShowLzReading(UIPoker& view, const LzCards& held, const LzCards& read, uint8_t wildcardByte,
                   const LzCardFlags& flags) {
  view.clear();
  view.ClearLaiZi();
  view.clearTmpLzList();
  view.clearEquelLzList();

  const int count = std::min(held.count, read.count);
  std::vector<bool> matched(static_cast<size_t>(count), false);
  // Cards match on the whole byte, colour included, and a matched held card is spent. Held 0x09
  // 0x05 read as 0x09 0x19: 0x09 pairs off, 0x19 finds nothing and is listed as a substitute, and
  // the held 0x09 is listed as its natural equal.
  for (int r = 0; r < count; ++r) {
    const uint8_t card = read.cards[r];
    bool found = false;
    for (int h = 0; h < count && !found; ++h) {
      if (!matched[h] && held.cards[h] == card) found = matched[h] = true;
    }
    if (found) continue;
    view.AddTmpLzList(card);
    for (int h = 0; h < count; ++h) {
      if ((held.cards[h] & 0x0F) == (card & 0x0F)) view.AddTmpEquelList(held.cards[h]);
    }
  }
  if ((wildcardByte & 0x0F) != 0) view.AddLaiZi(static_cast<uint8_t>(wildcardByte & 0x0F));
  for (int r = 0; r < count; ++r) {
    view.AddPoker(read.cards[r], flags ? flags(r, count) : PK_FLAG_NORMAL);
  }
}

LzCards CardsOfView(const UIPoker& view) {
  std::vector<tagPoker> cards;
  view.getAllCard(cards);
  LzCards out;
  for (const tagPoker& card : cards) {
    if (out.count >= MAX_COUNT) break;
    out.cards[out.count++] = card.toByte();
  }
  return out;
}
