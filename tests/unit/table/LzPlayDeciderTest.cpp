// The play button of the wildcard table without the table: which readings of a selection
// are kept against the cards on the table, and whether the play is sent, offered as a
// choice or refused. The wildcard rank is 5 throughout.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "table/CLzPlayDecider.h"
#include "logic/CGameLogiclz.h"

namespace {

using Kind = LzPlayDecision::Kind;

// Each byte carries the rank in its low four bits, so 0x09 and 0x19 are both nines. The list is
// copied into a vector first because LzCards::of takes a pointer and a count.
LzCards Cards(std::initializer_list<BYTE> bytes) {
  const std::vector<BYTE> v(bytes);
  return LzCards::of(v.data(), static_cast<int>(v.size()));
}

// Takes the first count cards in the order they are stored and does no sorting itself, so a
// comparison with the result also checks the order the decider left.
std::vector<BYTE> Sorted(const LzCards& c) {
  std::vector<BYTE> v(c.cards.begin(), c.cards.begin() + c.count);
  return v;
}

// GoogleTest builds a new fixture for each test. The rules must stay declared above the decider,
// since members are constructed in declaration order and the decider's initializer uses them.
class LzPlayDeciderTest : public ::testing::Test {
 protected:
  void SetUp() override { rules.SetLaiZiCard(0x05); }
  CGameLogiclz rules;
  CLzPlayDecider decider{rules};
};

TEST_F(LzPlayDeciderTest, DecidesBetweenSendingChoosingAndRefusing) {
  struct Case {
    std::string what;
    LzCards held;
    // The same turn in two forms. The soft bomb of kings is held with 0x05 and read with 0x0D in
    // its place; a turn without wildcards is the same in both.
    LzCards turnHeld, turnRead;  // empty when leading
    Kind kind;
    std::vector<BYTE> types;  // the wildcard type of each reading, in order
  };
  const Case cases[] = {
      {"a wildcard beside a 9 leads as the pair of nines",
       Cards({0x09, 0x05}),
       {},
       {},
       Kind::Send,
       {LCT_Double}},
      {"the same pair beats a pair of sevens",
       Cards({0x09, 0x05}),
       Cards({0x07, 0x17}),
       Cards({0x07, 0x17}),
       Kind::Send,
       {LCT_Double}},
      {"three eights and a wildcard lead two ways",
       Cards({0x08, 0x18, 0x28, 0x05}),
       {},
       {},
       Kind::Choose,
       {LCT_ThreeWithSingles, LCT_SoftBomb}},
      {"both readings beat three threes with a four",
       Cards({0x08, 0x18, 0x28, 0x05}),
       Cards({0x03, 0x13, 0x23, 0x04}),
       Cards({0x03, 0x13, 0x23, 0x04}),
       Kind::Choose,
       {LCT_ThreeWithSingles, LCT_SoftBomb}},
      {"only the soft bomb beats a pair of kings",
       Cards({0x09, 0x19, 0x29, 0x05}),
       Cards({0x0D, 0x1D}),
       Cards({0x0D, 0x1D}),
       Kind::Send,
       {LCT_SoftBomb}},
      {"a hard bomb of threes beats a soft bomb of kings",
       Cards({0x03, 0x13, 0x23, 0x33}),
       Cards({0x0D, 0x1D, 0x2D, 0x05}),
       Cards({0x0D, 0x1D, 0x2D, 0x0D}),
       Kind::Send,
       {LCT_HardBomb}},
      {"a soft bomb of aces loses to a hard bomb of threes",
       Cards({0x01, 0x11, 0x21, 0x05}),
       Cards({0x03, 0x13, 0x23, 0x33}),
       Cards({0x03, 0x13, 0x23, 0x33}),
       Kind::Refuse,
       {}},
      {"a nine and a king form nothing", Cards({0x09, 0x0D}), {}, {}, Kind::Refuse, {}},
      {"a nine does not beat a two", Cards({0x09}), Cards({0x02}), Cards({0x02}), Kind::Refuse, {}},
      {"a wildcard never pairs with a joker", Cards({0x05, 0x4E}), {}, {}, Kind::Refuse, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The turn as read goes before the turn as held, the reverse of the field order above. Both
    // have the same type, so swapping them would still compile.
    const LzPlayDecision d = decider.Decide(c.held, c.held, c.turnRead, c.turnHeld);
    EXPECT_EQ(d.kind, c.kind);
    // This has to stop the test on a mismatch, because the loop indexes c.types by the position in
    // d.readings. A refusal expects both to be empty, so the loop does not run.
    ASSERT_EQ(d.readings.size(), c.types.size());
    for (size_t i = 0; i < d.readings.size(); ++i) {
      EXPECT_EQ(d.readings[i].count, c.held.count);
      // The held cards go in beside the reading because ranks alone do not settle the type: four
      // equal ranks are a soft bomb with a wildcard among them and a hard bomb without.
      EXPECT_EQ(decider.SpecificType(d.readings[i], c.held), c.types[i]) << "reading " << i;
    }
  }
}

TEST_F(LzPlayDeciderTest, AReadingSentAtOnceIsSortedAndNamesTheRankTheWildcardStandsFor) {
  const LzCards held = Cards({0x05, 0x09});
  const LzPlayDecision d = decider.Decide(held, held, {}, {});
  ASSERT_EQ(d.kind, Kind::Send);
  // The reading is indexed next, so a wrong count must end the test here.
  ASSERT_EQ(d.readings.size(), 1u);
  EXPECT_EQ(Sorted(d.readings[0]), (std::vector<BYTE>{0x09, 0x09}));

  // The soft bomb of nines: the wildcard is read as a nine, highest first.
  const LzCards bomb = Cards({0x05, 0x19, 0x09, 0x29});
  // The pair of kings on the table leaves only the soft bomb. Without it, three nines with one
  // would count as well and the result would be a choice.
  const LzPlayDecision soft = decider.Decide(bomb, bomb, Cards({0x0D, 0x1D}), Cards({0x0D, 0x1D}));
  ASSERT_EQ(soft.kind, Kind::Send);
  const std::vector<BYTE> read = Sorted(soft.readings[0]);
  ASSERT_EQ(read.size(), 4u);
  for (BYTE b : read) EXPECT_EQ(b & 0x0F, 0x09);
  // All four ranks are equal here, so only the upper bits can differ. The check compares just the
  // first and the last card.
  EXPECT_GE(read[0], read[3]);
}

TEST_F(LzPlayDeciderTest, FinalCheckRefusesReadingsThatDoNotFitTheHeldCardsOrTheTable) {
  const LzCards held = Cards({0x08, 0x18, 0x28, 0x05});
  const LzCards turn = Cards({0x0D, 0x1D});  // a pair of kings
  struct Case {
    std::string what;
    LzCards reading;
    LzCards turnCards;
    bool passes;
  };
  const Case cases[] = {
      {"the soft bomb leads", Cards({0x08, 0x18, 0x28, 0x08}), {}, true},
      {"the soft bomb beats the kings", Cards({0x08, 0x18, 0x28, 0x08}), turn, true},
      {"three with one does not beat a pair", Cards({0x08, 0x18, 0x28, 0x05}), turn, false},
      {"a reading of another length", Cards({0x08, 0x18, 0x28}), {}, false},
      {"a reading that forms no type", Cards({0x08, 0x18, 0x2A, 0x0B}), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows are const, so the check gets a copy and the table stays as written.
    LzCards reading = c.reading;
    // The turn fills both turn arguments because two kings hold no wildcard and read as they are
    // held.
    EXPECT_EQ(decider.CheckSpecificCard(reading, held, held, c.turnCards, c.turnCards), c.passes);
  }
}

}  // namespace
