#include "server/net/RandomTaskRules.h"

#include "logic/CardDefines.h"

namespace ddzserver {
namespace random_task {

namespace {

// The defined set: every task the server can judge from the plays it has seen, with a
// reward by how hard it is to meet.
const RandomTask kTasks[] = {
    {kKindCardValue, kTypeSingle, 1, 20},       // a single ace
    {kKindCardValue, kTypeSingle, 2, 30},       // a single two
    {kKindCardValue, kTypeSingle, 14, 40},      // the small joker alone
    {kKindCardValue, kTypeSingle, 15, 40},      // the big joker alone
    {kKindCardValue, kTypePair, 3, 30},         // a pair of threes
    {kKindCardValue, kTypePair, 13, 30},        // a pair of kings
    {kKindCardValue, kTypeThreeTake, 7, 50},    // three sevens with one or two cards
    {kKindCardValue, kTypeThreeTake, 12, 50},   // three queens with one or two cards
    {kKindCardType, kTypeSingleLine, 0, 40},
    {kKindCardType, kTypePairLine, 0, 60},
    {kKindCardType, kTypeThreeTake, 0, 30},
    {kKindCardType, kTypeBomb, 0, 100},
    {kKindCardType, kTypeMissile, 0, 120},
    {kKindWin, 0, 0, 30},
};

bool TypeMatches(uint8_t wanted, uint8_t played) {
  return played != 0 && played == wanted;
}

}  // namespace

uint8_t TaskTypeOf(uint8_t playType, bool wildcard) {
  if (wildcard) {
    switch (playType) {
      case LCT_Single: return kTypeSingle;
      case LCT_Double: return kTypePair;
      case LCT_SingleLine: return kTypeSingleLine;
      case LCT_DoubleLine: return kTypePairLine;
      case LCT_ThreeWithSingles:
      case LCT_ThreeWithPairs: return kTypeThreeTake;
      case LCT_SoftBomb:
      case LCT_HardBomb:
      case LCT_LaiZiBomb: return kTypeBomb;
      case LCT_Missile: return kTypeMissile;
      default: return 0;
    }
  }
  switch (playType) {
    case CT_Single: return kTypeSingle;
    case CT_Double: return kTypePair;
    case CT_SingleLine: return kTypeSingleLine;
    case CT_DoubleLine: return kTypePairLine;
    case CT_ThreeWithOne:
    case CT_ThreeWithPair: return kTypeThreeTake;
    case CT_Bomb: return kTypeBomb;
    case CT_Missile: return kTypeMissile;
    default: return 0;
  }
}

uint8_t KeyValueOf(const uint8_t* cards, uint8_t count) {
  uint8_t seen[16] = {};
  uint8_t key = 0;
  for (uint8_t i = 0; i < count; ++i) {
    const uint8_t value = cards[i] & MASK_VALUE;
    ++seen[value];
    if (key == 0 || seen[value] > seen[key]) key = value;
  }
  return key;
}

TaskPlay PlayOf(uint8_t playType, bool wildcard, const uint8_t* cards, uint8_t count) {
  return {TaskTypeOf(playType, wildcard), KeyValueOf(cards, count)};
}

bool Met(const RandomTask& task, const std::vector<TaskPlay>& plays, bool won) {
  switch (task.kind) {
    case kKindWin:
      return won;
    case kKindCardType:
      for (const TaskPlay& play : plays) {
        if (TypeMatches(task.cardType, play.type)) return true;
      }
      return false;
    case kKindCardValue:
      for (const TaskPlay& play : plays) {
        if (TypeMatches(task.cardType, play.type) && play.keyValue == task.keyCard) return true;
      }
      return false;
    default:
      return false;
  }
}

int Count() { return static_cast<int>(sizeof(kTasks) / sizeof(kTasks[0])); }

RandomTask Pick(int index) {
  if (index < 0 || index >= Count()) return {};
  return kTasks[index];
}

}  // namespace random_task
}  // namespace ddzserver
