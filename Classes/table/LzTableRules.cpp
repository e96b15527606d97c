/*
 * Looks types up in the wildcard column of the shared cue table; a type without a row yields
 * banner 0 alone, an empty sound and an empty name.
 */
#include "table/LzTableRules.h"

#include "logic/CardDefines.h"
#include "table/CardTypeCues.h"

namespace LzTableRules {

TableRules::CardTypeReaction Reaction(uint8_t type) {
  return TableRules::ReactionOf(card_type_cues::Find(type, true));
}

std::string CardSound(uint8_t type, uint8_t firstValue, bool male) {
  return card_type_cues::Voice(card_type_cues::Find(type, true), firstValue, male);
}

std::string TypeNameKey(uint8_t type, uint8_t count) {
  // One triple with its wings takes 4 or 5 cards; more triples make a plane.
  if (type == LCT_ThreeWithSingles && count > 4) return "CT_ThreeLine";
  // Ten cards of triples with pairs are named "CT_ThreeLine", while five fall through to the row's
  // own "CT_ThreeTakeTwo".
  if (type == LCT_ThreeWithPairs && count > 5) return "CT_ThreeLine";
  const card_type_cues::Cue* cue = card_type_cues::Find(type, true);
  return cue ? cue->wildcardName : "";
}

bool DoublesMultiple(uint8_t type) {
  return type == LCT_HardBomb || type == LCT_LaiZiBomb || type == LCT_Missile;
}

}  // namespace LzTableRules
