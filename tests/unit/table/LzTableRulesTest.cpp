// The reactions of the wildcard table to each wildcard card type: which ones double the
// multiple (a soft bomb does not; a bomb of four natural cards does), the animation, the
// banner and the spoken sound.
#include <gtest/gtest.h>

#include <string>

#include "table/LzTableRules.h"
#include "logic/CardDefines.h"

namespace {

// Runs each type through the reaction, the doubling rule and the spoken sound, then pins the exact
// shake delays and the edge cases of the sound key.
TEST(LzTableRulesTest, EachWildcardTypeGetsItsReaction) {
  struct Case {
    uint8_t type;
    int animation;
    std::string sound;
    int banner;
    // This cannot be derived from the animation: soft and hard bombs share animation 1 and the
    // same sounds, yet only the hard one doubles.
    bool doubles;
    std::string spoken;  // first card value 9, male
  };
  const Case cases[] = {
      {LCT_Single, -1, "", 0, false, "EFFECTFILE_SINGLE_9_1"},
      {LCT_Double, -1, "", 0, false, "EFFECTFILE_DOUBLE_9_1"},
      {LCT_Three, -1, "", 3, false, "EFFECTFILE_THREE_1"},
      {LCT_SingleLine, 2, "EFFECTFILE_LINK", -1, false, "EFFECTFILE_SINGLELINE_1"},
      {LCT_DoubleLine, 4, "EFFECTFILE_LINK", 5, false, "EFFECTFILE_DOUBLELINE_1"},
      {LCT_ThreeLine, 3, "EFFECTFILE_PLANE", 6, false, "EFFECTFILE_AIRPLANE_1"},
      {LCT_ThreeWithSingles, -1, "", 7, false, "EFFECTFILE_THREETAKEONE_1"},
      {LCT_ThreeWithPairs, -1, "", 8, false, "EFFECTFILE_THREETAKETWO_1"},
      {LCT_FourWithSingles, -1, "", 0, false, "EFFECTFILE_FOURTAKEONE_1"},
      {LCT_FourWithPairs, -1, "", 0, false, "EFFECTFILE_FOURTAKEONE_1"},
      {LCT_SoftBomb, 1, "EFFECTFILE_BOMB", -1, false, "EFFECTFILE_BOOOOMB_1"},
      {LCT_HardBomb, 1, "EFFECTFILE_BOMB", -1, true, "EFFECTFILE_BOOOOMB_1"},
      {LCT_LaiZiBomb, 1, "EFFECTFILE_BOMB", -1, true, "EFFECTFILE_BOOOOMB_1"},
      {LCT_Missile, 0, "EFFECTFILE_ROCK", -1, true, "EFFECTFILE_MISSILE_1"},
  };
  for (const Case& c : cases) {
    // The cast makes the trace print a number, as a uint8_t would be streamed as a character.
    SCOPED_TRACE(static_cast<int>(c.type));
    const TableRules::CardTypeReaction r = LzTableRules::Reaction(c.type);
    EXPECT_EQ(r.animation, c.animation);
    EXPECT_EQ(r.sound, c.sound);
    EXPECT_EQ(r.banner, c.banner);
    // A delay of zero or more is expected exactly for animations 0 and 1, the missile and the
    // bombs. A straight, with animation 2, must give a negative delay.
    EXPECT_EQ(r.shakeDelay >= 0, c.animation == 0 || c.animation == 1);
    EXPECT_EQ(LzTableRules::DoublesMultiple(c.type), c.doubles);
    EXPECT_EQ(LzTableRules::CardSound(c.type, 9, true), c.spoken);
  }
  // The loop checks only the sign of the delay, so the values themselves are fixed here.
  EXPECT_FLOAT_EQ(LzTableRules::Reaction(LCT_SoftBomb).shakeDelay, 1.6f);
  EXPECT_FLOAT_EQ(LzTableRules::Reaction(LCT_Missile).shakeDelay, 0.2f);
  // The last digit follows the flag, 1 for male and 0 otherwise, and the digit before it is the
  // card value.
  EXPECT_EQ(LzTableRules::CardSound(LCT_Single, 1, false), "EFFECTFILE_SINGLE_1_0");
  EXPECT_EQ(LzTableRules::CardSound(LCT_Invalid, 9, true), "");
}

}  // namespace
