/*
 * Pins down the wildcard rules of CGameLogiclz, with fives as wildcards. A selection may be read
 * in several ways, so GetCardType returns a bit mask of types and appends one row of cards per
 * reading. GetSpecificType and CompareCard then take a chosen reading together with the cards
 * really held, since the held cards decide which kind of bomb it is. Several tables show where the
 * results part from the classic rules.
 */
#include "logic/CGameLogiclz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CardNotation.h"

namespace {

// A type's place in the mask is its number, so several types can be combined with | and tested
// with &.
int Bit(int type) { return 1 << type; }

class CGameLogiclzTest : public ::testing::Test {
 protected:
  void SetUp() override { lz_.SetLaiZiCard(0x05); }  // fives are wildcards

  // The outcome of one selection: the type mask and the appended rows as text.
  struct Types {
    int mask;
    std::vector<std::string> rows;
  };
  Types TypesOf(const std::vector<BYTE>& held) {
    BYTE rows[LZ_MAX_ROWS][MAX_COUNT];
    // The buffer is filled with a non-zero byte so that the check below proves GetCardType itself
    // clears the unused end of each row it writes.
    std::memset(rows, 0xEE, sizeof(rows));
    // The row count is both input and output: it says where to append, so it must be set before
    // the call.
    BYTE n = 0;
    Types t;
    t.mask = lz_.GetCardType(held.data(), BYTE(held.size()), rows, n);
    for (int i = 0; i < n; ++i) {
      for (size_t j = held.size(); j < MAX_COUNT; ++j) EXPECT_EQ(rows[i][j], 0) << "row tail";
      t.rows.push_back(cards::Show(rows[i], int(held.size())));
    }
    return t;
  }
  Types TypesOf(const std::string& held) { return TypesOf(cards::Parse(held)); }

  CGameLogiclz lz_;
};

TEST_F(CGameLogiclzTest, WildcardsAndLogicValues) {
  EXPECT_EQ(lz_.GetLaiZiCard(), 0x05);
  EXPECT_EQ(lz_.GetCardLogicValue(0x00), 0);
  // Unlike the classic class, which gives 2 for this invalid byte, this one returns 0.
  EXPECT_EQ(lz_.GetCardLogicValue(0x40), 0);
  EXPECT_EQ(lz_.GetCardLogicValue(0x21), 14);
  EXPECT_EQ(lz_.GetCardLogicValue(0x4F), 17);
  const auto hand = cards::Parse("5 9 5 x 5 3");
  EXPECT_EQ(lz_.GetLaiZiCount(hand.data(), BYTE(hand.size())), 3);
  lz_.SetLaiZiCard(0x31);  // only the rank is kept
  EXPECT_EQ(lz_.GetLaiZiCard(), 0x01);
}

TEST_F(CGameLogiclzTest, SortPutsWildcardsFirst) {
  auto hand = cards::Parse("9 5 3 5 x");
  // With 0x05 as wildcard the fives lead, even ahead of the joker, and run from low to high
  // colour.
  lz_.SortCardList(hand.data(), BYTE(hand.size()), 0, 0x05);
  EXPECT_EQ(cards::Show(hand), "5.0 5.1 x 9.0 3.0");
  // No rank matches 255, so the fives fall back between 9 and 3, now with the higher colour first
  // as in the classic order.
  lz_.SortCardList(hand.data(), BYTE(hand.size()), 0, 255);
  EXPECT_EQ(cards::Show(hand), "x 9.0 5.1 5.0 3.0");
}

TEST_F(CGameLogiclzTest, TypesOfSelections) {
  struct Case {
    const char* held;
    int mask;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"9", Bit(LCT_Single), {"9.0"}},
      {"59", Bit(LCT_Double), {"9.0 9.0"}},
      {"95", Bit(LCT_Double), {"9.0 9.0"}},
      {"5x", 0, {}},
      {"9K", 0, {}},
      {"55", Bit(LCT_Double), {"5.0 5.1"}},
      {"Xx", Bit(LCT_Missile), {"X x"}},
      {"xX", 0, {}},
      {"335", Bit(LCT_Three), {"3.0 3.1 3.0"}},  // the wildcard read as the byte 0x03
      // Three with one keeps a card of the wildcard rank (here the 5 read as itself).
      {"5888", Bit(LCT_ThreeWithSingles) | Bit(LCT_SoftBomb), {"5.0 8.0 8.1 8.2",
                                                               "8.0 8.0 8.1 8.2"}},
      {"8885", Bit(LCT_ThreeWithSingles) | Bit(LCT_SoftBomb), {"8.0 8.1 8.2 5.0",
                                                               "8.0 8.1 8.2 8.0"}},
      {"8888", Bit(LCT_HardBomb), {"8.0 8.1 8.2 8.3"}},
      {"5555", Bit(LCT_LaiZiBomb), {"5.0 5.1 5.2 5.3"}},
      {"33344466", 0, {"3.0 3.1 3.2 4.0 4.1 4.2 6.0 6.1"}},  // appended although invalid
      {"33344467", Bit(LCT_ThreeWithSingles), {"3.0 3.1 3.2 4.0 4.1 4.2 6.0 7.0"}},
      {"3333445", 0, {}},  // no reading forms a type
  };
  for (const Case& c : cases) {
    const Types t = TypesOf(c.held);
    EXPECT_EQ(t.mask, c.mask) << c.held;
    EXPECT_EQ(t.rows, c.rows) << c.held;
  }
  // Four wildcards and two other cards: a wildcard bomb among the types.
  EXPECT_TRUE(TypesOf("5555 9K").mask & Bit(LCT_LaiZiBomb));
  // A wildcard completes a line: the row reads it as the missing rank.
  const Types line = TypesOf("3465 7");
  EXPECT_TRUE(line.mask & Bit(LCT_SingleLine));
}

