// Random tasks against a real ddz-server, with fixed deals and robots that only ever
// answer with bombs (they hold none here, so the player, landlord with both jokers, plays
// every card): the task the server deals is shown in the task box; a task met ("win the
// hand") is paid once in credit, with its ledger row and the reward banner, at the classic
// and at the wildcard table; a task not met (a bomb nobody holds) pays nothing.
#include <functional>
#include <string>
#include <vector>

#include "FixedDealTable.h"
#include "base/CMessageCenter.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"

namespace table_test {
namespace {

using namespace card;

constexpr int kTaskWin = 13;   // "本局获胜", 30 credit
constexpr int kTaskBomb = 11;  // "本局打出炸弹", 100 credit
constexpr int kWinReward = 30;

FixedDeal LandlordWinsDeal(int task) {
  FixedDeal deal;
  deal.own = {kSmallJoker, kBigJoker, 1 | D, 1 | C, 1 | H, 2 | D, 2 | C, 13 | D, 13 | C,
              12 | D, 11 | D, 10 | D, 9 | D, 8 | D, 7 | D, 6 | D, 5 | D};
  deal.next = {12 | C, 12 | H, 11 | C, 11 | H, 10 | C, 10 | H, 9 | C, 9 | H, 8 | C,
               8 | H, 7 | C, 7 | H, 6 | C, 6 | H, 5 | C, 5 | H, 4 | C};
  deal.bottom = {3 | D, 4 | D, 3 | C};
  deal.firstChair = 0;
  deal.bombingRobots = true;
  deal.task = task;
  return deal;
}

class FinishNotices : public CNotifyMonitor {
 public:
  FinishNotices() {
    CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_RANDOM_TASK_FINISH, this);
  }
  ~FinishNotices() override {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_RANDOM_TASK_FINISH, this);
  }
  void Notify(CNotification* n) override { values.push_back(static_cast<int>(n->size)); }
  std::vector<int> values;
};

class RandomTaskTable : public FixedDealTable {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = FixedDealTable::Options();
    o.turnTimeoutS = 2;  // the server plays the player's turns
    return o;
  }
  std::string Text(const std::string& name) const {
    auto* label = dynamic_cast<engine::ui::Text*>(Table()->widget(name));
    return label ? label->getText() : std::string("<no label " + name + ">");
  }
  std::string UserId() const { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }
  long long ServerCredit() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT credit FROM accounts WHERE user_id = ?", {UserId()});
  }
  long long LedgerRows() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ? AND kind = 'random_task'",
                     {UserId()});
  }
  // Runs until the player has called (the first to call, it is asked once).
  bool CallWhenAsked(const std::function<void()>& meanwhile = nullptr) {
    return RunUntil([&] {
      if (meanwhile) meanwhile();
      if (!Shown("btn_call_1")) return false;
      driver.tap("btn_call_1");
      return true;
    }, 30);
  }
  // The server plays the player's turns; the robots pass.
  bool PlayHandOut(int gameEnds) {
    return RunUntil([&] { return gameEnds_ >= gameEnds; }, 120);
  }
};

class ClassicRandomTaskTable : public RandomTaskTable {
 protected:
  uint16_t RoomKind() const override { return CLandlordGame::kKindClassic; }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override { return GameScene::scene(); }
};

