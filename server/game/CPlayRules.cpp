/*
 * Decides whether a set of cards may be played and returns the verdict together with the cards
 * sorted and typed. The classic and the wildcard check run in the same order: the cards against
 * the hand, then the type, then the comparison with the turn. The first failure returns at once
 * with a reason, and ok turns true only after the last step, so other fields may already be filled
 * in a refused check. The wildcard check reads the rank kept in lz_, so SetWildcard must have run
 * for the hand first.
 */
#include "server/game/CPlayRules.h"

#include <cstring>

namespace {

const CGameLogic& Classic() { return *CGameLogic::Logic(); }

// Bit t of the mask stands for type t, and the lowest set bit wins: a mask with bits 3 and 4 gives
// 3. A mask of 0 gives LCT_Invalid.
int LowestType(int mask) {
  for (int t = 1; t <= LCT_Missile; ++t) {
    if (mask & (1 << t)) return t;
  }
  return LCT_Invalid;
}

}  // namespace

const char* CPlayRules::CheckHeld(const uint8_t hand[], uint8_t handCount, const uint8_t cards[],
                                  uint8_t n) {
  // This bound must come first, because the callers index and copy fixed arrays with n once the
  // check has passed.
  if (n == 0 || n > MAX_COUNT) return "card count out of range";
  if (n > handCount) return "more cards than the hand holds";
  for (int i = 0; i < n; ++i) {
    if (!Classic().IsValidCard(cards[i])) return "not a card";
    // The search below does not mark hand cards as used, so without this test one held card sent
    // twice would be found both times.
    for (int j = 0; j < i; ++j) {
      if (cards[j] == cards[i]) return "the same card twice";
    }
    bool found = false;
    for (int h = 0; h < handCount && !found; ++h) found = hand[h] == cards[i];
    if (!found) return "card not held";
  }
  return nullptr;
}

PlayCheck CPlayRules::CheckClassic(const uint8_t hand[], uint8_t handCount, const uint8_t cards[],
                                   uint8_t n, const uint8_t turn[], uint8_t turnCount) const {
  PlayCheck check;
  if (const char* bad = CheckHeld(hand, handCount, cards, n)) {
    check.reason = bad;
    return check;
  }
  check.count = n;
  std::memcpy(check.held, cards, n);
  Classic().SortCardList(check.held, n, 0);
  std::memcpy(check.read, check.held, n);
  check.type = Classic().GetCardType(check.held, n);
  if (check.type == CT_Invalid) {
    check.reason = "not a card type";
    return check;
  }
  // The turn goes in first and the new cards second; a true result means the new cards win.
  if (turnCount > 0 && !Classic().CompareCard(turn, check.held, turnCount, n)) {
    check.reason = "does not beat the cards on the table";
    return check;
  }
  check.doublesMultiple = check.type == CT_Bomb || check.type == CT_Missile;
  check.ok = true;
  return check;
}

PlayCheck CPlayRules::CheckWildcard(const uint8_t hand[], uint8_t handCount, const uint8_t held[],
                                    const uint8_t read[], uint8_t n, const uint8_t turnHeld[],
                                    const uint8_t turnRead[], uint8_t turnCount) const {
  PlayCheck check;
  if (const char* bad = CheckHeld(hand, handCount, held, n)) {
    check.reason = bad;
    return check;
  }
  // The reading keeps every natural card as it is; each wildcard may stand for a rank A..K.
  bool matched[MAX_COUNT] = {};
  // Each natural card claims one equal entry of the reading, which leaves exactly as many
  // unclaimed entries as there are wildcards. With two naturals and one wildcard, one entry stays
  // unclaimed.
  for (int i = 0; i < n; ++i) {
    if (lz_.IsLaiZi(held[i])) continue;
    bool found = false;
    for (int r = 0; r < n && !found; ++r) {
      if (!matched[r] && read[r] == held[i]) found = matched[r] = true;
    }
    if (!found) {
      check.reason = "the reading changes a natural card";
      return check;
    }
  }
  // Only unclaimed entries are tested, so a natural card keeps its own code whatever its colour
  // nibble.
  for (int r = 0; r < n; ++r) {
    const uint8_t value = read[r] & MASK_VALUE;
    if (!matched[r] && ((read[r] & MASK_COLOR) > 0x30 || value < 1 || value > 13)) {
      check.reason = "a wildcard read as no rank";
      return check;
    }
  }
  check.count = n;
  std::memcpy(check.held, held, n);
  Classic().SortCardList(check.held, n, 0);
  std::memcpy(check.read, read, n);
  lz_.SortCardList(check.read, n, 0, 255);
  // One or two read cards must form their type as they stand (no wildcard read again).
  const bool plainShort = n > 2 || Classic().GetCardType(check.read, n) != CT_Invalid;
  const int mask = plainShort ? lz_.GetSpecificType(check.read, n, check.held) : 0;
  check.type = static_cast<uint8_t>(LowestType(mask));
  if (check.type == LCT_Invalid) {
    check.reason = "not a card type";
    return check;
  }
  if (turnCount > 0 && !lz_.CompareCard(turnRead, check.read, turnCount, n, turnHeld, check.held)) {
    check.reason = "does not beat the cards on the table";
    return check;
  }
  check.doublesMultiple =
      check.type == LCT_HardBomb || check.type == LCT_LaiZiBomb || check.type == LCT_Missile;
  check.ok = true;
  return check;
}
