// The table's small rules: the chips-shortage test, countdown lengths, view seats, the
// "beat" flag, the card-type reactions and spoken sounds.
#include <gtest/gtest.h>

#include "table/TableRules.h"
#include "logic/CardDefines.h"

namespace {

// Which limit applies depends on both numbers: 999 is short against 3500 but enough against 2999,
// while the larger 1001 is short against 1500.
TEST(TableRules, ChipsShortageFollowsBothGoldBands) {
  struct Case {
    int64_t gold, minimum;
    // The trailing underscore is needed because short is a keyword.
    bool short_;
  };
  const Case cases[] = {{1000, 3500, false}, {999, 3500, true}, {999, 2999, false},
                        {1001, 1500, true},  {1500, 1500, false}, {0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(TableRules::IsShortOfChips(c.gold, c.minimum), c.short_)
        << c.gold << " against " << c.minimum;
  }
}

TEST(TableRules, CountdownsAndSeats) {
  EXPECT_EQ(TableRules::FirstPlaySeconds(false), 25);
  EXPECT_EQ(TableRules::FirstPlaySeconds(true), 15);
  EXPECT_EQ(TableRules::TurnSeconds(false), 15);
  EXPECT_EQ(TableRules::TurnSeconds(true), 8);
  // Seats count round from the chair in the second argument: chair 0 seen from chair 1 is (0 + 3 -
  // 1) % 3 = 2.
  EXPECT_EQ(TableRules::ViewSeat(1, 1), 0);
  EXPECT_EQ(TableRules::ViewSeat(2, 1), 1);
  EXPECT_EQ(TableRules::ViewSeat(0, 1), 2);
  EXPECT_EQ(TableRules::ViewSeat(3, 0), 0xFFFF) << "chair 3 is no seat";
  EXPECT_EQ(TableRules::ViewSeat(0, 0xFFFF), 0xFFFF);
}

TEST(TableRules, BeatFlagNeedsThreeRecordsARecentPlayAndNoMissileLast) {
  using TableRules::PlayRecord;
  // Looking at the count and the first card is enough here, since rocket is the one record below
  // with two cards.
  auto missile = [](const PlayRecord& r) { return r.count == 2 && r.cards[0] == 0x4F; };
  const PlayRecord play{0, 1, {0x03}};
  const PlayRecord pass{1, 0, {}};
  const PlayRecord rocket{2, 2, {0x4F, 0x4E}};
  EXPECT_FALSE(TableRules::IsBeatPlay({play, play}, missile));
  EXPECT_TRUE(TableRules::IsBeatPlay({play, play, play}, missile));
  // One play among the last two records is enough. In the next line the play is three records back
  // with two passes after it, so the flag is off.
  EXPECT_TRUE(TableRules::IsBeatPlay({pass, play, pass}, missile));
  EXPECT_FALSE(TableRules::IsBeatPlay({play, pass, pass}, missile));
  EXPECT_FALSE(TableRules::IsBeatPlay({play, play, rocket}, missile));
}

TEST(TableRules, CardTypeReactionsAndSounds) {
  struct Case {
    uint8_t type;
    int animation;
    int banner;
    const char* sound;
  };
  const Case cases[] = {
      {CT_Single, -1, 0, "EFFECTFILE_SINGLE_5_1"},     {CT_Double, -1, 0, "EFFECTFILE_DOUBLE_5_1"},
      {CT_Three, -1, 3, "EFFECTFILE_THREE_1"},         {CT_SingleLine, 2, -1, "EFFECTFILE_SINGLELINE_1"},
      {CT_DoubleLine, 4, 5, "EFFECTFILE_DOUBLELINE_1"}, {CT_ThreeLine, 3, 9, "EFFECTFILE_AIRPLANE_1"},
      {CT_ThreeWithOne, -1, 7, "EFFECTFILE_THREETAKEONE_1"},
      {CT_ThreeWithPair, -1, 8, "EFFECTFILE_THREETAKETWO_1"},
      {CT_ThreeLineWithPairs, 3, 9, "EFFECTFILE_AIRPLANE_1"},
      {CT_FourWithPairs, -1, 0, "EFFECTFILE_FOURTAKEONE_1"},
      {CT_Bomb, 1, -1, "EFFECTFILE_BOOOOMB_1"},        {CT_Missile, 0, -1, "EFFECTFILE_MISSILE_1"},
  };
  for (const Case& c : cases) {
    const TableRules::CardTypeReaction r = TableRules::ClassicReaction(c.type);
    // The type is cast to int because a uint8_t would be streamed as a character.
    EXPECT_EQ(r.animation, c.animation) << int(c.type);
    EXPECT_EQ(r.banner, c.banner) << int(c.type);
    // The singles and doubles carry the card value in the key, here 5, and the last digit stands
    // for the flag: 1 for true, 0 for false. The other types in the table ignore the value.
    EXPECT_EQ(TableRules::ClassicCardSound(c.type, 5, true), c.sound);
  }
  EXPECT_FLOAT_EQ(TableRules::ClassicReaction(CT_Bomb).shakeDelay, 1.6f);
  EXPECT_FLOAT_EQ(TableRules::ClassicReaction(CT_Missile).shakeDelay, 0.2f);
  EXPECT_EQ(TableRules::ClassicCardSound(CT_Single, 1, false), "EFFECTFILE_SINGLE_1_0");
  // A type with no sound gives an empty key.
  EXPECT_EQ(TableRules::ClassicCardSound(CT_Invalid, 1, false), "");
}

}  // namespace
