// The task data: the server's task records (main 14) distributed into the lists the
// task screens show, the new-style daily tasks, the user task state, the task tips, the
// two game counts of the player-info scene, and the task texts and lucky-wheel prizes of
// the remote configuration.
//
// Threads: main thread only (filled by the message handlers and the remote
// configuration inside the hub's delivery).
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CNotification.h"
#include "protocol/records/RoomRecords.h"

// One server task record, copied whole from main 14 sub 200 (five u32 on the wire).
//   0  u32 dwTaskID
//   4  u32 dwUnused      not read
//   8  u8  cbUnused0     not read
//   9  u8  cbTaskGroup   2 achievements, 4 and 20 ordinary, 6 first charge, 13 more games,
//                        22 share, 23 prize tasks
//  10  u8  cbState       2 fulfilled (reward not taken), 3 reward taken
//  11  u8  cbUnused1     not read
//  12  u32 dwRequired    required count
//  16  u32 dwProgress    progress
struct tagTaskData {
  uint32_t dwTaskID;
  uint32_t dwUnused;
  uint8_t cbUnused0;
  uint8_t cbTaskGroup;
  uint8_t cbState;
  uint8_t cbUnused1;
  uint32_t dwRequired;
  uint32_t dwProgress;
};
static_assert(sizeof(tagTaskData) == 20, "task record layout");
static_assert(offsetof(tagTaskData, cbTaskGroup) == 9, "task record layout");
static_assert(offsetof(tagTaskData, dwRequired) == 12, "task record layout");

// One new-style daily task (main 14 sub 129, one entry per element of "TaskID").
struct tagNewTaskData {
  int payScore = 0;     // price of replacing it (absolute value)
  int taskId = 0;
  std::string context;  // the title
  int requestNum = 0;   // required count
  std::string reward;   // "first:kind:amount"
  int num = 0;          // progress
  int states = 0;       // 3 = reward taken
  int tp = 0;           // 1 = may be shown again without asking the server
};

// One "TaskConfig" entry of the remote configuration.
struct tagTaskDataWEB {
  int taskType = 0;
  int taskId = 0;
  std::string name;
  std::string content;
  int awardType = 0;
  int awardValue = 0;
  int timesFlag = 0;  // 1 = limited
};

// One "LucklyWheelConfig" entry of the remote configuration.
struct tagLuckyWheelInfoItem {
  std::string name;
  int propId = 0;
  int propCount = 0;
};

// One pair of the user task state of main 14 sub 201.
//   0  i32 lTaskID
//   4  u8  cbState   2 = fulfilled
//   5  -   3
struct tagUserTaskState {
  int32_t lTaskID;
  uint8_t cbState;
  uint8_t cbUnused[3];
};
static_assert(sizeof(tagUserTaskState) == 8, "user task pair layout");

class CTaskData : public CNotifyMonitor {
 public:
  static constexpr int kMaxTaskRecords = 128;
  static constexpr int kMaxUserTaskStates = 128;
  static constexpr size_t kUserTaskStateBytes = 1024;
  static constexpr size_t kUserTaskExtraBytes = 512;

  static CTaskData* getInstance();

  // Requests, sent through the current connection.
  void sendRequestTaskDataMsg();         // groups 4 and 20
  void sendRequestAchieveTaskDataMsg();  // group 2
  void sendRequestPrizeTaskDataMsg();    // group 23
  void sendRequestMoreGameTaskData();    // group 13
  void sendRequestShareTaskData();       // group 22
  void sendRequestNewTaskDataMsg();
  void sendRequestNewTaskRefresh(int taskId);
  void sendGetTaskAward(int taskId);
  void sendGetRelief();
  void sendSharedSuccess();
  void sendRequestTaskFinishData();

  // Queries.
  bool CheckTaskExitsByID(uint32_t id) const;
  bool CheckWEBTaskExitsByID(int id) const;
  bool CheckWEBTaskTypeByID(int id, int type) const;
  tagTaskData GetTaskDataByID(uint32_t id) const;        // all zero when not in list A
  tagTaskDataWEB GetWebTaskDataByID(int id) const;       // all zero when unknown
  bool checkFirstRechargeEnd() const;                     // a tip has task id 7200
  int checkAllTaskFinishTips() const;                     // tips 131500..131620 in state 2

  // Changes.
  void initData();
  void ClearTaskNums();
  // Appends one received record (main 14 sub 200); false (and logged) when the 128
  // places are full.
  bool AppendTaskRecord(const tagTaskData& record);
  void SetTaskComplete(uint32_t id);
  void SetTaskFinished(uint32_t id);
  // Stores the user task state of main 14 sub 201: the count and the 1024 bytes.
  void SetUserTaskState(int32_t count, const uint8_t* bytes, size_t length);
  void checkUserResult();
  void sortTaskArray();
  void sortNewTaskArray();
  // Each replaces its list with one entry per element of the array (objects only).
  void TaskInfoJsonArrayParser(const rapidjson::Value& array);
  void LuckyWheelInfoJsonArrayParser(const rapidjson::Value& array);
  // Main 201 sub 109: the tips list is replaced.
  void SetTaskTips(const std::vector<tagTaskTips>& tips);
  void SetGameCounts(int played, int won);

  // The lists.
  std::vector<tagTaskData>& GetTaskListA() { return m_listA; }
  std::vector<tagTaskData>& GetTaskListB() { return m_listB; }
  std::vector<tagTaskData>& GetTaskListC() { return m_listC; }
  std::vector<tagNewTaskData>& GetNewTaskList() { return m_newTasks; }
  const std::vector<tagTaskDataWEB>& GetWebTaskList() const { return m_webTasks; }
  const std::vector<tagLuckyWheelInfoItem>& GetLuckyWheelList() const { return m_wheelItems; }
  const std::vector<tagTaskTips>& GetTaskTips() const { return m_tips; }
  int GetTaskRecordCount() const { return m_taskRecordCount; }
  const tagTaskData* GetTaskRecords() const { return m_taskRecords; }
  int GetUserTaskCount() const { return m_userTaskCount; }
  const tagUserTaskState* GetUserTaskStates() const { return m_userTaskStates; }
  int GetGamesPlayed() const { return m_gamesPlayed; }
  int GetGamesWon() const { return m_gamesWon; }

  // Handles EN_NOTIFY_USER_TASK_DATA and EN_NOTIFY_LOGOUT.
  void Notify(CNotification* notification) override;

  // Empties everything as at construction. Test fixtures call it in SetUp/TearDown.
  void ResetForTests();

  CTaskData(const CTaskData&) = delete;
  CTaskData& operator=(const CTaskData&) = delete;

 private:
  CTaskData();
  ~CTaskData() override;
  void OnLogout();
  static void SendTaskList(uint8_t group);

  std::vector<tagTaskData> m_listA;  // groups 2, 13, 22, 23
  std::vector<tagTaskData> m_listB;  // groups 4, 20
  std::vector<tagTaskData> m_listC;  // group 6
  std::vector<tagNewTaskData> m_newTasks;
  int m_taskRecordCount = 0;
  tagTaskData m_taskRecords[kMaxTaskRecords] = {};
  int m_userTaskCount = 0;
  tagUserTaskState m_userTaskStates[kMaxUserTaskStates] = {};
  uint8_t m_userTaskExtra[kUserTaskExtraBytes] = {};
  int m_gamesPlayed = 0;
  int m_gamesWon = 0;
  std::vector<tagTaskTips> m_tips;
  std::vector<tagTaskDataWEB> m_webTasks;
  std::vector<tagLuckyWheelInfoItem> m_wheelItems;
};
