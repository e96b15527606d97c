/*
 * Pins down the classic card rules of CGameLogic: card values, sorting, grouping, play types,
 * comparison, removal and display texts. Cards are single bytes with the colour in the high half
 * and the rank in the low half, and most tests run a table of plays through the one shared
 * instance returned by Logic(). Type detection and grouping are given hands sorted high to low,
 * while comparison sorts copies for itself. The cards helpers turn short text such as 33355 into
 * such bytes.
 */
#include "logic/CGameLogic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "CardNotation.h"
#include "logic/ILanguageTexts.h"

namespace {

const CGameLogic& L() { return *CGameLogic::Logic(); }

TEST(CGameLogic, LogicValuesAndValidity) {
  struct Case {
    BYTE card;
    BYTE value;
    bool valid;
  };
  // Aces and twos rank above the king, so 0x01 gives 14 and 0x02 gives 15. Bytes in the 0x40
  // colour get 2 added to the rank: 0x4E gives 14 + 2 = 16, and even the invalid 0x4D gives 13 + 2
  // = 15. A value above zero is therefore no proof of a valid card; IsValidCard has to be asked.
  const Case cases[] = {
      {0x03, 3, true},  {0x3D, 13, true}, {0x01, 14, true}, {0x21, 14, true},
      {0x02, 15, true}, {0x32, 15, true}, {0x4E, 16, true}, {0x4F, 17, true},
      {0x00, 0, false}, {0x0E, 14, false}, {0x40, 2, false}, {0x41, 3, false},
      {0x4D, 15, false}, {0x53, 3, false}, {0x10, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(L().GetCardLogicValue(c.card), c.value) << int(c.card);
    EXPECT_EQ(L().IsValidCard(c.card), c.valid) << int(c.card);
  }
  int valid = 0;
  // The counter is an int because a BYTE would wrap before 256 and the loop would not end. Four
  // colours of 13 ranks plus two jokers make the 54.
  for (int b = 0; b < 256; ++b) valid += L().IsValidCard(BYTE(b));
  EXPECT_EQ(valid, 54);
  for (BYTE card : CGameLogic::m_cbCardData) EXPECT_TRUE(L().IsValidCard(card));
  EXPECT_EQ(CGameLogic::m_cbCardData[0], 0x01);
  // The deck is laid out in blocks of 13, so index 13 opens the second colour with its ace.
  EXPECT_EQ(CGameLogic::m_cbCardData[13], 0x11);
  EXPECT_EQ(CGameLogic::m_cbCardData[53], 0x4F);
  // Compares pointers: repeated calls must hand out the same instance.
  EXPECT_EQ(CGameLogic::Logic(), CGameLogic::Logic());
}

TEST(CGameLogic, SortByValueThenColour) {
  BYTE hand[] = {0x03, 0x4E, 0x21, 0x13, 0x02, 0x4F, 0x3D, 0x33, 0x0D, 0x31};
  L().SortCardList(hand, sizeof(hand), 0);
  const BYTE expected[] = {0x4F, 0x4E, 0x02, 0x31, 0x21, 0x3D, 0x0D, 0x33, 0x13, 0x03};
  EXPECT_EQ(0, std::memcmp(hand, expected, sizeof(hand))) << cards::Show(hand, sizeof(hand));

  auto byCount = cards::Parse("3 44 555 6666 7");
  // Sort mode 1 puts larger groups first and orders equal-sized groups by value, hence four 6s,
  // three 5s, two 4s, then the single 7 ahead of the single 3.
  L().SortCardList(byCount.data(), BYTE(byCount.size()), 1);
  std::string ranks;
  for (BYTE c : byCount) ranks += cards::Show(&c, 1)[0];
  EXPECT_EQ(ranks, "66665554473");

  BYTE untouched[21];
  // The ranks climb from 3 to 13 and start over, so a sort of any kind would change the order. A
  // count of 21 must be refused, and a count of 0 does nothing.
  for (int i = 0; i < 21; ++i) untouched[i] = BYTE(3 + i % 11);
  BYTE copy[21];
  std::memcpy(copy, untouched, 21);
  L().SortCardList(untouched, 21, 0);
  L().SortCardList(untouched, 0, 0);
  EXPECT_EQ(0, std::memcmp(copy, untouched, 21));
}

TEST(CGameLogic, AnalyseGroupsHighestFirst) {
  auto hand = cards::Sorted("3 55 777 9999 K x X");
  tagAnalyseResult g;
  // The counts are numbers of groups, not of cards: the three 7s give cbThreeCount 1 but fill
  // three entries of cbThreeCardData. Likewise the single four-card group fills entries 0 to 3.
  L().AnalysebCardData(hand.data(), BYTE(hand.size()), g);
  EXPECT_EQ(g.cbFourCount, 1);
  EXPECT_EQ(g.cbThreeCount, 1);
  EXPECT_EQ(g.cbDoubleCount, 1);
  EXPECT_EQ(g.cbSignedCount, 4);
  EXPECT_EQ(g.cbSignedCardData[0], 0x4F);
  EXPECT_EQ(g.cbSignedCardData[1], 0x4E);
  EXPECT_EQ(g.cbSignedCardData[2], 0x0D);
  EXPECT_EQ(g.cbSignedCardData[3], 0x03);
  EXPECT_EQ(L().GetCardLogicValue(g.cbFourCardData[3]), 9);
  EXPECT_EQ(g.cbThreeCardData[0], 0x27);  // within a rank, highest colour first
}

// A play with the type expected from GetCardType and the one expected from GetNomalCardType, which
// uses its own numbering.
struct TypeCase {
  const char* cards;
  BYTE classic;
  BYTE wildcardNumbering;
};

TEST(CGameLogic, CardTypes) {
  // Lines may not reach the 2, so TJQKA is valid and JQKA2 is not. Triples need one spare card
  // each or one pair each: 33344455 has two spares for two triples, 3334445566 has two pairs, and
  // 3334445567 fits neither. GetNomalCardType reports plain LCT_ThreeLine with or without the
  // spares, so callers can't tell those apart by its result.
  const TypeCase cases[] = {
      {"", CT_Invalid, LCT_Invalid},
      {"7", CT_Single, LCT_Single},
      {"x", CT_Single, LCT_Single},
      {"Xx", CT_Missile, LCT_Missile},
      {"99", CT_Double, LCT_Double},
      {"98", CT_Invalid, LCT_Invalid},
      {"222", CT_Three, LCT_Three},
      {"34567", CT_SingleLine, LCT_SingleLine},
      {"TJQKA", CT_SingleLine, LCT_SingleLine},
      {"3456789TJQKA", CT_SingleLine, LCT_SingleLine},
      {"JQKA2", CT_Invalid, LCT_Invalid},
      {"3456", CT_Invalid, LCT_Invalid},
      {"34568", CT_Invalid, LCT_Invalid},
      {"3344", CT_Invalid, LCT_Invalid},
      {"334455", CT_DoubleLine, LCT_DoubleLine},
      {"QQKKAA", CT_DoubleLine, LCT_DoubleLine},
      {"KKAA22", CT_Invalid, LCT_Invalid},
      {"33445566", CT_DoubleLine, LCT_DoubleLine},
      {"3344556", CT_Invalid, LCT_Invalid},
      {"333444", CT_ThreeLine, LCT_ThreeLine},
      {"KKKAAA", CT_ThreeLine, LCT_ThreeLine},
      {"AAA222", CT_Invalid, LCT_Invalid},
      {"333444999", CT_Invalid, LCT_Invalid},
      {"33344456", CT_ThreeLineWithSingles, LCT_ThreeLine},
      {"33344455", CT_ThreeLineWithSingles, LCT_ThreeLine},
      {"3334445566", CT_ThreeLineWithPairs, LCT_ThreeLine},
      {"3334445567", CT_Invalid, LCT_Invalid},
      {"333444555666", CT_ThreeLine, LCT_ThreeLine},
      {"3334445556667", CT_Invalid, LCT_Invalid},
      {"3334", CT_ThreeWithOne, LCT_ThreeWithSingles},
      {"2223", CT_ThreeWithOne, LCT_ThreeWithSingles},
      {"333X", CT_ThreeWithOne, LCT_ThreeWithSingles},
      {"33355", CT_ThreeWithPair, LCT_ThreeWithPairs},
      {"33356", CT_Invalid, LCT_Invalid},
      {"Xx333", CT_Invalid, LCT_Invalid},
      {"3333", CT_Bomb, LCT_HardBomb},
      {"2222", CT_Bomb, LCT_HardBomb},
      {"333356", CT_FourWithSingles, LCT_FourWithSingles},
      {"333355", CT_Invalid, LCT_Invalid},
      {"33335566", CT_FourWithPairs, LCT_FourWithPairs},
      {"33334444", CT_Invalid, LCT_Invalid},
      {"33334", CT_Invalid, LCT_Invalid},
  };
  for (const TypeCase& c : cases) {
    // For the empty play data() may be null, so a count of 0 has to be settled before the pointer
    // is read.
    auto v = cards::Sorted(c.cards);
    EXPECT_EQ(L().GetCardType(v.data(), BYTE(v.size())), c.classic) << c.cards;
    EXPECT_EQ(L().GetNomalCardType(v.data(), BYTE(v.size())), c.wildcardNumbering) << c.cards;
  }
  const BYTE jokersUnsorted[] = {0x4E, 0x4F};
  // The small joker comes first here, and without sorting the pair is not seen as a missile;
  // callers must sort before asking for a type.
  EXPECT_EQ(L().GetCardType(jokersUnsorted, 2), CT_Invalid);
  // The array holds two cards, so a count of 21 has to be refused before any card is read.
  EXPECT_EQ(L().GetCardType(jokersUnsorted, 21), CT_Invalid);
}

TEST(CGameLogic, CompareCard) {
  struct Case {
    const char* turn;
    const char* own;
    bool beats;
  };
  // Apart from bombs and the missile, a play wins only with the same type, the same length and a
  // higher deciding rank. In 444A against 3332 the triples decide, 3 against 4, and the spare 2
  // counts for nothing.
  const Case cases[] = {
      {"2", "X", true},          {"X", "2", false},        {"x", "X", true},
      {"X", "x", false},         {"A", "2", true},         {"5", "5", false},
      {"55", "66", true},        {"66", "55", false},      {"555", "55", false},
      {"5", "55", false},        {"34567", "45678", true}, {"34567", "456789", false},
      {"45678", "34567", false}, {"334455", "445566", true},
      {"3334", "444A", true},    {"444A", "3332", false},  {"33355", "44466", true},
      {"33344456", "444555AA", true},  {"33344456", "44455567", true},
      {"3333KQ", "4444A2", true},      {"4444A2", "3333KQ", false},
      {"33335566", "4444QQKK", true},
      // Bombs against every other type, and the missile above all.
      {"2", "3333", true},       {"AA", "3333", true},     {"222", "3333", true},
      {"3456789TJQKA", "3333", true},  {"QQKKAA", "3333", true},
      {"333444555666", "3333", true},  {"2224", "3333", true},   {"22233", "3333", true},
      {"KKKAAA56", "3333", true},      {"AAAKKK5566", "3333", true},
      {"2222KQ", "3333", true},        {"2222KKQQ", "3333", true},
      {"3333", "4444", true},    {"4444", "3333", false},  {"2222", "Xx", true},
      {"Xx", "2222", false},     {"3333", "X", false},     {"2", "Xx", true},
      // An invalid own play never wins; an invalid turn loses only to a bomb or the missile.
      {"3", "45", false},        {"45", "6", false},       {"45", "3333", true},
  };
  for (const Case& c : cases) {
    auto turn = cards::Sorted(c.turn);
    auto own = cards::Parse(c.own);  // the own cards are sorted by the comparison itself
    EXPECT_EQ(L().CompareCard(turn.data(), own.data(), BYTE(turn.size()), BYTE(own.size())),
              c.beats)
        << c.turn << " vs " << c.own;
  }
  // The turn is sorted on a copy as well: unsorted jokers still form the missile.
  const BYTE turn[] = {0x4E, 0x4F};
  const BYTE bomb[] = {0x02, 0x12, 0x22, 0x32};
  // Taken unsorted, the jokers would be an invalid turn, which loses to a bomb, and the result
  // would wrongly be true.
  EXPECT_FALSE(L().CompareCard(turn, bomb, 2, 4));
}

TEST(CGameLogic, RemoveCard) {
  BYTE hand[MAX_COUNT] = {0x4F, 0x02, 0x31, 0x21, 0x0D, 0x33, 0x13};
  const BYTE play[] = {0x13, 0x31};
  ASSERT_TRUE(L().RemoveCard(play, 2, hand, 7));
  // The five cards left close up in their old order, while entries 5 and 6 keep their former
  // bytes. The hand size is not returned, so the caller has to count down from 7 to 5 itself.
  const BYTE left[] = {0x4F, 0x02, 0x21, 0x0D, 0x33, 0x33, 0x13};  // tail left as it was
  EXPECT_EQ(0, std::memcmp(hand, left, 7)) << cards::Show(hand, 7);

  BYTE before[MAX_COUNT];
  std::memcpy(before, hand, MAX_COUNT);
  const BYTE missing[] = {0x4F, 0x4E};
  // Removal is all or nothing: 0x4F is held but 0x4E is not, so even 0x4F must stay. The
  // comparison with the copy below covers each of these refused calls.
  EXPECT_FALSE(L().RemoveCard(missing, 2, hand, 5));
  const BYTE twice[] = {0x21, 0x21};
  // The hand holds 0x21 once, so one held card must not satisfy two requests.
  EXPECT_FALSE(L().RemoveCard(twice, 2, hand, 5));
  EXPECT_FALSE(L().RemoveCard(play, 2, hand, 1));    // more to remove than held
  EXPECT_FALSE(L().RemoveCard(play, 2, hand, 21));   // impossible hand size
  EXPECT_EQ(0, std::memcmp(before, hand, MAX_COUNT));
  EXPECT_TRUE(L().RemoveCard(play, 0, hand, 5));
}

TEST(CGameLogic, ReturnCardCount) {
  BYTE hand[MAX_COUNT] = {};
  EXPECT_EQ(L().ReturnCardCount(hand), 0);
  hand[0] = 0x03;
  hand[7] = 0x4F;
  hand[19] = 0x11;
  // Non-zero entries are counted over the full array, gaps included, so the cards need not sit
  // together at the front.
  EXPECT_EQ(L().ReturnCardCount(hand), 3);
}

class FakeTexts : public ILanguageTexts {
 public:
  const char* GetText(const char* key) const override {
    auto it = texts_.find(key);
    // An unknown key comes back as itself, so a wrong lookup shows by name in the failure message.
    // The returned pointer belongs to the map and lasts only while this object lives.
    return it == texts_.end() ? key : it->second.c_str();
  }
  std::map<std::string, std::string> texts_ = {
      {"CT_KingSmall", "small joker"}, {"CT_KingBig", "big joker"}, {"CT_Single", "single"},
      {"CT_Double", "pair"},           {"CT_SingleLine", "line"},   {"CT_DoubleLine", "pairs"},
      {"CT_ThreeTake", "three+"},      {"CT_Bomb", "bomb"},         {"CT_Missile", "rocket"},
      {"CT_Unknow", "?"}};
};

TEST(CGameLogic, TaskTexts) {
  FakeTexts texts;
  // These numbers are not the logic values: here 1 is the ace and 14 the small joker, while
  // GetCardLogicValue gives 14 for an ace. Numbers without a name of their own are shown as
  // digits.
  const std::pair<int, const char*> values[] = {
      {1, "A"}, {2, "2"}, {10, "10"}, {11, "J"}, {12, "Q"}, {13, "K"},
      {14, "small joker"}, {15, "big joker"}, {0, "0"}, {200, "200"}};
  for (const auto& v : values) {
    EXPECT_STREQ(L().GetCardValueCHSString(BYTE(v.first), false, texts), v.second) << v.first;
  }
  // Types 7 and 8 share one text, type 0 gives an empty string, and the gaps in the numbering fall
  // back to the text for unknown.
  const std::pair<int, const char*> types[] = {
      {0, ""}, {1, "single"}, {2, "pair"}, {3, "?"}, {4, "line"}, {5, "pairs"}, {6, "?"},
      {7, "three+"}, {8, "three+"}, {9, "?"}, {11, "bomb"}, {12, "rocket"}, {13, "?"}};
  for (const auto& t : types) {
    EXPECT_STREQ(L().GetCardTypeCHSString(BYTE(t.first), texts), t.second) << t.first;
  }
}

}  // namespace
