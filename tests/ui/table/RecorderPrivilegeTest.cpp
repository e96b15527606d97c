// The card recorder's privilege bought at a real table: the offer shows the server's price
// for the chosen days, "Yes" buys it once (the credit drops by the price, one ledger row)
// and starts the clock beside the recorder button; too little credit shows its text and
// charges nothing; the props answer lists the privilege with its remaining time, so a new
// table has the recorder at once. Both tables.

#include <string>
#include <vector>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "database/CExchangeData.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "game/extras/RecorderPrivilege.h"
#include "web/data/CGameConfig.h"

namespace table_test {
namespace {

class RecorderPrivilegeTest : public AtBothTables<TableTest> {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = TableTest::Options();
    o.turnTimeoutS = 1;  // the server bids for the player: the hand starts by itself
    return o;
  }
  std::string UserIdText() const { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }
  long long Stored(const std::string& sql) const {
    return e2e::ServerDatabase(server_.DatabasePath()).Number(sql, {UserIdText()});
  }
  long long Credit() const { return Stored("SELECT credit FROM accounts WHERE user_id = ?1"); }
  long long LedgerRows() const {
    return Stored("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = 'privilege'");
  }
  void SetCredit(long long credit) {
    EXPECT_EQ(e2e::WriteServerDatabase(server_.DatabasePath(),
                                       "UPDATE accounts SET credit = ?1 WHERE user_id = ?2",
                                       {std::to_string(credit), UserIdText()}),
              "");
  }
  std::string Text(const std::string& name) const {
    auto* text = dynamic_cast<engine::ui::Text*>(Table()->widget(name));
    return text ? text->getText() : "<no " + name + ">";
  }
  bool InHand() const {
    const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
    return me != nullptr && me->cbUserStatus >= 5 && me->cbUserStatus <= 8;
  }
  // In a hand, the offer opened, the day button tapped and its price shown.
  void OfferFor(const std::string& dayButton) {
    // The price list comes with the remote configuration, which the start scene asks for.
    CGameConfig::getInstance()->requestConfig("1.0.0", "1");
    ASSERT_TRUE(RunUntil([] { return !CExchangeData::getInstance()->getRedeemPrivilegeList().empty(); }, 10));
    ASSERT_TRUE(RunUntil([&] { return InHand(); }, 30));
    ASSERT_TRUE(driver.tap("btn_cardrec"));
    driver.step(0.1f);
    ASSERT_TRUE(Shown("Panel_Privilege"));
    ASSERT_FALSE(Shown("content2"));
    ASSERT_TRUE(driver.tap(dayButton));
    driver.step(0.1f);
    ASSERT_TRUE(Shown("content2"));
  }
  void TapYes() {
    auto yes = engine::ui::findWidget(Table()->widget("content2"), "Yes");
    ASSERT_NE(yes, nullptr);
    driver.tap(*yes);
    driver.step(0.1f);
    EXPECT_FALSE(Shown("Panel_Privilege")) << "the offer closes once it is sent";
  }
  RecorderPrivilege& Privilege() const { return Table()->recorder()->privilege(); }
};

TEST_P(RecorderPrivilegeTest, BuyingTakesThePriceOnceStartsTheClockAndANewTableHasIt) {
  ASSERT_TRUE(EnterClassicTable());
  SetCredit(100);
  OfferFor("btn_privilege1");
  if (HasFatalFailure()) return;
  EXPECT_NE(Text("label_price").find("10积分"), std::string::npos) << Text("label_price");
  Screenshot("privilege_offer_" + std::to_string(GetParam()) + ".png");
  TapYes();
  const std::string bought = CGlobal::getInstance()->GetText("ESS_ExPrivilegeSuccess");
  ASSERT_TRUE(RunUntil([&] { return ToastText() == bought; }, 10)) << ToastText();
  EXPECT_EQ(Credit(), 90);
  EXPECT_EQ(LedgerRows(), 1);
  EXPECT_EQ(CGamePlayer::getInstance()->m_lCredit, 90);
  EXPECT_EQ(Text("lab_score"), "90");

  // The clock: one day first, then hours and minutes once a second has gone.
  EXPECT_EQ(Text("label_cardrec"), "1天");
  driver.step(1.05f);
  EXPECT_EQ(Text("label_cardrec"), "23小时59分");
  EXPECT_TRUE(Shown("cardrecbg"));
  EXPECT_FLOAT_EQ(Table()->widget("cardrecbg")->getPositionX(), 748);
  EXPECT_FLOAT_EQ(Table()->widget("btn_cardrec")->getPositionX(), 693);
  Screenshot("privilege_clock_" + std::to_string(GetParam()) + ".png");

  // With the privilege the button opens the recorder, not the offer.
  ASSERT_TRUE(driver.tap("btn_cardrec"));
  driver.step(0.1f);
  EXPECT_TRUE(Table()->recorder()->isPanelShown());
  EXPECT_FALSE(Shown("Panel_Privilege"));

  // The props answer lists the privilege with its remaining time; a table built after it
  // has the recorder and its clock at once.
  CPropsData::getInstance()->setUserProps({});
  CPropsData::getInstance()->requestProps();
  ASSERT_TRUE(RunUntil([] { return CPropsData::getInstance()->isHasJPQ(); }, 10));
  const int listed = CPropsData::getInstance()->getPropsRemainTimes(CPropsData::kPropCardRecorder);
  EXPECT_GT(listed, 86400 - 60);
  EXPECT_LE(listed, 86400);
  sceneRun_ = false;
  sceneWanted_ = true;
  ASSERT_TRUE(RunUntil([&] { return sceneRun_ && Table() != nullptr && Table()->widget("cardrecbg"); }, 10));
  driver.step(0.1f);
  EXPECT_TRUE(Privilege().owned());
  EXPECT_GT(Privilege().secondsLeft(), 86400 - 60);
  EXPECT_TRUE(Shown("cardrecbg"));
  EXPECT_EQ(Credit(), 90) << "nothing more was charged";
}

TEST_P(RecorderPrivilegeTest, TooLittleCreditShowsItsTextAndChargesNothing) {
  ASSERT_TRUE(EnterClassicTable());
  SetCredit(24);  // three days cost 25
  OfferFor("btn_privilege3");
  if (HasFatalFailure()) return;
  EXPECT_NE(Text("label_price").find("25积分"), std::string::npos) << Text("label_price");
  TapYes();
  const std::string refused = CGlobal::getInstance()->GetWebError(91);
  ASSERT_TRUE(RunUntil([&] { return ToastText() == refused; }, 10)) << ToastText();
  EXPECT_EQ(Credit(), 24);
  EXPECT_EQ(LedgerRows(), 0);
  EXPECT_FALSE(Privilege().owned());
  EXPECT_FALSE(Shown("cardrecbg"));
  EXPECT_FLOAT_EQ(Table()->widget("btn_cardrec")->getPositionX(), 764);
}

INSTANTIATE_TEST_SUITE_P(BothTables, RecorderPrivilegeTest,
                         ::testing::Values(CLandlordGame::kKindClassic, CLandlordGame::kKindWildcard),
                         [](const auto& info) {
                           return info.param == CLandlordGame::kKindClassic ? "Classic" : "Wildcard";
                         });

// The clock's text: hours and minutes below a day, whole days from a day on.
class RecorderPrivilegeClock : public TableTest {};  // the client's texts, no server

TEST_F(RecorderPrivilegeClock, ShowsHoursAndMinutesBelowADayAndDaysFromADayOn) {
  struct Case {
    int seconds;
    const char* shown;
  };
  const std::vector<Case> cases = {{3600, "1小时0分"}, {3599, "0小时59分"}, {86399, "23小时59分"},
                                   {86400, "1天"}, {259200, "3天"}, {604800, "7天"}};
  for (const Case& c : cases) {
    EXPECT_EQ(RecorderPrivilege::ClockText(c.seconds), c.shown) << c.seconds;
  }
  EXPECT_EQ(RecorderPrivilege::SecondsOf(RecorderPrivilege::kItemOneDay), 86400);
  EXPECT_EQ(RecorderPrivilege::SecondsOf(RecorderPrivilege::kItemThreeDays), 259200);
  EXPECT_EQ(RecorderPrivilege::SecondsOf(RecorderPrivilege::kItemSevenDays), 604800);
  EXPECT_EQ(RecorderPrivilege::SecondsOf(7012), 0);
}

}  // namespace
}  // namespace table_test
