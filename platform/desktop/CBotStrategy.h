// The decisions of the headless player: whether to call or grab, and which cards to play.
// It is a plain, steady strategy built on the hint search: call with a strong hand, go out
// at once when the whole hand is one play, lead the lowest hint, beat with the first hint,
// let the partner's play stand, pass otherwise. Every play it returns has been checked
// against the card rules (type, and beating the cards on the table), so the caller never
// sends an invalid play.
//
// Threads: stateless; any thread.
#pragma once

#include <cstdint>

class CGameLogiclz;

struct BotPlay {
  uint8_t count = 0;           // 0: pass
  uint8_t held[20] = {};       // the cards taken from the hand
  uint8_t read[20] = {};       // wildcard game: how they are read (the held cards otherwise)
};

// What the strategy needs to know about the table besides the hand.
struct BotTurn {
  const uint8_t* held = nullptr;  // the cards to beat as played
  const uint8_t* read = nullptr;  // wildcard game: as read (classic: the same as held)
  uint8_t count = 0;              // 0: the player leads
  bool byPartner = false;         // the cards to beat are the other farmer's
};

class CBotStrategy {
 public:
  // Jokers, twos, aces and bombs, weighted.
  static int Strength(const uint8_t hand[], uint8_t count);
  static bool WantsToCall(const uint8_t hand[], uint8_t count);
  static bool WantsToGrab(const uint8_t hand[], uint8_t count);

  static BotPlay ChooseClassic(const uint8_t hand[], uint8_t count, const BotTurn& turn);
  // `rules` carries the wildcard rank of the hand.
  static BotPlay ChooseWildcard(const CGameLogiclz& rules, const uint8_t hand[], uint8_t count,
                                const BotTurn& turn);

  // The table's play check, which every returned play passed: `cards` (`held` as `read`)
  // taken from the `count` cards of `hand`. None needs to be sorted.
  static bool IsValidClassic(const uint8_t hand[], uint8_t count, const uint8_t cards[],
                             uint8_t n, const BotTurn& turn);
  static bool IsValidWildcard(const CGameLogiclz& rules, const uint8_t hand[], uint8_t count,
                              const uint8_t held[], const uint8_t read[], uint8_t n,
                              const BotTurn& turn);

  static constexpr int kCallStrength = 7;
  static constexpr int kGrabStrength = 10;
};
