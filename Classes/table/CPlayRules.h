// The one answer to "may this selection be played now", for the classic game and for the
// wildcard game with its readings. The server asks it for every play it receives (a
// person's or a robot's); the table scenes, the reading choice, the headless player and the
// autoplay ask it before they send one, so that the client never offers what the server
// refuses. Pure: value inputs, fixed buffers, no state but the wildcard rank.
//
// Threads: one object per caller; a const object may be shared.
#pragma once

#include <cstdint>

#include "logic/CGameLogic.h"
#include "logic/CGameLogiclz.h"

// One checked play.
struct PlayCheck {
  bool ok = false;
  const char* reason = "";  // why a play is refused, for the caller's log
  uint8_t count = 0;
  uint8_t held[20] = {};         // the cards taken from the hand, sorted highest first
  uint8_t read[20] = {};         // wildcard game: the cards as read, sorted highest first
  uint8_t type = 0;              // CardType, or LzCardType in the wildcard game
  bool doublesMultiple = false;  // a bomb (not a soft one) or the two jokers
};

// What a player wants to play, and what the table shows.
struct PlaySelection {
  const uint8_t* hand = nullptr;  // the player's hand, any order
  uint8_t handCount = 0;
  const uint8_t* cards = nullptr;  // the selected cards as held, any order
  uint8_t count = 0;
  // The cards to beat as played and (wildcard game) as read; count 0 when leading.
  const uint8_t* turnHeld = nullptr;
  const uint8_t* turnRead = nullptr;
  uint8_t turnCount = 0;
  // Wildcard game: the readings to weigh (rows of `count` cards, each the selection with
  // every wildcard replaced by the rank it stands for). None: every reading the wildcard
  // rules find for the selection, one per card type.
  const uint8_t (*readings)[MAX_COUNT] = nullptr;
  uint8_t readingCount = 0;
};

struct PlayVerdict {
  enum class Kind : uint8_t {
    Refuse,  // nothing may be played: `reason` says why
    Play,    // exactly one play: plays[0]
    Choose,  // several readings may be played: the first `choiceCount` of plays
  };
  static constexpr int kMaxChoices = 3;  // the readings a player is offered at most

  Kind kind = Kind::Refuse;
  const char* reason = "";
  uint8_t choiceCount = 0;
  PlayCheck plays[kMaxChoices];

  bool Playable() const { return kind != Kind::Refuse; }
  // The play's type when there is one play; 0 otherwise.
  uint8_t Type() const { return kind == Kind::Play ? plays[0].type : 0; }
};

class CPlayRules {
 public:
  // `wildcardCard`: a byte whose value nibble is the wildcard rank (wildcard game only).
  explicit CPlayRules(bool wildcardGame = false, uint8_t wildcardCard = 0)
      : wildcardGame_(wildcardGame) {
    lz_.SetLaiZiCard(wildcardCard);
  }
  void SetWildcard(uint8_t card) { lz_.SetLaiZiCard(card); }
  bool WildcardGame() const { return wildcardGame_; }

  // The verdict on a selection. A classic selection is refused or is one play; a wildcard
  // selection may also leave a choice among its readings.
  PlayVerdict Check(const PlaySelection& selection) const;

  // The type of a play as it arrives (`read` is ignored in the classic game); 0 for none.
  uint8_t PlayType(const uint8_t held[], const uint8_t read[], uint8_t n) const;

 private:
  PlayCheck CheckClassic(const PlaySelection& s) const;
  PlayCheck CheckReading(const PlaySelection& s, const uint8_t read[]) const;
  PlayVerdict CheckWildcard(const PlaySelection& s) const;
  // Distinct real cards, all of them in the hand.
  const char* CheckHeld(const PlaySelection& s) const;

  bool wildcardGame_ = false;
  CGameLogic classic_;
  CGameLogiclz lz_;
};
