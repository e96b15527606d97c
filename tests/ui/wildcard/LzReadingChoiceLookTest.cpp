// The reading choice as the player sees it on its own layout: each reading in type order
// (a plane's higher triple first, a pairs line from its highest pair down) with the
// wildcard face on each card a wildcard stands for, the type's name under it, and cards
// large enough to read that stay inside their button.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LzReadingChoiceFixture.h"
#include "engine/ui/WidgetLookup.h"

namespace {

// The ranks shown, a wildcard face marked as a negative rank.
std::vector<int> Ranks(const UIPoker& view) {
  std::vector<int> out;
  for (const tagMyNode& card : view.cards())
    out.push_back(card.has(PK_FLAG_LAIZI) ? -(card.value + 1) : card.value + 1);
  return out;
}

using LzReadingChoiceLook = LzReadingChoiceFixture;

TEST_F(LzReadingChoiceLook, ReadingsInTypeOrderWithTheirNamesAndReadableCards) {
  // Two wildcard fives with 6-6-7-7, held as the hand sorts them (wildcards first): a plane
  // 777-666 or the pairs line 88-77-66.
  const LzCards held = Held({0x05, 0x15, 0x27, 0x07, 0x16, 0x06});
  const LzPlayDecision decision = DecideAll(held);
  ASSERT_EQ(decision.kind, LzPlayDecision::Kind::Choose);
  ASSERT_EQ(decision.readings.size(), 2u);
  choice.Open(decision.readings, held, 0x05, rules);
  driver.step(0.1f);

  // The held 7 and 6 of diamonds (colour 0) are natural; the wildcards stand in for one
  // more diamond seven and six, or for both eights.
  const std::map<std::string, std::vector<int>> expected = {
      {"飞机", {7, 7, -7, 6, 6, -6}}, {"连对", {-8, -8, 7, 7, 6, 6}}};
  std::map<std::string, std::vector<int>> shown;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const UIPoker& view = *choice.View(i);
    shown[choice.TypeName(i)] = Ranks(view);
    ASSERT_EQ(view.getCardCount(), 6u);
    // Each card is readable (at least 60 points high on an 800 x 480 screen) and lies in
    // its button, above the type name.
    const engine::Rect button = choice.Button(i)->getWorldBoundingBox();
    auto name = engine::ui::findWidget(choice.Button(i), "lab_cardtype" + std::to_string(i + 1));
    ASSERT_TRUE(name);
    const float nameTop = name->getWorldBoundingBox().getMaxY();
    for (const tagMyNode& card : view.cards()) {
      const engine::Rect box = card.background->getWorldBoundingBox();
      EXPECT_GE(box.size.height, 60.0f);
      EXPECT_GE(box.getMinX(), button.getMinX());
      EXPECT_LE(box.getMaxX(), button.getMaxX());
      EXPECT_LE(box.getMaxY(), button.getMaxY());
      EXPECT_GE(box.getMinY(), nameTop);
    }
    EXPECT_TRUE(name->isShownInTree());
  }
  EXPECT_EQ(shown, expected);

  SaveScreenshot("wildcard_choice_plane.png");
}

}  // namespace
