// The reading choice of the wildcard table on its own layout: one button per reading, the
// wildcard face on exactly the card a wildcard stands for, a touch on a button hands that
// reading over, a touch beside the buttons closes the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LzReadingChoiceFixture.h"

namespace {

std::vector<int> WildcardFaces(const UIPoker& view) {
  std::vector<int> at;
  for (size_t i = 0; i < view.cards().size(); ++i)
    if (view.cards()[i].has(PK_FLAG_LAIZI)) at.push_back(static_cast<int>(i));
  return at;
}

std::vector<BYTE> Bytes(const LzCards& c) { return {c.cards.begin(), c.cards.begin() + c.count}; }

using LzReadingChoiceTest = LzReadingChoiceFixture;

TEST_F(LzReadingChoiceTest, ButtonsShowTheReadingsAndATouchPicksOne) {
  const LzCards held = Held({0x08, 0x18, 0x28, 0x05});
  const LzPlayDecision decision = DecideAll(held);
  ASSERT_EQ(decision.kind, LzPlayDecision::Kind::Choose);
  ASSERT_EQ(decision.readings.size(), 2u);

  std::vector<std::vector<BYTE>> picked;
  int closed = 0;
  choice.SetPicked([&](const LzCards& reading) { picked.push_back(Bytes(reading)); });
  choice.SetClosed([&] { ++closed; });
  EXPECT_FALSE(choice.IsOpen());
  choice.Open(decision.readings, held, 0x05, rules);
  driver.step(0.1f);
  ASSERT_TRUE(choice.IsOpen());
  EXPECT_TRUE(choice.Button(0)->isVisible());
  EXPECT_TRUE(choice.Button(1)->isVisible());
  EXPECT_FALSE(choice.Button(2)->isVisible());
  EXPECT_EQ(choice.Button(1)->getTag(), 1);

  // Three eights with the wildcard as itself: the five shows the wildcard face. The soft
  // bomb: the natural eights keep their faces, the eight the wildcard stands for does not.
  ASSERT_EQ(choice.View(0)->getCardCount(), 4u);
  EXPECT_EQ(WildcardFaces(*choice.View(0)), (std::vector<int>{3}));
  EXPECT_EQ(choice.View(0)->cards()[3].value, 4);  // the five
  ASSERT_EQ(choice.View(1)->getCardCount(), 4u);
  EXPECT_EQ(WildcardFaces(*choice.View(1)), (std::vector<int>{3}));
  for (const tagMyNode& card : choice.View(1)->cards()) EXPECT_EQ(card.value, 7);  // all eights
  EXPECT_FLOAT_EQ(choice.View(1)->getScale(), CLzReadingChoice::kViewScale);
  EXPECT_FALSE(choice.View(1)->isTouchEnabled());

  SaveScreenshot("wildcard_choice_panel.png");

  driver.tap(*choice.Button(1));
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], Bytes(CLzPlayDecider(rules).InTypeOrder(decision.readings[1])));
  EXPECT_EQ(closed, 0);  // the owner decides what follows a pick

  // A touch beside the buttons closes the choice; a closed choice takes no touches.
  driver.tapAt({60, 440});
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_EQ(closed, 1);
  driver.tap(*choice.Button(0));
  EXPECT_EQ(picked.size(), 1u);
}

TEST_F(LzReadingChoiceTest, ThreeReadingsAtMostAndNoStaleCardsFromAnEarlierChoice) {
  std::vector<LzCards> readings;
  for (BYTE rank = 1; rank <= 4; ++rank) {
    readings.push_back(Held({rank, rank}));
  }
  const LzCards held = Held({0x05, 0x05});
  choice.Open(readings, held, 0x05, rules);
  for (int i = 0; i < CLzReadingChoice::kButtons; ++i) {
    EXPECT_TRUE(choice.Button(i)->isVisible());
    EXPECT_EQ(choice.View(i)->getCardCount(), 2u);
  }
  choice.Close();
  choice.Open({readings[0]}, held, 0x05, rules);
  EXPECT_EQ(choice.View(0)->getCardCount(), 2u);
  EXPECT_EQ(choice.View(1)->getCardCount(), 0u);
  EXPECT_FALSE(choice.Button(1)->isVisible());
}

}  // namespace
