#include "table/TableRules.h"

#include <cstdio>

#include "logic/CardDefines.h"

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
  if (last.count > 0 && isMissile(last)) return false;
  return last.count > 0 || before.count > 0;
}

CardTypeReaction ClassicReaction(uint8_t cardType) {
  CardTypeReaction r;
  switch (cardType) {
    case CT_SingleLine:
      r.animation = 2;
      r.sound = "EFFECTFILE_LINK";
      break;
    case CT_DoubleLine:
      r.animation = 4;
      r.sound = "EFFECTFILE_LINK";
      r.banner = 5;
      break;
    case CT_ThreeLine:
    case CT_ThreeLineWithSingles:
    case CT_ThreeLineWithPairs:
      r.animation = 3;
      r.sound = "EFFECTFILE_PLANE";
      r.banner = 9;
      break;
    case CT_Bomb:
      r.animation = 1;
      r.sound = "EFFECTFILE_BOMB";
      r.shakeDelay = 1.6f;
      break;
    case CT_Missile:
      r.animation = 0;
      r.sound = "EFFECTFILE_ROCK";
      r.shakeDelay = 0.2f;
      break;
    case CT_Three:
    case CT_ThreeWithOne:
    case CT_ThreeWithPair:
      r.banner = cardType;
      break;
    default:
      r.banner = 0;
      break;
  }
  return r;
}

std::string ClassicCardSound(uint8_t cardType, uint8_t firstCardValue, bool male) {
  const int g = male ? 1 : 0;
  char key[48];
  switch (cardType) {
    case CT_Single:
      std::snprintf(key, sizeof(key), "EFFECTFILE_SINGLE_%d_%d", firstCardValue, g);
      return key;
    case CT_Double:
      std::snprintf(key, sizeof(key), "EFFECTFILE_DOUBLE_%d_%d", firstCardValue, g);
      return key;
    case CT_Three:
      std::snprintf(key, sizeof(key), "EFFECTFILE_THREE_%d", g);
      return key;
    case CT_SingleLine:
      std::snprintf(key, sizeof(key), "EFFECTFILE_SINGLELINE_%d", g);
      return key;
    case CT_DoubleLine:
      std::snprintf(key, sizeof(key), "EFFECTFILE_DOUBLELINE_%d", g);
      return key;
    case CT_ThreeWithOne:
      std::snprintf(key, sizeof(key), "EFFECTFILE_THREETAKEONE_%d", g);
      return key;
    case CT_ThreeWithPair:
      std::snprintf(key, sizeof(key), "EFFECTFILE_THREETAKETWO_%d", g);
      return key;
    case CT_FourWithSingles:
    case CT_FourWithPairs:
      std::snprintf(key, sizeof(key), "EFFECTFILE_FOURTAKEONE_%d", g);
      return key;
    case CT_Bomb:
      std::snprintf(key, sizeof(key), "EFFECTFILE_BOOOOMB_%d", g);
      return key;
    case CT_Missile:
      std::snprintf(key, sizeof(key), "EFFECTFILE_MISSILE_%d", g);
      return key;
    case CT_ThreeLine:
    case CT_ThreeLineWithSingles:
    case CT_ThreeLineWithPairs:
      std::snprintf(key, sizeof(key), "EFFECTFILE_AIRPLANE_%d", g);
      return key;
    default:
      return "";
  }
}

uint16_t ViewSeat(uint16_t chair, uint16_t ownChair) {
  if (chair > 2 || ownChair > 2) return 0xFFFF;
  return static_cast<uint16_t>((chair + 3 - ownChair) % 3);
}

}  // namespace TableRules
