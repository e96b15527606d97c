// The task screen opened from the lobby against a real ddz-server: the daily tab lists the
// server's daily tasks, replacing one costs its price once, the achievement tab lists the
// achievements, and a row whose reward text is short or whose required count is zero
// offers no claim.

#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "base/CGlobal.h"
#include "base/SafeFormat.h"
#include "database/CGamePlayer.h"
#include "database/CTaskData.h"
#include "dialogs/CMsgBox.h"
#include "dialogs/DialogTags.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "web/data/TaskRows.h"
#include "web/ui/CTaskScene.h"

namespace {

using lobbytest::LobbyTest;

std::string LabelText(const engine::ui::Widget* scope, const char* name) {
  auto label = engine::ui::findWidgetAs<engine::ui::Text>(scope, name);
  return label ? label->getText() : std::string("<none>");
}

std::string ClaimPicture(const engine::ui::Widget* row) {
  auto tips = engine::ui::findWidgetAs<engine::ui::ImageView>(row, "img_tips");
  return tips ? tips->getImage().getName() : std::string("<none>");
}

constexpr int kNotEnoughCredit = 41;  // the server's error code for a replacement not paid for

// The text of the message box the running scene's layer shows, or null.
const std::string* MessageBoxText() {
  auto scene = engine::SceneNode::getRunning();
  if (!scene) return nullptr;
  for (const auto& layer : scene->getChildren()) {
    if (auto* box = dynamic_cast<CMsgBox*>(layer->getChildByTag(dialog::kTagMsgBox).get())) {
      return &box->getContentLabel()->getString();
    }
  }
  return nullptr;
}

class TaskSceneTest : public LobbyTest {
 protected:
  CTaskScene* OpenTasks() {
    CLobbyScene* lobby = EnterSettledLobby();
    if (lobby == nullptr) return nullptr;
    driver_.step(1.0f);
    if (!driver_.tap("btn_task")) return nullptr;
    auto* tasks = dynamic_cast<CTaskScene*>(lobby->getChildByTag(CLobbyScene::kTagTaskScene).get());
    if (tasks == nullptr) return nullptr;
    RunUntil([&] { return tasks->dailyList()->getItemCount() > 0; });
    return tasks;
  }

  e2e::ServerDatabase& Db() {
    if (!db_) db_ = std::make_unique<e2e::ServerDatabase>(server_.DatabasePath());
    return *db_;
  }
  std::string UserIdText() const { return std::to_string(CGamePlayer::getInstance()->CurrentUserID()); }
  long long Credit() { return Db().Number("SELECT credit FROM accounts WHERE user_id = ?", {UserIdText()}); }

  // Gives the account credit to pay with, the way a purchase would have.
  void SetCredit(long long credit) {
    EXPECT_EQ(e2e::WriteServerDatabase(server_.DatabasePath(),
                                       "UPDATE accounts SET credit = ?1 WHERE user_id = ?2",
                                       {std::to_string(credit), UserIdText()}),
              "");
  }

