/*
 * Finds the row of effects for a card type by a linear search and builds the key of the spoken
 * sound from it. Find compares the column of the chosen game, so one row can serve both
 * numberings. Voice accepts Find's result as it comes, null included. The rows are constant and
 * static, so a returned pointer stays valid and nobody frees it.
 */
#include "table/CardTypeCues.h"

#include "logic/CardDefines.h"

namespace card_type_cues {
namespace {

constexpr const char* kLink = "EFFECTFILE_LINK";
constexpr const char* kPlane = "EFFECTFILE_PLANE";
constexpr const char* kBomb = "EFFECTFILE_BOMB";
constexpr const char* kRock = "EFFECTFILE_ROCK";

// Types without a movement show banner 0 (no banner of their own) unless named here.
const Cue kCues[] = {
    {CT_Single, LCT_Single, -1, "", -1, 0, "SINGLE", true, "CT_Single"},
    {CT_Double, LCT_Double, -1, "", -1, 0, "DOUBLE", true, "CT_Double"},
    {CT_Three, LCT_Three, -1, "", -1, 3, "THREE", false, "CT_Three"},
    {CT_SingleLine, LCT_SingleLine, 2, kLink, -1, -1, "SINGLELINE", false, "CT_SingleLine"},
    {CT_DoubleLine, LCT_DoubleLine, 4, kLink, -1, 5, "DOUBLELINE", false, "CT_DoubleLine"},
    {CT_ThreeWithOne, LCT_ThreeWithSingles, -1, "", -1, 7, "THREETAKEONE", false,
     "CT_ThreeTakeOne"},
    {CT_ThreeWithPair, LCT_ThreeWithPairs, -1, "", -1, 8, "THREETAKETWO", false,
     "CT_ThreeTakeTwo"},
    {CT_FourWithSingles, LCT_FourWithSingles, -1, "", -1, 0, "FOURTAKEONE", false,
     "CT_FourTakeTwo"},
    {CT_FourWithPairs, LCT_FourWithPairs, -1, "", -1, 0, "FOURTAKEONE", false,
     "CT_FourTakeTwoPairs"},
    {CT_Bomb, LCT_HardBomb, 1, kBomb, 1.6f, -1, "BOOOOMB", false, "CT_Bomb"},
    {CT_Missile, LCT_Missile, 0, kRock, 0.2f, -1, "MISSILE", false, "CT_Missile"},
    // The classic planes share banner 9; the wildcard game has one plane type, banner 6.
    {CT_ThreeLine, kNoType, 3, kPlane, -1, 9, "AIRPLANE", false, ""},
    {CT_ThreeLineWithSingles, kNoType, 3, kPlane, -1, 9, "AIRPLANE", false, ""},
    {CT_ThreeLineWithPairs, kNoType, 3, kPlane, -1, 9, "AIRPLANE", false, ""},
    // The wildcard game's own rows.
    {kNoType, LCT_ThreeLine, 3, kPlane, -1, 6, "AIRPLANE", false, "CT_ThreeLine"},
    {kNoType, LCT_SoftBomb, 1, kBomb, 1.6f, -1, "BOOOOMB", false, "CT_SoftBomb"},
    {kNoType, LCT_LaiZiBomb, 1, kBomb, 1.6f, -1, "BOOOOMB", false, "CT_LaiZiBomb"},
};

}  // namespace

const Cue* Find(uint8_t type, bool wildcard) {
  // kNoType also fills the column of a game that lacks a row's type. Without this test a search
  // for it would match such a row, in the wildcard game the classic CT_ThreeLine plane.
  if (type == kNoType) return nullptr;
  for (const Cue& cue : kCues) {
    // The first match wins, so a second row with the same type in the same column would never be
    // reached.
    if ((wildcard ? cue.wildcardType : cue.classicType) == type) return &cue;
  }
  return nullptr;
}

std::string Voice(const Cue* cue, uint8_t firstCardValue, bool male) {
  if (!cue) return "";
  std::string key = std::string("EFFECTFILE_") + cue->voice + "_";
  // The SINGLE row with value 3 and male set gives "EFFECTFILE_SINGLE_3_1"; the THREE row leaves
  // the value out and gives "EFFECTFILE_THREE_1".
  if (cue->voiceNamesValue) key += std::to_string(firstCardValue) + "_";
  return key + (male ? "1" : "0");
}

}  // namespace card_type_cues
