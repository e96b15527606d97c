// The lucky wheel opened from the table's wheel button against a real ddz-server: a full
// counter lights the spin button, a spin turns the inner wheel onto the prize the server
// drew and empties the counter; a spin the server refuses shows its text; a spin whose web
// request fails on both hosts leaves the wheel usable and says so.

#include <string>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "base/DeviceBridge.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "database/CTaskData.h"
#include "dialogs/DialogTags.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"
#include "web/ui/TurnTableLayer.h"

namespace table_test {
namespace {

class TurnTableTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    ASSERT_TRUE(EnterClassicTable());
    CGameConfig::getInstance()->requestConfig(getVersionName(), getChannelId());
    ASSERT_TRUE(RunUntil([] { return !CGameConfig::getInstance()->needReloadConfig(); }));
    ASSERT_FALSE(CTaskData::getInstance()->GetLuckyWheelList().empty());
    // The server keeps the task tables from its first task request on.
    CTaskData::getInstance()->sendRequestAchieveTaskDataMsg();
    ASSERT_TRUE(RunUntil([] { return !CTaskData::getInstance()->GetTaskListA().empty(); }));
  }

  std::string UserIdText() const { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }

  // Puts the wheel's counter at `amount` on the server and lets the client read it.
  void SetCharge(int amount, bool wait = true) {
    EXPECT_EQ(e2e::WriteServerDatabase(
                  server_.DatabasePath(),
                  "INSERT OR REPLACE INTO user_props (user_id, prop_id, amount) VALUES (?1, 6076, ?2)",
                  {UserIdText(), std::to_string(amount)}),
              "");
    if (!wait) return;
    CPropsData::getInstance()->requestProps();
    ASSERT_TRUE(RunUntil([&] { return CPropsData::getInstance()->getPropsRemainTimes(6076) == amount; }));
  }
  long long ServerCharge() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT amount FROM user_props WHERE user_id = ? AND prop_id = 6076", {UserIdText()}, 0);
  }

  TurnTableLayer* OpenWheel() {
    if (!driver.tap("btn_turntable")) return nullptr;
    StepGameTime(0.5f);
    auto* layer = dynamic_cast<TurnTableLayer*>(Table()->getChildByTag(dialog::kTagTurnTableLayer).get());
    return layer;
  }
  static engine::ui::Widget* Find(TurnTableLayer& wheel, const char* name) {
    return engine::ui::findWidget(wheel.root(), name).get();
  }
  static bool SpinReady(TurnTableLayer& wheel) {
    engine::ui::Widget* spin = Find(wheel, "turntable_Btn");
    return spin->isBright() && spin->isTouchEnabled();
  }
};

TEST_F(TurnTableTest, AFullCounterSpinsOntoTheDrawnPrizeAndEmptiesTheCounter) {
  SetCharge(250);  // more than full shows as full
  TurnTableLayer* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(engine::ui::findWidgetAs<engine::ui::Text>(wheel->root(), "lab_value")->getText(), "200/200");
  EXPECT_TRUE(SpinReady(*wheel));
  Screenshot("wheel_charged.png");

  driver.tap(*Find(*wheel, "turntable_Btn"));
  EXPECT_FALSE(SpinReady(*wheel));
  engine::ui::Widget* inner = Find(*wheel, "turn_table_in");
  ASSERT_TRUE(RunUntil([&] { return inner->getRotation() != 0.0f; }));
  StepGameTime(2.0f);
  Screenshot("wheel_turning.png");
  engine::ui::Widget* result = Find(*wheel, "panel_result");
  ASSERT_TRUE(RunUntil([&] { return result->isVisible(); }));
  StepGameTime(0.3f);
  Screenshot("wheel_result.png");

  // The inner wheel stopped on the prize shown: position a turns it by a * 36 + 1782.
  const std::string prize = engine::ui::findWidgetAs<engine::ui::Text>(result, "luckyGood")->getText();
  const auto& items = CTaskData::getInstance()->GetLuckyWheelList();
  int position = 0;
  for (size_t i = 0; i < items.size() && position == 0; ++i) {
    if (items[i].name == prize) position = static_cast<int>(i) + 1;
  }
  ASSERT_GT(position, 0) << prize;
  EXPECT_FLOAT_EQ(inner->getRotation(), static_cast<float>(position * 36 + 1782));
  EXPECT_EQ(ServerCharge(), 0);
  e2e::ServerDatabase db(server_.DatabasePath());
  EXPECT_EQ(db.Number("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ? AND kind = 'wheel'", {UserIdText()}), 1);
  // The props asked for after the result bring the emptied counter.
  ASSERT_TRUE(RunUntil([] { return CPropsData::getInstance()->getPropsRemainTimes(6076) == 0; }));
  StepGameTime(3.0f);
  EXPECT_FALSE(result->isVisible());
  EXPECT_FALSE(SpinReady(*wheel));
}

TEST_F(TurnTableTest, ASpinTheServerRefusesShowsItsText) {
  SetCharge(200);
  TurnTableLayer* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(SpinReady(*wheel));
  SetCharge(0, false);  // spent elsewhere meanwhile: the server's counter is empty
  driver.tap(*Find(*wheel, "turntable_Btn"));
  ASSERT_TRUE(RunUntil([] { return ToastText() == CGlobal::getInstance()->GetWebError(14); }));
  EXPECT_FALSE(wheel->isWaitingForPrize());
  EXPECT_FALSE(Find(*wheel, "panel_result")->isVisible());
}

TEST_F(TurnTableTest, ASpinWhoseRequestFailsTwiceLeavesTheWheelUsable) {
  SetCharge(200);
  TurnTableLayer* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(SpinReady(*wheel));
  // Both web hosts unreachable from now on (the room connection stays).
  CGlobal::getInstance()->SetMainConfig("webservice_port", "1");
  CHTTPRequest::getInstance()->ResetForTests();
  driver.tap(*Find(*wheel, "turntable_Btn"));
  ASSERT_TRUE(wheel->isWaitingForPrize());
  StepGameTime(TurnTableLayer::kAnswerTimeoutSeconds + 1.0f);
  EXPECT_FALSE(wheel->isWaitingForPrize());
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("NetConnectError"));
  // The counter was never spent: the props answer lights the button again.
  ASSERT_TRUE(RunUntil([&] { return SpinReady(*wheel); }));
  EXPECT_EQ(ServerCharge(), 200);
  EXPECT_TRUE(Find(*wheel, "panel_main")->isTouchEnabled());
}

}  // namespace
}  // namespace table_test