  std::unique_ptr<e2e::ServerDatabase> db_;
};

TEST_F(TaskSceneTest, TheDailyTabListsTheServersTasksAndAReplacementCostsItsPriceOnce) {
  CTaskScene* tasks = OpenTasks();
  ASSERT_NE(tasks, nullptr);
  EXPECT_EQ(Dialog(dialog::kTagLoadingLayer), nullptr);
  const auto& daily = CTaskData::getInstance()->GetNewTaskList();
  ASSERT_EQ(tasks->dailyList()->getItemCount(), daily.size());
  // The server's rows for today, in the list's order.
  std::string error;
  auto rows = Db().Query("SELECT task_id FROM daily_tasks WHERE user_id = ?", {UserIdText()}, error);
  ASSERT_EQ(rows.size(), daily.size()) << error;
  for (size_t i = 0; i < daily.size(); ++i) {
    engine::ui::Widget* row = tasks->dailyList()->getItem(i);
    EXPECT_EQ(LabelText(row, "lab_title"), daily[i].context);
    EXPECT_EQ(LabelText(row, "lab_process"), "0 / " + std::to_string(daily[i].requestNum));
    EXPECT_EQ(ClaimPicture(row), "task/img_tasking.png");
    std::string price;
    ASSERT_TRUE(FormatIntegers(CGlobal::getInstance()->GetText("Refresh_Task"), {daily[i].payScore}, price));
    EXPECT_EQ(LabelText(row, "lab_price"), price);
  }
  driver_.step(0.5f);
  EXPECT_TRUE(Screenshot("task_daily.png"));

  // Replace the first task: the price is paid once, the row shows another task.
  SetCredit(100);
  const int oldId = daily[0].taskId;
  const int price = daily[0].payScore;
  auto refresh = engine::ui::findWidgetAs<engine::ui::Button>(tasks->dailyList()->getItem(0), "btn_refresh");
  ASSERT_TRUE(refresh);
  driver_.tap(*refresh);
  EXPECT_FALSE(tasks->isRefreshAllowed());
  driver_.tap(*refresh);  // a second tap while the first is under way sends nothing
  ASSERT_TRUE(RunUntil([&] { return tasks->isRefreshAllowed(); }));
  EXPECT_NE(daily[0].taskId, oldId);
  EXPECT_EQ(LabelText(tasks->dailyList()->getItem(0), "lab_title"), daily[0].context);
  EXPECT_EQ(Credit(), 100 - price);

  // Without the credit to pay, the server refuses: its text shows and the button works again
  // at once, with the task and the credit as they were.
  SetCredit(0);
  const int keptId = daily[0].taskId;
  driver_.tap(*refresh);
  EXPECT_FALSE(tasks->isRefreshAllowed());
  ASSERT_TRUE(RunUntil([] { return MessageBoxText() != nullptr; }));
  EXPECT_EQ(*MessageBoxText(), CGlobal::getInstance()->GetError(kNotEnoughCredit));
  EXPECT_TRUE(tasks->isRefreshAllowed());
  EXPECT_EQ(daily[0].taskId, keptId);
  EXPECT_EQ(Credit(), 0);
}

TEST_F(TaskSceneTest, TheAchievementTabListsTheAchievementsWithTheirTexts) {
  CTaskScene* tasks = OpenTasks();
  ASSERT_NE(tasks, nullptr);
  ASSERT_TRUE(driver_.tap("achieveTask"));
  ASSERT_TRUE(RunUntil([&] { return tasks->achievementList()->getItemCount() > 0; }));
  CTaskData* data = CTaskData::getInstance();
  const engine::ui::Widget* first = tasks->achievementList()->getItem(0);
  const tagTaskData& task = data->GetTaskListA().front();
  EXPECT_EQ(LabelText(first, "lab_title"), data->GetWebTaskDataByID(static_cast<int>(task.dwTaskID)).name);
  EXPECT_EQ(ClaimPicture(first), "task/img_tasking.png");
  EXPECT_FALSE(engine::ui::findWidget(tasks, "panel_task")->isVisible());
  driver_.step(0.5f);
  EXPECT_TRUE(Screenshot("task_achievements.png"));

  // Back to the lobby: the screen leaves and the tips are asked for again.
  ASSERT_TRUE(driver_.tap("btnback"));
  driver_.step(0.1f);
  EXPECT_EQ(RunningLayer<CLobbyScene>()->getChildByTag(CLobbyScene::kTagTaskScene), nullptr);
}

TEST(TaskRows, RewardTextsProgressAndClaimStates) {
  using task_rows::Claim;
  struct RewardCase {
    const char* text;
    int kind;
    long long amount;
    bool complete;
  } rewards[] = {{"1:20:500", 20, 500, true}, {"", 23, 88, true}, {"1:23", 0, 0, false},
                 {"junk", 0, 0, false}};
  for (const RewardCase& c : rewards) {
    const task_rows::Reward r = task_rows::ParseReward(c.text);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    EXPECT_EQ(r.amount, c.amount) << c.text;
    EXPECT_EQ(r.complete, c.complete) << c.text;
  }
  EXPECT_EQ(task_rows::ProgressText(12, 10), "10 / 10");
  EXPECT_EQ(task_rows::ClaimState(0, 0, 0), Claim::InProgress);  // no count to reach
  EXPECT_EQ(task_rows::ClaimState(0, 0, 2), Claim::Claimable);   // the server says fulfilled
  EXPECT_EQ(task_rows::ClaimState(5, 5, 3), Claim::Taken);
  EXPECT_EQ(task_rows::ClaimState(4, 5, 0), Claim::InProgress);
}

}  // namespace
