// The task screen after a hand the server played: the achievement the hand met shows
// fulfilled, taking its reward pays once, and neither a second tap nor a repeated request
// pays again.
#include <string>
#include <vector>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "base/SafeFormat.h"
#include "database/CGamePlayer.h"
#include "database/CTaskData.h"
#include "dialogs/DialogTags.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "web/data/CGameConfig.h"
#include "web/ui/CTaskScene.h"

namespace table_test {
namespace {

constexpr uint32_t kFirstHandTask = 131501;  // one hand played, 500 chips

// The results of the reward answers (14/108) the client posts.
class RewardAnswers : public CNotifyMonitor {
 public:
  RewardAnswers() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_MISSION_REWARD, this); }
  ~RewardAnswers() override {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_MISSION_REWARD, this);
  }
  void Notify(CNotification* n) override { results.push_back(static_cast<int>(n->size)); }
  std::vector<int> results;
};

class TaskAfterHandTest : public TableTest {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = TableTest::Options();
    o.turnTimeoutS = 1;  // the server plays the test's turns
    return o;
  }
  long long Gold() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT gold FROM accounts WHERE user_id = ?",
                     {std::to_string(CGamePlayer::getInstance()->CurrentUserID())});
  }
};

engine::ui::Widget* RowOf(CTaskScene& tasks, const std::string& title) {
  engine::ui::ListView* list = tasks.achievementList();
  for (size_t i = 0; i < list->getItemCount(); ++i) {
    auto label = engine::ui::findWidgetAs<engine::ui::Text>(list->getItem(i), "lab_title");
    if (label && label->getText() == title) return list->getItem(i);
  }
  return nullptr;
}

TEST_F(TaskAfterHandTest, TheAchievementAHandMetIsPaidOnce) {
  ASSERT_TRUE(EnterClassicTable());
  // The task texts come with the remote configuration, as the start scene loads it.
  CGameConfig::getInstance()->requestConfig(getVersionName(), getChannelId());
  ASSERT_TRUE(RunUntil([] { return !CGameConfig::getInstance()->needReloadConfig(); }));
  ASSERT_TRUE(RunUntil([&] { return gameEnds_ > 0; }, 240)) << server_.LogTail();

  auto screen = CTaskScene::create();
  ASSERT_TRUE(screen);
  engine::SceneNode::getRunning()->addChild(screen, dialog::kZDialog, 1000);
  CTaskScene& tasks = *screen;
  // A toast the hand's end put up takes the next tap to close itself. An achievement list
  // the client already holds would be shown as it is instead of being asked for again; the
  // test asks the server, whose list this hand has moved.
  CTaskData::getInstance()->GetTaskListA().clear();
  // The screen's loading overlay takes every tap until the daily list it asked for came.
  ASSERT_TRUE(RunUntil([&] { return tasks.getChildByTag(dialog::kTagLoadingLayer) == nullptr; }));
  DropToast();
  ASSERT_TRUE(driver.tap("achieveTask"));
  const std::string title = CTaskData::getInstance()->GetWebTaskDataByID(kFirstHandTask).name;
  ASSERT_FALSE(title.empty());
  ASSERT_TRUE(RunUntil([&] { return RowOf(tasks, title) != nullptr; }));
  engine::ui::Widget* row = RowOf(tasks, title);
  EXPECT_EQ(engine::ui::findWidgetAs<engine::ui::Text>(row, "lab_process")->getText(), "1 / 1");
  auto get = engine::ui::findWidgetAs<engine::ui::Button>(row, "btn_get");
  auto tips = engine::ui::findWidgetAs<engine::ui::ImageView>(get.get(), "img_tips");
  EXPECT_EQ(tips->getImage().getName(), "task/img_get.png");
  StepGameTime(0.3f);
  Screenshot("task_fulfilled.png");

  const long long before = Gold();
  RewardAnswers answers;
  DropToast();  // a toast already up would keep the answer's toast from showing
  driver.tap(*get);
  EXPECT_EQ(tips->getImage().getName(), "task/img_geted.png");
  ASSERT_TRUE(RunUntil([&] { return !answers.results.empty(); }));
  EXPECT_EQ(answers.results, std::vector<int>{1});
  std::string paid;
  ASSERT_TRUE(FormatIntegers(CGlobal::getInstance()->GetText("NL_GetChipsTips"), {500}, paid));
  EXPECT_EQ(ToastText(), paid);
  EXPECT_EQ(Gold(), before + 500);
  EXPECT_EQ(CTaskData::getInstance()->GetTaskDataByID(kFirstHandTask).cbState, 3);

  // The dimmed button takes no tap; a repeated request is refused and pays nothing.
  DropToast();
  driver.tap(*get);
  CTaskData::getInstance()->sendGetTaskAward(kFirstHandTask);
  ASSERT_TRUE(RunUntil([&] { return answers.results.size() >= 2; }));
  EXPECT_EQ(answers.results, (std::vector<int>{1, 0}));
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("TS_RewardFailure"));
  EXPECT_EQ(Gold(), before + 500);
}

}  // namespace
}  // namespace table_test
