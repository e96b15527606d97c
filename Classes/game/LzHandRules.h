// LzHandRules: the wildcard game's answers to the hand controller. One rank, revealed when
// play begins, stands for any rank A..K: a selection is read into plays (one reading per
// card type), and a play is sent with its reading.
//
// Threads: main thread only (it reads the table model).
#pragma once

#include "game/HandRules.h"

class LzHandRules : public HandRules {
 public:
  // Whether this deal's wildcard is known: the table model keeps the previous deal's
  // wildcard until the server names the new one when play begins.
  void setWildcardRevealed(bool revealed) { wildcardRevealed_ = revealed; }
  // The wildcard of this deal, 0 until it is revealed.
  uint8_t wildcardByte() const;
  // The reading of a play the model holds as its turn, or the cards as they are.
  LzCards readingOf(const LzCards& held) const;

  GameSubs subCommands() const override { return {201, 202, 203, 204, 206, 207}; }
  bool isBombType(uint8_t type) const override;
  bool isMissileType(uint8_t type) const override;
  TableRules::CardTypeReaction reactionFor(uint8_t type) const override;
  std::string cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const override;
  void sortForView(uint8_t* cards, uint8_t count) const override;
  uint8_t searchTurnCards(uint8_t out[20]) const override;
  bool isPlayable(const LzCards& hand, const uint8_t* cards, uint8_t count) const override;
  LzPlayDecision decide(const LzCards& hand, const LzCards& held) const override;
  bool checkReading(LzCards& reading, const LzCards& hand, const LzCards& held) const override;
  void sendPlay(const LzCards& held, const LzCards& reading, DDZ_Server* guide) const override;
  std::pair<uint16_t, bool> trusteeEvent() const override;
  const CMD_S_GameEnd& endRecord() const override;

 private:
  bool wildcardRevealed_ = false;
};
