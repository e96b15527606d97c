#include "table/LzTableRules.h"

#include "logic/CardDefines.h"

namespace LzTableRules {

TableRules::CardTypeReaction Reaction(uint8_t type) {
  TableRules::CardTypeReaction r;
  switch (type) {
    case LCT_Three:
      r.banner = 3;
      break;
    case LCT_SingleLine:
      r.animation = 2;
      r.sound = "EFFECTFILE_LINK";
      break;
    case LCT_DoubleLine:
      r.animation = 4;
      r.sound = "EFFECTFILE_LINK";
      r.banner = 5;
      break;
    case LCT_ThreeLine:
      r.animation = 3;
      r.sound = "EFFECTFILE_PLANE";
      r.banner = 6;
      break;
    case LCT_ThreeWithSingles:
      r.banner = 7;
      break;
    case LCT_ThreeWithPairs:
      r.banner = 8;
      break;
    case LCT_SoftBomb:
    case LCT_HardBomb:
    case LCT_LaiZiBomb:
      r.animation = 1;
      r.sound = "EFFECTFILE_BOMB";
      r.shakeDelay = 1.6f;
      break;
    case LCT_Missile:
      r.animation = 0;
      r.sound = "EFFECTFILE_ROCK";
      r.shakeDelay = 0.2f;
      break;
    default:  // singles, pairs, fours with wings, and anything unknown
      r.banner = 0;
      break;
  }
  return r;
}

std::string CardSound(uint8_t type, uint8_t firstValue, bool male) {
  const std::string g = male ? "1" : "0";
  switch (type) {
    case LCT_Single:
      return "EFFECTFILE_SINGLE_" + std::to_string(firstValue) + "_" + g;
    case LCT_Double:
      return "EFFECTFILE_DOUBLE_" + std::to_string(firstValue) + "_" + g;
    case LCT_Three:
      return "EFFECTFILE_THREE_" + g;
    case LCT_SingleLine:
      return "EFFECTFILE_SINGLELINE_" + g;
    case LCT_DoubleLine:
      return "EFFECTFILE_DOUBLELINE_" + g;
    case LCT_ThreeLine:
      return "EFFECTFILE_AIRPLANE_" + g;
    case LCT_ThreeWithSingles:
      return "EFFECTFILE_THREETAKEONE_" + g;
    case LCT_ThreeWithPairs:
      return "EFFECTFILE_THREETAKETWO_" + g;
    case LCT_FourWithSingles:
    case LCT_FourWithPairs:
      return "EFFECTFILE_FOURTAKEONE_" + g;
    case LCT_SoftBomb:
    case LCT_HardBomb:
    case LCT_LaiZiBomb:
      return "EFFECTFILE_BOOOOMB_" + g;
    case LCT_Missile:
      return "EFFECTFILE_MISSILE_" + g;
    default:
      return "";
  }
}

std::string TypeNameKey(uint8_t type, uint8_t count) {
  switch (type) {
    case LCT_Single:
      return "CT_Single";
    case LCT_Double:
      return "CT_Double";
    case LCT_Three:
      return "CT_Three";
    case LCT_SingleLine:
      return "CT_SingleLine";
    case LCT_DoubleLine:
      return "CT_DoubleLine";
    case LCT_ThreeLine:
      return "CT_ThreeLine";
    case LCT_ThreeWithSingles:  // one triple takes 4 cards; more triples make a plane
      return count > 4 ? "CT_ThreeLine" : "CT_ThreeTakeOne";
    case LCT_ThreeWithPairs:
      return count > 5 ? "CT_ThreeLine" : "CT_ThreeTakeTwo";
    case LCT_FourWithSingles:
      return "CT_FourTakeTwo";
    case LCT_FourWithPairs:
      return "CT_FourTakeTwoPairs";
    case LCT_SoftBomb:
      return "CT_SoftBomb";
    case LCT_HardBomb:
      return "CT_Bomb";
    case LCT_LaiZiBomb:
      return "CT_LaiZiBomb";
    case LCT_Missile:
      return "CT_Missile";
    default:
      return "";
  }
}

bool DoublesMultiple(uint8_t type) {
  return type == LCT_HardBomb || type == LCT_LaiZiBomb || type == LCT_Missile;
}

}  // namespace LzTableRules
