// Judging a random task from the plays of a hand: the card-type and card-value numbering
// of both games, the main rank of a play, and which plays meet which task.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "logic/CardDefines.h"
#include "server/net/RandomTaskRules.h"

using namespace ddzserver;
using namespace ddzserver::random_task;

namespace {

// TaskTypeOf needs the wildcard flag as well as the type because each game numbers its plays
// separately. A result of 0 means that no task can name the play: a bare triple gives 0, while a
// triple with a single or a pair gives kTypeThreeTake.
TEST(RandomTaskRules, PlayTypesMapToTheTaskNumberingInBothGames) {
  struct Case {
    uint8_t type;
    bool wildcard;
    uint8_t task;
  } cases[] = {
      {CT_Single, false, kTypeSingle},       {CT_Double, false, kTypePair},
      {CT_SingleLine, false, kTypeSingleLine}, {CT_DoubleLine, false, kTypePairLine},
      {CT_ThreeWithOne, false, kTypeThreeTake}, {CT_ThreeWithPair, false, kTypeThreeTake},
      {CT_Bomb, false, kTypeBomb},           {CT_Missile, false, kTypeMissile},
      {CT_Three, false, 0},                  {CT_ThreeLine, false, 0},
      {CT_FourWithSingles, false, 0},        // 11 in the classic numbering, not a bomb
      {LCT_ThreeWithSingles, true, kTypeThreeTake}, {LCT_ThreeWithPairs, true, kTypeThreeTake},
      {LCT_SoftBomb, true, kTypeBomb},       {LCT_HardBomb, true, kTypeBomb},
      {LCT_LaiZiBomb, true, kTypeBomb},      {LCT_Missile, true, kTypeMissile},
      {LCT_FourWithSingles, true, 0},        {LCT_ThreeLine, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TaskTypeOf(c.type, c.wildcard), c.task)
        << "type " << int(c.type) << (c.wildcard ? " (wildcard)" : " (classic)");
  }
}

// A card's low four bits hold its rank and the high four its suit, so 0x07, 0x17 and 0x27 are
// three sevens.
TEST(RandomTaskRules, TheMainRankIsTheValueMostCardsShare) {
  // The king comes first on purpose: 13 occurs once and 7 three times, so taking the first or the
  // highest card would give the wrong rank.
  const uint8_t threeSevensWithKing[] = {0x0D, 0x07, 0x17, 0x27};
  const uint8_t pairOfThrees[] = {0x03, 0x13};
  const uint8_t bigJoker[] = {CARD_KING_BIG};
  // Here the lower rank comes first and is itself a pair; three cards of rank 12 still outnumber
  // two of rank 2.
  const uint8_t threeQueensWithPairOfTwos[] = {0x02, 0x12, 0x0C, 0x1C, 0x2C};
  EXPECT_EQ(KeyValueOf(threeSevensWithKing, 4), 7);
  EXPECT_EQ(KeyValueOf(pairOfThrees, 2), 3);
  EXPECT_EQ(KeyValueOf(bigJoker, 1), 15);
  EXPECT_EQ(KeyValueOf(threeQueensWithPairOfTwos, 5), 12);
}

TEST(RandomTaskRules, WhichPlaysMeetWhichTask) {
  // The values are kind, card type, main rank and credit. The ace ranks as 1, not above the king's
  // 13.
  const RandomTask singleAce{kKindCardValue, kTypeSingle, 1, 20};
  const RandomTask pairOfKings{kKindCardValue, kTypePair, 13, 30};
  const RandomTask threeSevens{kKindCardValue, kTypeThreeTake, 7, 50};
  // A card-type task leaves the rank at 0, and it is not compared: the triple of eights below
  // meets anyThreeTake.
  const RandomTask anyBomb{kKindCardType, kTypeBomb, 0, 100};
  const RandomTask anyThreeTake{kKindCardType, kTypeThreeTake, 0, 30};
  const RandomTask win{kKindWin, 0, 0, 30};
  const RandomTask none{};
  // Each play is a task type with its main rank. The plane has type 0, as TaskTypeOf returns for a
  // play without a task type.
  const TaskPlay single2{kTypeSingle, 2}, singleA{kTypeSingle, 1}, pairA{kTypePair, 1},
      pairK{kTypePair, 13}, three7{kTypeThreeTake, 7}, three8{kTypeThreeTake, 8},
      bomb4{kTypeBomb, 4}, plane{0, 9};
  struct Case {
    const char* what;
    RandomTask task;
    std::vector<TaskPlay> plays;
    // Most card rows set this opposite to the expected result, so a card task that looked at the
    // outcome of the hand would fail.
    bool won;
    bool met;
  } cases[] = {
      {"the single ace", singleAce, {single2, singleA}, false, true},
      {"an ace in a pair is no single ace", singleAce, {pairA, single2}, true, false},
      {"a pair of kings", pairOfKings, {pairA, pairK}, false, true},
      {"a pair of aces is not of kings", pairOfKings, {pairA}, true, false},
      {"three sevens with a card", threeSevens, {three7}, false, true},
      {"three eights are not sevens", threeSevens, {three8}, false, false},
      {"any bomb", anyBomb, {single2, bomb4}, false, true},
      {"no bomb played", anyBomb, {single2, three7}, true, false},
      {"a triple with one or two of any rank", anyThreeTake, {three8}, false, true},
      {"a play no task names meets none", anyThreeTake, {plane}, true, false},
      {"winning", win, {}, true, true},
      {"losing", win, {singleA, bomb4}, false, false},
      {"no task", none, {singleA, bomb4}, true, false},
  };
  // Type and rank must match in the same play: a pair of aces beside a single 2 does not add up to
  // a single ace.
  for (const Case& c : cases) EXPECT_EQ(Met(c.task, c.plays, c.won), c.met) << c.what;
}

TEST(RandomTaskRules, EveryTaskOfTheSetIsOneTheClientCanWordAndThatPays) {
  // An empty set would skip the loop and pass unchecked, so the test stops here.
  ASSERT_GT(Count(), 0);
  for (int i = 0; i < Count(); ++i) {
    const RandomTask t = Pick(i);
    SCOPED_TRACE("task " + std::to_string(i));
    EXPECT_GE(t.kind, kKindCardValue);
    EXPECT_LE(t.kind, kKindWin);
    EXPECT_GT(t.credit, 0);
    if (t.kind == kKindCardValue) {
      EXPECT_GE(t.keyCard, 1);
      // A single may be a joker, ranked up to 15; the other types end at the king, 13.
      EXPECT_LE(t.keyCard, t.cardType == kTypeSingle ? 15 : 13);
    }
    if (t.kind != kKindWin) {
      // Type 0 is absent from this list, so a card task without a type fails.
      const uint8_t named[] = {kTypeSingle, kTypePair, kTypeSingleLine, kTypePairLine,
                               kTypeThreeTake, kTypeBomb, kTypeMissile};
      EXPECT_NE(std::find(std::begin(named), std::end(named), t.cardType), std::end(named));
    }
  }
  // Valid indexes run from 0 to Count() - 1; one step outside either end gives kind 0, the empty
  // task that no hand meets.
  EXPECT_EQ(Pick(-1).kind, 0);
  EXPECT_EQ(Pick(Count()).kind, 0);
}

}  // namespace
