// A reading of wildcard cards laid out as its type reads (the groups of the type first,
// highest rank first, then its wings), and the name the reading choice gives each type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/CLzPlayDecider.h"
#include "table/LzTableRules.h"
#include "logic/CGameLogiclz.h"

namespace {

std::vector<int> Ranks(const LzCards& cards) {
  std::vector<int> out;
  for (int i = 0; i < cards.count; ++i) out.push_back(cards.cards[i] & 0x0F);
  return out;
}

TEST(LzReadingOrderTest, EachReadingRunsAsItsTypeReads) {
  struct Case {
    const char* what;
    std::vector<BYTE> held;  // wildcard rank 5, in the order the hand holds them
    BYTE type;
    std::vector<int> ranks;  // the reading in type order
    std::string nameKey;
  };
  // clang-format off
  const Case cases[] = {
      {"plane with single wings", {0x05, 0x15, 0x06, 0x16, 0x07, 0x17, 0x03, 0x04},
       LCT_ThreeWithSingles, {7, 7, 7, 6, 6, 6, 4, 3}, "CT_ThreeLine"},
      {"plane without wings", {0x05, 0x15, 0x06, 0x16, 0x07, 0x27},
       LCT_ThreeLine, {7, 7, 7, 6, 6, 6}, "CT_ThreeLine"},
      {"pairs line of the same cards", {0x05, 0x15, 0x06, 0x16, 0x07, 0x27},
       LCT_DoubleLine, {8, 8, 7, 7, 6, 6}, "CT_DoubleLine"},
      {"triple with a higher pair", {0x05, 0x03, 0x13, 0x0D, 0x1D},
       LCT_ThreeWithPairs, {13, 13, 13, 3, 3}, "CT_ThreeTakeTwo"},
      {"triple with one", {0x05, 0x08, 0x18, 0x28},
       LCT_ThreeWithSingles, {8, 8, 8, 5}, "CT_ThreeTakeOne"},
      {"soft bomb", {0x05, 0x08, 0x18, 0x28},
       LCT_SoftBomb, {8, 8, 8, 8}, "CT_SoftBomb"},
      {"four with two", {0x05, 0x03, 0x09, 0x19, 0x29, 0x04},
       LCT_FourWithSingles, {9, 9, 9, 9, 4, 3}, "CT_FourTakeTwo"},
      {"line with the wildcard as itself", {0x05, 0x03, 0x04, 0x06, 0x07},
       LCT_SingleLine, {7, 6, 5, 4, 3}, "CT_SingleLine"},
  };
  // clang-format on
  CGameLogiclz rules;
  rules.SetLaiZiCard(0x05);
  const CLzPlayDecider decider(rules);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LzCards held = LzCards::of(c.held.data(), static_cast<int>(c.held.size()));
    BYTE rows[MAX_COUNT][MAX_COUNT] = {};
    BYTE rowCount = 0;
    rules.GetCardType(held.data(), held.count, rows, rowCount);
    bool found = false;
    for (BYTE r = 0; r < rowCount && !found; ++r) {
      const LzCards reading = LzCards::of(rows[r], held.count);
      if (decider.SpecificType(reading, held) != c.type) continue;
      found = true;
      const LzCards ordered = decider.InTypeOrder(reading);
      EXPECT_EQ(Ranks(ordered), c.ranks);
      EXPECT_EQ(decider.SpecificType(ordered, held), c.type) << "the order changes no type";
      EXPECT_EQ(LzTableRules::TypeNameKey(c.type, held.count), c.nameKey);
    }
    EXPECT_TRUE(found) << "no reading of that type";
  }
}

TEST(LzReadingOrderTest, EveryTypeHasANameAndAnInvalidOneNone) {
  for (BYTE type = LCT_Single; type <= LCT_Missile; ++type) {
    EXPECT_NE(LzTableRules::TypeNameKey(type, 4), "") << static_cast<int>(type);
  }
  EXPECT_EQ(LzTableRules::TypeNameKey(LCT_Invalid, 4), "");
  // Two triples with their pairs are a plane, one triple with its pair is not.
  EXPECT_EQ(LzTableRules::TypeNameKey(LCT_ThreeWithPairs, 10), "CT_ThreeLine");
}

}  // namespace
