// The shared table of plays: a hand, the cards on the table, a selection and (wildcard game)
// the readings asked about, with the verdict every caller must give. The play check runs it
// directly, the server's table and the client's wildcard decider run it in this folder, the
// classic table scene runs it offscreen and the headless player in its own tests: a row that
// one of them answers differently is a client that offers what the server refuses (or the
// other way round).
#pragma once

#include <cstdint>
#include <vector>

#include "logic/CardDefines.h"
#include "table/CPlayRules.h"

namespace play_cases {

using Bytes = std::vector<uint8_t>;

struct PlayCase {
  const char* what;
  uint8_t wildcard;  // 0: the classic game; otherwise the wildcard rank
  Bytes hand;
  Bytes selection;
  Bytes turnHeld;  // empty: the player leads; sorted highest first, as the table keeps it
  Bytes turnRead;  // wildcard game: the turn as read (empty: as held)
  std::vector<Bytes> readings;  // wildcard game: the readings asked about; none: all of them
  PlayVerdict::Kind verdict;
  Bytes types;         // the type of each play offered, in order
  const char* reason;  // part of the reason of a refusal
};

constexpr auto kRefuse = PlayVerdict::Kind::Refuse;
constexpr auto kPlay = PlayVerdict::Kind::Play;
constexpr auto kChoose = PlayVerdict::Kind::Choose;

inline const std::vector<PlayCase>& Cases() {
  static const std::vector<PlayCase> cases = {
      // The classic game.
      {"a leading pair", 0, {0x09, 0x19, 0x03}, {0x19, 0x09}, {}, {}, {}, kPlay, {CT_Double}, ""},
      {"an ace beats a king", 0, {0x01, 0x03}, {0x01}, {0x0D}, {}, {}, kPlay, {CT_Single}, ""},
      {"a pair under the pair", 0, {0x04, 0x14}, {0x04, 0x14}, {0x15, 0x05}, {}, {}, kRefuse,
       {}, "does not beat"},
      {"two cards of no type", 0, {0x0D, 0x03}, {0x0D, 0x03}, {}, {}, {}, kRefuse, {},
       "not a card type"},
      {"a card the hand does not hold", 0, {0x09, 0x03}, {0x19}, {}, {}, {}, kRefuse, {},
       "not held"},
      {"the same card twice", 0, {0x09, 0x03}, {0x09, 0x09}, {}, {}, {}, kRefuse, {},
       "the same card twice"},
      {"nothing selected", 0, {0x09}, {}, {}, {}, {}, kRefuse, {}, "count"},
      {"a bomb over a straight", 0, {0x04, 0x14, 0x24, 0x34, 0x0D},
       {0x04, 0x14, 0x24, 0x34}, {0x0B, 0x0A, 0x09, 0x08, 0x07}, {}, {}, kPlay, {CT_Bomb},
       ""},
      {"the jokers over a bomb", 0, {0x4F, 0x4E, 0x03}, {0x4E, 0x4F},
       {0x32, 0x22, 0x12, 0x02}, {}, {}, kPlay, {CT_Missile}, ""},
      {"a straight of another length", 0, {0x0A, 0x09, 0x08, 0x07, 0x06, 0x05},
       {0x0A, 0x09, 0x08, 0x07, 0x06, 0x05}, {0x07, 0x06, 0x05, 0x04, 0x03}, {}, {}, kRefuse,
       {}, "does not beat"},

      // The wildcard game, fives wild; the readings found by the rules.
      {"a wildcard beside a 9 leads as a pair of nines", 5, {0x09, 0x05, 0x0D}, {0x09, 0x05},
       {}, {}, {}, kPlay, {LCT_Double}, ""},
      {"three eights and a wildcard lead two ways", 5, {0x08, 0x18, 0x28, 0x05},
       {0x08, 0x18, 0x28, 0x05}, {}, {}, {}, kChoose, {LCT_ThreeWithSingles, LCT_SoftBomb}, ""},
      {"only the soft bomb beats a pair of kings", 5, {0x09, 0x19, 0x29, 0x05, 0x03},
       {0x09, 0x19, 0x29, 0x05}, {0x1D, 0x0D}, {}, {}, kPlay, {LCT_SoftBomb}, ""},
      {"a hard bomb of threes beats a soft bomb of kings", 5, {0x03, 0x13, 0x23, 0x33},
       {0x03, 0x13, 0x23, 0x33}, {0x2D, 0x1D, 0x0D, 0x05}, {0x2D, 0x1D, 0x0D, 0x0D}, {},
       kPlay, {LCT_HardBomb}, ""},
      {"a soft bomb of aces loses to a hard bomb of threes", 5, {0x01, 0x11, 0x21, 0x05},
       {0x01, 0x11, 0x21, 0x05}, {0x33, 0x23, 0x13, 0x03}, {}, {}, kRefuse, {}, ""},
      {"a nine and a king form nothing", 5, {0x09, 0x0D}, {0x09, 0x0D}, {}, {}, {}, kRefuse,
       {}, "not a card type"},
      {"a wildcard never pairs with a joker", 5, {0x05, 0x4E}, {0x05, 0x4E}, {}, {}, {},
       kRefuse, {}, ""},
      {"a wildcard and an ace beat a pair of sixes made with a wildcard", 3, {0x23, 0x21},
       {0x23, 0x21}, {0x16, 0x13}, {0x16, 0x16}, {}, kPlay, {LCT_Double}, ""},
      {"a wildcard not held", 5, {0x09, 0x0D}, {0x09, 0x05}, {}, {}, {}, kRefuse, {},
       "not held"},

      // The wildcard game, fives wild; the reading the player chose.
      {"a wildcard read as an eight completes a pair", 5, {0x28, 0x15, 0x03}, {0x15, 0x28}, {},
       {}, {{0x28, 0x28}}, kPlay, {LCT_Double}, ""},
      {"a wildcard read as a joker", 5, {0x28, 0x15, 0x03}, {0x15, 0x28}, {}, {},
       {{0x28, 0x4E}}, kRefuse, {}, "no rank"},
      {"two cards left unread are no pair", 5, {0x28, 0x15, 0x03}, {0x15, 0x28}, {}, {},
       {{0x15, 0x28}}, kRefuse, {}, "not a card type"},
      {"a reading that changes a natural card", 5, {0x09, 0x05}, {0x09, 0x05}, {}, {},
       {{0x0A, 0x0A}}, kRefuse, {}, "changes a natural card"},
      {"the pair of eights beats a pair of sevens", 5, {0x28, 0x15}, {0x15, 0x28},
       {0x17, 0x07}, {}, {{0x28, 0x28}}, kPlay, {LCT_Double}, ""},
      {"three with one does not beat a pair", 5, {0x08, 0x18, 0x28, 0x05},
       {0x08, 0x18, 0x28, 0x05}, {0x1D, 0x0D}, {}, {{0x08, 0x18, 0x28, 0x05}}, kRefuse, {},
       "does not beat"},
      {"the soft bomb beats the kings", 5, {0x08, 0x18, 0x28, 0x05}, {0x08, 0x18, 0x28, 0x05},
       {0x1D, 0x0D}, {}, {{0x08, 0x18, 0x28, 0x08}}, kPlay, {LCT_SoftBomb}, ""},
  };
  return cases;
}

// The case as the play check's input; `rows` keeps the readings it points to.
inline PlaySelection SelectionOf(const PlayCase& c, uint8_t (&rows)[LZ_MAX_ROWS][MAX_COUNT]) {
  PlaySelection s;
  s.hand = c.hand.data();
  s.handCount = static_cast<uint8_t>(c.hand.size());
  s.cards = c.selection.data();
  s.count = static_cast<uint8_t>(c.selection.size());
  s.turnHeld = c.turnHeld.data();
  s.turnRead = c.turnRead.empty() ? c.turnHeld.data() : c.turnRead.data();
  s.turnCount = static_cast<uint8_t>(c.turnHeld.size());
  for (size_t r = 0; r < c.readings.size() && r < LZ_MAX_ROWS; ++r) {
    for (size_t i = 0; i < c.readings[r].size() && i < MAX_COUNT; ++i) rows[r][i] = c.readings[r][i];
  }
  if (!c.readings.empty()) {
    s.readings = rows;
    s.readingCount = static_cast<uint8_t>(c.readings.size());
  }
  return s;
}

inline CPlayRules RulesOf(const PlayCase& c) { return CPlayRules(c.wildcard != 0, c.wildcard); }

}  // namespace play_cases
