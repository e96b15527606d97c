// The server's check of a play against the shared card rules: the cards must be held, form a
// type and beat the cards on the table. Used for every play, a person's or a robot's.
//
// Threads: one object per table, used by that table's caller only.
#pragma once

#include <cstdint>

#include "logic/CGameLogic.h"
#include "logic/CGameLogiclz.h"

struct PlayCheck {
  bool ok = false;
  const char* reason = "";  // why a play is refused, for the caller's log
  uint8_t count = 0;
  uint8_t held[20] = {};         // the cards taken from the hand, sorted highest first
  uint8_t read[20] = {};         // wildcard game: the cards as read, sorted highest first
  uint8_t type = 0;              // CardType, or LzCardType in the wildcard game
  bool doublesMultiple = false;  // a bomb (not a soft one) or the two jokers
};

class CPlayRules {
 public:
  // The wildcard rank of the hand (value nibble of `card`); 0 for the classic game.
  void SetWildcard(uint8_t card) { lz_.SetLaiZiCard(card); }
  const CGameLogiclz& Wildcard() const { return lz_; }

  // A classic play of `n` cards from the hand against the turn (turnCount 0 when leading).
  PlayCheck CheckClassic(const uint8_t hand[], uint8_t handCount, const uint8_t cards[], uint8_t n,
                         const uint8_t turn[], uint8_t turnCount) const;

  // A wildcard play: the held cards and how the player reads them, against the turn's held
  // and read cards.
  PlayCheck CheckWildcard(const uint8_t hand[], uint8_t handCount, const uint8_t held[],
                          const uint8_t read[], uint8_t n, const uint8_t turnHeld[],
                          const uint8_t turnRead[], uint8_t turnCount) const;

 private:
  // Distinct real cards, all of them in the hand.
  static const char* CheckHeld(const uint8_t hand[], uint8_t handCount, const uint8_t cards[],
                               uint8_t n);

  CGameLogiclz lz_;
};