TEST_F(CGameLogiclzTest, RowsAreAppendedAfterTheCallersRows) {
  BYTE rows[LZ_MAX_ROWS][MAX_COUNT] = {};
  // Three rows are already taken, so the two readings of 8885 go to rows 3 and 4 and the count
  // ends at 5; row 0 must stay as it was.
  BYTE n = 3;
  const auto held = cards::Parse("8885");
  EXPECT_EQ(lz_.GetCardType(held.data(), 4, rows, n), Bit(LCT_ThreeWithSingles) | Bit(LCT_SoftBomb));
  EXPECT_EQ(n, 5);
  EXPECT_EQ(rows[0][0], 0);
  EXPECT_EQ(cards::Show(rows[4], 4), "8.0 8.1 8.2 8.0");
  n = LZ_MAX_ROWS;  // full: nothing is written past the rows
  lz_.GetCardType(held.data(), 4, rows, n);
  EXPECT_EQ(n, LZ_MAX_ROWS);
}

TEST_F(CGameLogiclzTest, SpecificTypeDiffersFromTheClassicRules) {
  struct Case {
    const char* read;
    const char* held;
    int type;
  };
  // The held cards settle the grade of a bomb: KKKK is hard when four kings are held and soft when
  // one of them is a 5. Four held wildcards make a wildcard bomb even inside a longer play, so
  // 777755 held as 555577 is not a four with extras.
  const Case cases[] = {
      {"33344455", "33344455", LCT_Invalid},  // classic: three line with singles
      {"33344456", "33344456", LCT_ThreeWithSingles},
      {"3334445566", "3334445566", LCT_ThreeWithPairs},
      {"333444", "333444", LCT_ThreeLine},
      {"3334", "3334", LCT_ThreeWithSingles},
      {"2223", "2225", LCT_ThreeWithSingles},
      {"KKKK", "KKK5", LCT_SoftBomb},
      {"KKKK", "KKKK", LCT_HardBomb},
      {"5555", "5555", LCT_LaiZiBomb},
      {"777755", "555577", LCT_LaiZiBomb},
      {"333356", "333356", LCT_FourWithSingles},
      {"33335566", "33335566", LCT_FourWithPairs},
      {"3333444", "3333444", LCT_Invalid},
      {"33334444", "33334444", LCT_Invalid},
      {"334455", "334455", LCT_DoubleLine},
      {"KKAA22", "KKAA22", LCT_Invalid},
      {"TJQKA", "TJQK5", LCT_SingleLine},
      {"JQKA2", "JQKA2", LCT_Invalid},
      {"99", "95", LCT_Double},
      {"Xx", "Xx", LCT_Missile},
  };
  for (const Case& c : cases) {
    const auto read = cards::Sorted(c.read);
    const auto held = cards::Parse(c.held);
    // The result is a mask like that of GetCardType, so the expected type is turned into its bit
    // before comparing.
    EXPECT_EQ(lz_.GetSpecificType(read.data(), BYTE(read.size()), held.data()),
              CGameLogiclz::TransListToInt(0, BYTE(c.type)))
        << c.read;
  }
  const auto classic = cards::Sorted("33344455");
  EXPECT_EQ(CGameLogic::Logic()->GetCardType(classic.data(), 8), CT_ThreeLineWithSingles);
  // Type 0 adds no bit, so it can't be told from an empty list; other types are added to the bits
  // already there, as the next check shows with 3 and 14.
  EXPECT_EQ(CGameLogiclz::TransListToInt(0, 0), 0);
  EXPECT_EQ(CGameLogiclz::TransListToInt(Bit(3), LCT_Missile), Bit(3) | Bit(14));
}

