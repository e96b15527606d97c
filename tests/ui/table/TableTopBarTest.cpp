// The table's top bar: the clock label shows the local time, and the score plate's button
// shows what the credit is for, for a moment. Both tables, the offline guide table standing
// in for a room (no server is needed for either).
#include <ctime>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "database/CGameConfigFlags.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "game/extras/TableTopBar.h"

namespace table_test {
namespace {

std::string ShownText(GameScene* table, const std::string& name) {
  auto* text = dynamic_cast<engine::ui::Text*>(table->widget(name));
  return text ? text->getText() : "<no " + name + ">";
}

class TopBar : public TableTest {};

class WildcardTopBar : public TableTest {
 protected:
  std::shared_ptr<engine::SceneNode> NewTableScene() const override { return LazaScene::scene(); }
};

void CheckTopBar(GameScene* table, engine::ui::UiTestDriver& driver) {
  ASSERT_NE(table, nullptr);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  ASSERT_TRUE(table->widget("lab_time")->isVisibleInTree());
  // The minute may turn between the two readings.
  const std::string shown = ShownText(table, "lab_time");
  std::tm later = local;
  later.tm_min += 1;
  std::mktime(&later);
  EXPECT_TRUE(shown == TableTopBar::ClockText(local) || shown == TableTopBar::ClockText(later))
      << shown;

  engine::ui::Widget* tips = table->widget("imgTips");
  ASSERT_NE(tips, nullptr);
  EXPECT_FALSE(tips->isVisibleInTree());
  ASSERT_TRUE(driver.tap("btnScore"));
  driver.step(0.1f);
  EXPECT_TRUE(tips->isVisibleInTree()) << "the score button shows no tip";
  EXPECT_EQ(ShownText(table, "text"), CGlobal::getInstance()->GetText("GAS_ScoreTips"));
  engine::ui::Widget* plate = table->widget("img_scorebg");
  EXPECT_FLOAT_EQ(tips->getPositionX(), plate->getPositionX() + 60);
  driver.step(TableTopBar::kTipSeconds + 0.2f);
  EXPECT_FALSE(tips->isVisibleInTree()) << "the tip stays up";
}

// The plate is only for players who are shown scores.
void CheckPlateFollowsScores(GameScene* table, bool shown) {
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->widget("img_scorebg")->isVisibleInTree(), shown);
}

TEST_F(TopBar, TheClockShowsTheTimeAndTheScoreButtonExplainsTheCredit) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  StartGuideTable();
  StepGameTime(1.0f);
  CheckTopBar(Table(), driver);
  driver.tap("btnScore");
  StepGameTime(0.1f);
  Screenshot("table_score_tips.png");
}

TEST_F(TopBar, NoScorePlateWhenScoresAreHidden) {
  CGameConfigFlags::getInstance()->setShowScore(false);
  StartGuideTable();
  StepGameTime(0.5f);
  CheckPlateFollowsScores(Table(), false);
}

TEST_F(WildcardTopBar, TheWildcardTableHasTheSameTopBar) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  StartGuideTable();
  StepGameTime(1.0f);
  CheckTopBar(Table(), driver);
}

}  // namespace
}  // namespace table_test
