/*
 * Decides whether a selection may be played, in the classic or the wildcard game. Check first runs
 * CheckHeld on the raw input, then goes to CheckClassic, or to CheckWildcard, which sends each
 * candidate reading through CheckReading. A refusal travels back as a reason string. The later
 * steps copy s.count cards into fixed buffers without checking again, so CheckHeld has to come
 * first.
 */
#include "table/CPlayRules.h"

#include <cstring>

namespace {

// Bit t of the mask stands for type t, so a mask with bits 3 and 5 set gives 3. A play that fits
// several types is thus given the lowest number.
int LowestType(int mask) {
  for (int t = 1; t <= LCT_Missile; ++t) {
    if (mask & (1 << t)) return t;
  }
  return LCT_Invalid;
}

PlayCheck Refused(const char* reason) {
  PlayCheck check;
  check.reason = reason;
  return check;
}

}  // namespace

// Returns nullptr when the selection is sound. The count is tested before the loops, which index
// the arrays with it; the pairwise search makes the cards distinct, so one card in the hand cannot
// serve for two in the play.
const char* CPlayRules::CheckHeld(const PlaySelection& s) const {
  const uint8_t n = s.count;
  if (s.cards == nullptr || n == 0 || n > MAX_COUNT) return "card count out of range";
  if (s.hand == nullptr || n > s.handCount) return "more cards than the hand holds";
  if (s.turnCount > MAX_COUNT || (s.turnCount > 0 && s.turnHeld == nullptr)) {
    return "no cards to beat";
  }
  for (int i = 0; i < n; ++i) {
    if (!classic_.IsValidCard(s.cards[i])) return "not a card";
    for (int j = 0; j < i; ++j) {
      if (s.cards[j] == s.cards[i]) return "the same card twice";
    }
    bool found = false;
    for (int h = 0; h < s.handCount && !found; ++h) found = s.hand[h] == s.cards[i];
    if (!found) return "card not held";
  }
  return nullptr;
}

// Works on sorted copies, so callers may pass the cards in any order and their arrays stay
// unchanged. In the wildcard game the type depends on both lists, read and held.
uint8_t CPlayRules::PlayType(const uint8_t held[], const uint8_t read[], uint8_t n) const {
  if (held == nullptr || n == 0 || n > MAX_COUNT) return 0;
  uint8_t sortedHeld[MAX_COUNT] = {};
  std::memcpy(sortedHeld, held, n);
  classic_.SortCardList(sortedHeld, n, 0);
  if (!wildcardGame_) return classic_.GetCardType(sortedHeld, n);
  if (read == nullptr) return 0;
  uint8_t sortedRead[MAX_COUNT] = {};
  std::memcpy(sortedRead, read, n);
  lz_.SortCardList(sortedRead, n, 0, 255);
  // One or two read cards must form their type as they stand: the wildcard rules would
  // read a wildcard among them again (a wildcard read as a five beside a nine is no pair).
  if (n <= 2 && classic_.GetCardType(sortedRead, n) == CT_Invalid) return LCT_Invalid;
  return static_cast<uint8_t>(LowestType(lz_.GetSpecificType(sortedRead, n, sortedHeld)));
}

PlayCheck CPlayRules::CheckClassic(const PlaySelection& s) const {
  PlayCheck check;
  check.count = s.count;
  std::memcpy(check.held, s.cards, s.count);
  classic_.SortCardList(check.held, s.count, 0);
  std::memcpy(check.read, check.held, s.count);
  check.type = classic_.GetCardType(check.held, s.count);
  if (check.type == CT_Invalid) return Refused("not a card type");
  // With turnCount 0 the player leads, and any valid type will do.
  if (s.turnCount > 0 &&
      !classic_.CompareCard(s.turnHeld, check.held, s.turnCount, s.count)) {
    return Refused("does not beat the cards on the table");
  }
  check.doublesMultiple = check.type == CT_Bomb || check.type == CT_Missile;
  check.ok = true;
  return check;
}

