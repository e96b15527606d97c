/*
 * Makes the table's small decisions without keeping state, and turns a cue row into a reaction for
 * both games through ReactionOf.
 */
#include "table/TableRules.h"

#include "table/CardTypeCues.h"

namespace TableRules {

int FirstPlaySeconds(bool fastRoom) { return fastRoom ? 15 : 25; }
int TurnSeconds(bool fastRoom) { return fastRoom ? 8 : 15; }

bool IsShortOfChips(int64_t gold, int64_t minimum) {
  return (gold <= 999 && gold + 2000 < minimum) || (gold > 1000 && gold < minimum);
}

bool IsBeatPlay(const std::vector<PlayRecord>& history, bool (*isMissile)(const PlayRecord&)) {
  const size_t n = history.size();
  if (n < 3) return false;
  const PlayRecord& last = history[n - 1];
  const PlayRecord& before = history[n - 2];
  // The count is tested first, so isMissile is called only for a real play, not for a pass.
  if (last.count > 0 && isMissile(last)) return false;
  return last.count > 0 || before.count > 0;
}

CardTypeReaction ReactionOf(const card_type_cues::Cue* cue) {
  CardTypeReaction r;
  // Replaces the default of -1 when there is no row; a row's own banner, -1 included, overwrites
  // it below.
  r.banner = 0;  // a type without a row of its own
  if (!cue) return r;
  r.animation = cue->animation;
  r.sound = cue->sound;
  r.shakeDelay = cue->shakeDelay;
  r.banner = cue->banner;
  return r;
}

CardTypeReaction ClassicReaction(uint8_t cardType) {
  return ReactionOf(card_type_cues::Find(cardType, false));
}

std::string ClassicCardSound(uint8_t cardType, uint8_t firstCardValue, bool male) {
  return card_type_cues::Voice(card_type_cues::Find(cardType, false), firstCardValue, male);
}

uint16_t ViewSeat(uint16_t chair, uint16_t ownChair) {
  if (chair > 2 || ownChair > 2) return 0xFFFF;
  // Adding 3 keeps the dividend positive: chair 0 seen from chair 2 gives (0 + 3 - 2) % 3 = 1, the
  // next seat.
  return static_cast<uint16_t>((chair + 3 - ownChair) % 3);
}

}  // namespace TableRules