TEST_F(ClassicRandomTaskTable, ATaskMetIsPaidOnceAndATaskNotMetPaysNothing) {
  FinishNotices finished;
  CGameConfigFlags::getInstance()->setShowScore(true);  // as the remote configuration says
  FixFirstDeal(LandlordWinsDeal(kTaskWin));
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(DealFixed());
  bool announced = false;
  ASSERT_TRUE(CallWhenAsked([&] {
    if (!announced && Shown("img_randomtaskbg")) {
      announced = true;
      EXPECT_TRUE(Shown("img_rtaactionbg")) << "the announcement pops in the middle";
      EXPECT_EQ(Text("txt_content"), "本局获胜 奖励30积分");
      Screenshot("random_task_announced.png");
    }
  })) << server_.LogTail();
  ASSERT_TRUE(announced);
  EXPECT_EQ(Text("tips"), "本局获胜");
  EXPECT_EQ(Text("tips1"), "奖励30积分");
  ASSERT_TRUE(RunUntil([&] { return !Shown("img_rtaactionbg"); }, 10))
      << "the announcement flies into the box";
  EXPECT_TRUE(Shown("img_randomtaskbg"));
  const long long creditBefore = ServerCredit();
  const int32_t ownCreditBefore = CGamePlayer::getInstance()->m_lCredit;

  ASSERT_TRUE(PlayHandOut(1)) << server_.LogTail();
  ASSERT_TRUE(RunUntil([&] { return !finished.values.empty(); }, 10)) << server_.LogTail();
  EXPECT_EQ(finished.values, std::vector<int>{kWinReward});
  EXPECT_FALSE(Shown("img_randomtaskbg")) << "the hand's end hides the task box";
  EXPECT_EQ(CGamePlayer::getInstance()->m_lCredit, ownCreditBefore + kWinReward);
  EXPECT_EQ(Text("lab_score"), std::to_string(ownCreditBefore + kWinReward));
  StepGameTime(2.5f);
  EXPECT_TRUE(Shown("scoreActionPanel"));
  EXPECT_EQ(Text("num"), "+30");
  Screenshot("random_task_reward.png");
  StepGameTime(3.0f);
  EXPECT_FALSE(Shown("panel_randomtask"));
  EXPECT_EQ(ServerCredit(), creditBefore + kWinReward);
  EXPECT_EQ(LedgerRows(), 1);
  {
    e2e::ServerDatabase db(server_.DatabasePath());
    const long long handId = db.Number("SELECT MAX(hand_id) FROM hands", {});
    EXPECT_EQ(db.Number("SELECT credit FROM wealth_ledger WHERE kind = 'random_task' AND ref = ?",
                        {std::to_string(handId) + "/" + UserId()}),
              kWinReward)
        << "one row keyed by the hand and the user";
  }

  // The next hand's task is a bomb, which nobody holds: nothing is paid.
  const std::string answer = AskServer(LandlordWinsDeal(kTaskBomb).Query(
      CGamePlayer::getInstance()->CurrentUserID()));
  ASSERT_NE(answer.find("\"ErrorCode\":0"), std::string::npos) << answer;
  ASSERT_TRUE(RunUntil([&] {
    if (Shown("btnready")) driver.tap("btnready");
    return deals_ >= 2 && Shown("img_randomtaskbg");
  }, 60)) << server_.LogTail();
  EXPECT_EQ(Text("tips"), "本局打出炸弹");
  ASSERT_TRUE(CallWhenAsked()) << server_.LogTail();
  ASSERT_TRUE(PlayHandOut(2)) << server_.LogTail();
  // A notice would follow the settlement at once; give it two seconds to come.
  RunUntil([&] { return finished.values.size() > 1; }, 2);
  EXPECT_EQ(finished.values.size(), 1u);
  EXPECT_EQ(ServerCredit(), creditBefore + kWinReward);
  EXPECT_EQ(LedgerRows(), 1);
}

// The wildcard rank is 3, all four of which the player holds, and neither robot holds four
// of a rank: they have no bomb to answer with.
FixedDeal WildcardLandlordWinsDeal(int task) {
  FixedDeal deal;
  deal.own = {kSmallJoker, kBigJoker, 3 | D, 3 | C, 3 | H, 3 | S, 1 | D, 1 | C, 1 | H,
              2 | D,       2 | C,     13 | D, 13 | C, 12 | D, 11 | D, 10 | D, 9 | D};
  deal.next = {5 | D,  5 | C,  4 | D,  4 | C, 12 | C, 12 | H, 11 | C, 11 | H, 10 | C,
               10 | H, 9 | C,  9 | H,  8 | C, 8 | H,  7 | C,  7 | H,  6 | C};
  deal.bottom = {8 | D, 7 | D, 6 | D};
  deal.wildcardRank = 3;
  deal.firstChair = 0;
  deal.bombingRobots = true;
  deal.task = task;
  return deal;
}

TEST_F(RandomTaskTable, TheWildcardTableShowsItsTaskAndTheRewardOfATaskMet) {
  FinishNotices finished;
  CGameConfigFlags::getInstance()->setShowScore(true);  // as the remote configuration says
  FixFirstDeal(WildcardLandlordWinsDeal(kTaskWin));
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(DealFixed());
  ASSERT_NE(Laza(), nullptr);
  bool announced = false;
  ASSERT_TRUE(CallWhenAsked([&] {
    if (!announced && Shown("img_randomtaskbg")) {
      announced = true;
      Screenshot("random_task_wildcard.png");
    }
  })) << server_.LogTail();
  ASSERT_TRUE(announced);
  EXPECT_EQ(Text("tips"), "本局获胜");
  EXPECT_EQ(Text("tips1"), "奖励30积分");
  const long long creditBefore = ServerCredit();

  ASSERT_TRUE(PlayHandOut(1)) << server_.LogTail();
  ASSERT_TRUE(RunUntil([&] { return !finished.values.empty(); }, 10)) << server_.LogTail();
  EXPECT_EQ(finished.values, std::vector<int>{kWinReward});
  StepGameTime(2.5f);
  EXPECT_TRUE(Shown("scoreActionPanel"));
  EXPECT_EQ(Text("num"), "+30");
  Screenshot("random_task_wildcard_reward.png");
  EXPECT_EQ(ServerCredit(), creditBefore + kWinReward);
  EXPECT_EQ(LedgerRows(), 1);
}

}  // namespace
}  // namespace table_test