PlayCheck CPlayRules::CheckReading(const PlaySelection& s, const uint8_t read[]) const {
  // Each natural card claims one equal card of the reading that is still free. As many cards stay
  // unclaimed as there are wildcards, and only those are tested as replacements. With 7 as the
  // wildcard rank, held 05 07 read as 05 15 (hex): 05 claims 05, and 15 is left for the wildcard,
  // with colour 10 and value 5, which passes.
  const uint8_t n = s.count;
  // The reading keeps every natural card as it is; each wildcard may stand for a rank A..K.
  bool matched[MAX_COUNT] = {};
  for (int i = 0; i < n; ++i) {
    if (lz_.IsLaiZi(s.cards[i])) continue;
    bool found = false;
    for (int r = 0; r < n && !found; ++r) {
      if (!matched[r] && read[r] == s.cards[i]) found = matched[r] = true;
    }
    if (!found) return Refused("the reading changes a natural card");
  }
  for (int r = 0; r < n; ++r) {
    const uint8_t value = read[r] & MASK_VALUE;
    if (!matched[r] && ((read[r] & MASK_COLOR) > 0x30 || value < 1 || value > 13)) {
      return Refused("a wildcard read as no rank");
    }
  }
  PlayCheck check;
  check.count = n;
  std::memcpy(check.held, s.cards, n);
  classic_.SortCardList(check.held, n, 0);
  std::memcpy(check.read, read, n);
  lz_.SortCardList(check.read, n, 0, 255);
  check.type = PlayType(check.held, check.read, n);
  if (check.type == LCT_Invalid) return Refused("not a card type");
  if (s.turnCount > 0) {
    if (s.turnRead == nullptr) return Refused("no cards to beat");
    if (!lz_.CompareCard(s.turnRead, check.read, s.turnCount, n, s.turnHeld, check.held)) {
      return Refused("does not beat the cards on the table");
    }
  }
  // Only these three types set the flag; any other type, bombs included, leaves it false.
  check.doublesMultiple =
      check.type == LCT_HardBomb || check.type == LCT_LaiZiBomb || check.type == LCT_Missile;
  check.ok = true;
  return check;
}

PlayVerdict CPlayRules::CheckWildcard(const PlaySelection& s) const {
  PlayVerdict verdict;
  LzRows found = {};
  // Readings supplied by the caller are weighed as they are; otherwise the rules search for them
  // and rows points at the local table. The plays are copied into the verdict, so nothing refers
  // to that table after the return.
  const uint8_t (*rows)[MAX_COUNT] = s.readings;
  uint8_t rowCount = s.readingCount;
  if (rows == nullptr) {
    BYTE count = 0;
    lz_.GetCardType(s.cards, s.count, found, count);
    rows = found;
    rowCount = count > LZ_MAX_ROWS ? LZ_MAX_ROWS : count;
  }
  const char* reason = "not a card type";
  bool refusedOne = false;
  int kept = 0;
  for (int r = 0; r < rowCount; ++r) {
    const PlayCheck check = CheckReading(s, rows[r]);
    if (!check.ok) {
      // Keeps the reason of the first refused reading; it is reported only if no reading passes.
      if (!refusedOne) reason = check.reason;
      refusedOne = true;
      continue;
    }
    bool again = false;  // the same reading twice counts once
    for (int k = 0; k < kept && k < PlayVerdict::kMaxChoices && !again; ++k) {
      // Compares the sorted cards that CheckReading returns, not the rows as they came in.
      again = std::memcmp(verdict.plays[k].read, check.read, s.count) == 0;
    }
    if (again) continue;
    // Counting goes on past the stored plays, so kept may exceed kMaxChoices while the array is
    // never overrun. With 5 kept, the first 3 are stored and choiceCount is 3.
    if (kept < PlayVerdict::kMaxChoices) verdict.plays[kept] = check;
    ++kept;
  }
  if (kept == 0) {
    verdict.reason = reason;
    return verdict;
  }
  verdict.kind = kept == 1 ? PlayVerdict::Kind::Play : PlayVerdict::Kind::Choose;
  verdict.choiceCount =
      static_cast<uint8_t>(kept < PlayVerdict::kMaxChoices ? kept : PlayVerdict::kMaxChoices);
  return verdict;
}

PlayVerdict CPlayRules::Check(const PlaySelection& s) const {
  PlayVerdict verdict;
  if (const char* bad = CheckHeld(s)) {
    verdict.reason = bad;
    return verdict;
  }
  if (wildcardGame_) return CheckWildcard(s);
  const PlayCheck check = CheckClassic(s);
  if (!check.ok) {
    verdict.reason = check.reason;
    return verdict;
  }
  verdict.kind = PlayVerdict::Kind::Play;
  verdict.choiceCount = 1;
  verdict.plays[0] = check;
  return verdict;
}
