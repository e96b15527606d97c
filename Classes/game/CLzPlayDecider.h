// CLzPlayDecider: what the play button does with a selection at the wildcard table. The
// wildcard rules list every reading of the selected cards (one per card type, each wildcard
// replaced by the rank it stands for); the decider keeps the readings that may be played
// against the cards on the table and says whether to send one at once, let the player
// choose among several, or refuse the selection.
//
// Threads: main thread only (it reads the rules object it is given; no state of its own).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "logic/CGameLogiclz.h"
#include "logic/CardDefines.h"

// The cards of one play: as held (wildcards unreplaced) or as read, and their count.
struct LzCards {
  BYTE count = 0;
  std::array<BYTE, MAX_COUNT> cards{};

  static LzCards of(const BYTE* bytes, int n);
  const BYTE* data() const { return cards.data(); }
};

struct LzPlayDecision {
  enum class Kind {
    Refuse,  // no reading may be played: the player is told so
    Send,    // exactly one reading: send it with the held cards
    Choose,  // several readings: the player picks one (at most kMaxChoices)
  };
  static constexpr size_t kMaxChoices = 3;

  Kind kind = Kind::Refuse;
  std::vector<LzCards> readings;  // Send: the one reading; Choose: the candidates
};

class CLzPlayDecider {
 public:
  explicit CLzPlayDecider(const CGameLogiclz& rules) : rules_(rules) {}

  // `held`: the selected cards. `turnRead`/`turnHeld`: the cards to beat as read and as
  // played (count 0 when leading).
  LzPlayDecision Decide(const LzCards& held, const LzCards& turnRead,
                        const LzCards& turnHeld) const;

  // The last check before a reading is sent: the reading, sorted in place (highest first,
  // no wildcard priority) as it is then sent, must form a type with the held cards and
  // beat the turn unless leading.
  bool CheckSpecificCard(LzCards& reading, const LzCards& held, const LzCards& turnRead,
                         const LzCards& turnHeld) const;

  // The one wildcard type of a read play, LCT_Invalid when it forms none.
  BYTE SpecificType(const LzCards& reading, const LzCards& held) const;

  // A reading in the order its type is read, as a player lays it down: the fours, then the
  // triples, the pairs and the single cards, each part from the highest rank down (a plane
  // shows its triples and then its wings; a line or a bomb simply runs downwards).
  LzCards InTypeOrder(const LzCards& reading) const;

 private:
  const CGameLogiclz& rules_;
};