TEST_F(CGameLogiclzTest, CompareCard) {
  // Both plays are given twice: as read, with wildcards replaced, and as held in the hand. The
  // last field says whether the own play beats the turn.
  struct Case {
    const char* turnRead;
    const char* turnHeld;
    const char* ownRead;
    const char* ownHeld;
    bool beats;
  };
  // Rank matters only within one bomb grade: KKKK held as KKK5 is soft and loses to a hard 3333,
  // although kings rank higher.
  const Case cases[] = {
      // Bomb order: missile > wildcard bomb > hard bomb > soft bomb > everything else.
      {"KKKK", "KKK5", "3333", "3333", true},
      {"3333", "3333", "KKKK", "KKK5", false},
      {"3333", "3335", "4444", "4445", true},
      {"4444", "4445", "3333", "3355", false},
      {"2222", "2222", "3333", "3333", false},
      {"3333", "3333", "2222", "2222", true},
      {"2222", "2222", "5555", "5555", true},
      {"5555", "5555", "2222", "2222", false},
      {"5555", "5555", "Xx", "Xx", true},
      {"Xx", "Xx", "5555", "5555", false},
      {"KKKK", "KKK5", "Xx", "Xx", true},
      {"777799", "555599", "Xx", "Xx", true},
      {"34567", "34567", "3333", "3335", true},
      {"34567", "34567", "3333", "3333", true},
      {"34567", "34567", "777755", "555577", true},
      {"2", "2", "3333", "3335", true},
      {"3333", "3335", "2", "2", false},
      {"333444", "333444", "KKKK", "KKK5", true},
      // Same type and size: the higher deciding rank wins.
      {"34567", "34567", "45678", "45658", true},
      {"45678", "45678", "34567", "34567", false},
      {"34567", "34567", "3456789", "3456789", false},
      {"A", "A", "2", "5", true},
      {"2", "2", "X", "X", true},
      {"99", "99", "TT", "T5", true},
      {"TT", "TT", "99", "95", false},
      {"3334", "3334", "4446", "4456", true},
      {"444A", "444A", "3332", "3332", false},
      {"33344", "33344", "44433", "44533", true},
      {"33344456", "33344456", "44455567", "44455567", true},
      {"333356", "333356", "444478", "444478", true},
      {"33335566", "33335566", "44447788", "44447788", true},
      {"334455", "334455", "445566", "445566", true},
      {"333444", "333444", "444555", "444555", true},
      // Different types or an invalid own play.
      {"5", "5", "66", "66", false},
      {"66", "66", "777", "777", false},
      {"3", "3", "46", "46", false},
      {"3", "3", "33344455", "33344455", false},
  };
  for (const Case& c : cases) {
    // The readings are sorted because types are recognised on ordered cards; the held cards go in
    // as they were picked.
    const auto turnRead = cards::Sorted(c.turnRead);
    const auto turnHeld = cards::Parse(c.turnHeld);
    const auto ownRead = cards::Sorted(c.ownRead);
    const auto ownHeld = cards::Parse(c.ownHeld);
    // Only the readings come with counts, so each held array must be as long as its reading.
    EXPECT_EQ(lz_.CompareCard(turnRead.data(), ownRead.data(), BYTE(turnRead.size()),
                              BYTE(ownRead.size()), turnHeld.data(), ownHeld.data()),
              c.beats)
        << c.turnRead << " (" << c.turnHeld << ") vs " << c.ownRead << " (" << c.ownHeld << ")";
  }
}

}  // namespace
