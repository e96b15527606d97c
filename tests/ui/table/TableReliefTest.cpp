// The relief at a table, against a real server: a player with gold finishes a hand and is
// offered nothing; a player left without gold after a hand is offered the relief, takes
// it, is paid once, and plays the next hand; the day's allowance used up, a further claim
// is refused with "GetRelief" and pays nothing.

#include <memory>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "database/CGamePlayer.h"
#include "dialogs/CNotificationLayer.h"
#include "dialogs/DialogTags.h"
#include "dialogs/ReliefOffer.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"

namespace table_test {
namespace {

// The values of the relief answers the client posts.
class ReliefAnswers : public CNotifyMonitor {
 public:
  ReliefAnswers() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_MISSION_REWARD, this); }
  ~ReliefAnswers() override {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_MISSION_REWARD, this);
  }
  void Notify(CNotification* n) override { values.push_back(static_cast<int>(n->size)); }
  std::vector<int> values;
};

class TableReliefTest : public TableTest {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = TableTest::Options();
    o.turnTimeoutS = 1;  // the server plays the test's turns
    o.extraArgs = {"--relief-per-day", "1"};
    return o;
  }
  std::string UserId() const {
    return std::to_string(CGamePlayer::getInstance()->CurrentUserID());
  }
  long long Number(const std::string& sql) const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number(sql, {UserId()});
  }
  long long Gold() const { return Number("SELECT gold FROM accounts WHERE user_id = ?"); }
  long long ReliefRows() const {
    return Number("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ? AND kind = 'relief'");
  }
  void SetGold(long long gold) {
    EXPECT_EQ(e2e::WriteServerDatabase(server_.DatabasePath(),
                                       "UPDATE accounts SET gold = ?1 WHERE user_id = ?2",
                                       {std::to_string(gold), UserId()}),
              "");
  }
  CNotificationLayer* ReliefNotice() const {
    return Table() ? dynamic_cast<CNotificationLayer*>(
                         Table()->getChildByTag(dialog::kTagNotificationLayerRelief).get())
                   : nullptr;
  }
  // Says "ready" whenever the table offers it, until `done`.
  bool PlayUntil(const std::function<bool()>& done, double seconds) {
    return RunUntil(
        [&] {
          if (Shown("btnready")) driver.tap("btnready");
          return done();
        },
        seconds);
  }
};

TEST_F(TableReliefTest, APoorPlayerTakesTheReliefOnceAndPlaysOn) {
  ASSERT_TRUE(EnterClassicTable());
  ASSERT_GE(Gold(), 1000) << "a new player starts with gold";
  ASSERT_TRUE(RunUntil([&] { return gameEnds_ > 0; }, 240)) << server_.LogTail();
  StepGameTime(2.0f);
  EXPECT_EQ(ReliefNotice(), nullptr) << "a player with gold is offered no relief";

  // The next hand leaves the player without gold.
  ASSERT_TRUE(PlayUntil([&] { return deals_ > 1; }, 60)) << server_.LogTail();
  SetGold(0);
  ASSERT_TRUE(RunUntil([&] { return gameEnds_ > 1; }, 240)) << server_.LogTail();
  ASSERT_TRUE(RunUntil([&] { return ReliefNotice() != nullptr; }, 10));
  CNotificationLayer* notice = ReliefNotice();
  EXPECT_EQ(notice->getKind(), CNotificationLayer::kKindRelief);
  EXPECT_EQ(notice->getShownText(), CGlobal::getInstance()->GetText("prompt_jiujijin"));
  Screenshot("table_relief_offer.png");

  const long long before = Gold();
  ASSERT_LT(before, 1000);
  ReliefAnswers answers;
  ASSERT_TRUE(driver.tap("btn_ok", notice->getRoot()));
  ASSERT_TRUE(RunUntil([&] { return !answers.values.empty(); }, 10));
  EXPECT_EQ(answers.values, std::vector<int>{3000});
  EXPECT_EQ(Gold(), before + 3000);
  EXPECT_EQ(ReliefRows(), 1);
  EXPECT_EQ(ReliefNotice(), nullptr);
  ASSERT_TRUE(PlayUntil([&] { return deals_ > 2; }, 60)) << "the player plays the next hand";

  // The day's one relief is taken: poor again, a claim is refused and pays nothing.
  SetGold(0);
  DropToast();
  relief_offer::Claim();
  ASSERT_TRUE(RunUntil([&] { return answers.values.size() >= 2; }, 10));
  EXPECT_EQ(answers.values.back(), 0);
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("GetRelief"));
  EXPECT_EQ(ReliefRows(), 1);
  EXPECT_EQ(Gold(), 0);
}

}  // namespace
}  // namespace table_test
