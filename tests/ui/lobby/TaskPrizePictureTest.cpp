// The daily tasks' reward pictures come from ddz-server: each row's icon shows the picture
// the server serves for its reward kind (the same bytes) and no placeholder.
#include <string>

#include "LobbyFixture.h"
#include "PrizePictureCheck.h"
#include "database/CTaskData.h"
#include "engine/ui/WidgetLookup.h"
#include "web/data/TaskRows.h"
#include "web/ui/CTaskScene.h"

namespace {

using lobbytest::LobbyTest;

class TaskPrizePictureTest : public LobbyTest {};

TEST_F(TaskPrizePictureTest, EveryDailyRowShowsTheServersPictureOfItsReward) {
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(1.0f);
  ASSERT_TRUE(driver_.tap("btn_task"));
  auto* tasks = dynamic_cast<CTaskScene*>(lobby->getChildByTag(CLobbyScene::kTagTaskScene).get());
  ASSERT_NE(tasks, nullptr);
  ASSERT_TRUE(RunUntil([&] { return tasks->dailyList()->getItemCount() > 0; }));
  const auto& daily = CTaskData::getInstance()->GetNewTaskList();
  ASSERT_EQ(tasks->dailyList()->getItemCount(), daily.size());
  for (size_t i = 0; i < daily.size(); ++i) {
    SCOPED_TRACE(daily[i].context);
    const task_rows::Reward reward = task_rows::ParseReward(daily[i].reward);
    ASSERT_TRUE(reward.complete);
    auto icon = engine::ui::findWidgetAs<engine::ui::ImageView>(tasks->dailyList()->getItem(i), "img_icon");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(RunUntil([&] { return scenetest::ShowsServedPrizePicture(*icon, reward.kind); }));
  }
  driver_.step(0.3f);
  EXPECT_TRUE(Screenshot("task_prize_pictures.png"));
}

}  // namespace
