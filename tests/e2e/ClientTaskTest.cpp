// The task system through the real network path: a hand the server plays moves the task
// whose condition it meets, the task becomes fulfilled and its reward is taken once (the
// store's tests check the gold of it), and the
// wheel refuses a spin while its counter is not full.
#include "E2eFixture.h"
#include "base/CMessageCenter.h"
#include "database/CGamePlayer.h"
#include "database/CTaskData.h"
#include "web/CHTTPRequest.h"

namespace e2e {
namespace {

constexpr uint32_t kFirstHandTask = 131501;  // "完成1局游戏", 500 chips

// Records the reward answers (14/108) the client posts.
class RewardAnswers : public CNotifyMonitor {
 public:
  RewardAnswers() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_MISSION_REWARD, this); }
  ~RewardAnswers() override {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_MISSION_REWARD, this);
  }
  void Notify(CNotification* n) override { results.push_back(static_cast<int>(n->size)); }
  std::vector<int> results;
};

class ClientTasks : public E2eFixture {
 protected:
  ServerOptions Options() const override {
    ServerOptions o;
    o.turnTimeoutS = 1;
    return o;
  }
  std::string UserQuery(const std::string& action) {
    CGamePlayer* player = CGamePlayer::getInstance();
    return action + "?userID=" + std::to_string(player->CurrentUserID()) +
           "&sessionID=" + player->m_szPassword;
  }
};

TEST_F(ClientTasks, AHandFulfilsItsTaskAndTheRewardIsPaidOnce) {
  ClientCore& client = NewClient();
  CGamePlayer::getInstance()->LogonToPlaza();
  ASSERT_TRUE(client.RunUntil([&] { return client.Count(EN_NOTIFY_LOGON_FINISH) > 0; },
                              kLogonSeconds));
  CTaskData* tasks = CTaskData::getInstance();
  tasks->sendRequestAchieveTaskDataMsg();
  ASSERT_TRUE(client.RunUntil([&] { return tasks->GetTaskDataByID(kFirstHandTask).dwTaskID != 0; },
                              kLogonSeconds));
  EXPECT_EQ(tasks->GetTaskDataByID(kFirstHandTask).cbState, 0);
  EXPECT_EQ(tasks->GetTaskDataByID(kFirstHandTask).dwProgress, 0u);

  for (const tagGameServer& room : CLandlordGame::Game()->m_vecGameServer) {
    if (room.wKindID == CLandlordGame::kKindClassic) {
      client.SetRoomToEnter(room.wServerID);
      client.EnterRoom(room.wServerID);
      break;
    }
  }
  ASSERT_TRUE(client.RunUntil([&] { return client.Count(EN_NOTIFY_GAME_END) > 0; }, kHandSeconds));
  // The server tells about the fulfilled task by itself: the tips count it for the badge.
  ASSERT_TRUE(client.RunUntil([&] { return tasks->checkAllTaskFinishTips() > 0; }, kLogonSeconds));

  tasks->GetTaskListA().clear();
  tasks->ClearTaskNums();
  tasks->sendRequestAchieveTaskDataMsg();
  ASSERT_TRUE(client.RunUntil(
      [&] { return tasks->GetTaskDataByID(kFirstHandTask).cbState == 2; }, kLogonSeconds));
  EXPECT_EQ(tasks->GetTaskDataByID(kFirstHandTask).dwProgress, 1u);

  RewardAnswers answers;
  tasks->sendGetTaskAward(kFirstHandTask);
  tasks->sendGetTaskAward(kFirstHandTask);  // sent twice: paid once
  ASSERT_TRUE(client.RunUntil([&] { return answers.results.size() >= 2; }, kLogonSeconds));
  EXPECT_EQ(answers.results, (std::vector<int>{1, 0}));
  tasks->GetTaskListA().clear();
  tasks->ClearTaskNums();
  tasks->sendRequestAchieveTaskDataMsg();
  EXPECT_TRUE(client.RunUntil(
      [&] { return tasks->GetTaskDataByID(kFirstHandTask).cbState == 3; }, kLogonSeconds));

  // One hand does not fill the wheel's counter: a spin is refused with its code.
  auto spin = AskServer(UserQuery("GetLucklyWheel") + "&kindID=203");
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(CHTTPRequest::GetIntFromJsonByKey(*spin, "ErrorCode"), 14);
}

}  // namespace
}  // namespace e2e
