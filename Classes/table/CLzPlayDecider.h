// CLzPlayDecider: what the play button does with a selection at the wildcard table, in the
// cards the scene works with. The table's play check (CPlayRules) weighs every reading of
// the selected cards (one per card type, each wildcard replaced by the rank it stands for)
// and says whether to send one at once, let the player choose among several, or refuse.
//
// Threads: main thread only (it reads the rules object it is given).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "logic/CGameLogiclz.h"
#include "logic/CardDefines.h"
#include "table/CPlayRules.h"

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
  static constexpr size_t kMaxChoices = PlayVerdict::kMaxChoices;

  Kind kind = Kind::Refuse;
  std::vector<LzCards> readings;  // Send: the one reading; Choose: the candidates
  std::vector<BYTE> types;        // the wildcard type of each reading
};

class CLzPlayDecider {
 public:
  // `rules` carries the wildcard rank (read at each call).
  explicit CLzPlayDecider(const CGameLogiclz& rules) : rules_(rules) {}

  // `hand`: the player's hand; `held`: the selected cards. `turnRead`/`turnHeld`: the cards
  // to beat as read and as played (count 0 when leading). Every reading offered is sorted
  // highest first (no wildcard priority), as it is sent.
  LzPlayDecision Decide(const LzCards& hand, const LzCards& held, const LzCards& turnRead,
                        const LzCards& turnHeld) const;

  // The last check before a picked reading is sent: true when it may be played, with the
  // reading sorted in place as it is then sent.
  bool CheckSpecificCard(LzCards& reading, const LzCards& hand, const LzCards& held,
                         const LzCards& turnRead, const LzCards& turnHeld) const;

  // The wildcard type of a read play as the play check reads it, LCT_Invalid for none.
  BYTE SpecificType(const LzCards& reading, const LzCards& held) const;

  // A reading in the order its type is read, as a player lays it down: the fours, then the
  // triples, the pairs and the single cards, each part from the highest rank down (a plane
  // shows its triples and then its wings; a line or a bomb simply runs downwards).
  LzCards InTypeOrder(const LzCards& reading) const;

 private:
  PlaySelection SelectionOf(const LzCards& hand, const LzCards& held, const LzCards& turnRead,
                            const LzCards& turnHeld) const;

  CPlayRules Check() const { return CPlayRules(/*wildcardGame=*/true, rules_.GetLaiZiCard()); }

  const CGameLogiclz& rules_;
};
