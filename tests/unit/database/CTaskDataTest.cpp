/*
 * Checks how the shared task data object takes in task records, task states, tips and JSON
 * configuration, and what it sends to the server. Records first enter a fixed table through
 * AppendTaskRecord(), and sortTaskArray() then distributes them by group into lists A, B and C.
 * The message hub links both directions: the tests send notifications for arriving states and for
 * the logout, while HubRecorder catches the answers and the outgoing requests. Both the hub and
 * the task data outlive a test, so the fixture resets them before and after each one.
 */
#include "database/CTaskData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CMessageCenter.h"
#include "base/net/CNetMsg.h"
#include "engine/core/Json.h"

namespace {

// Records what the hub carries: ids with their size, and every outgoing message packed to
// bytes (the message is taken over and destroyed, as the network proxy would).
class HubRecorder : public CNotifyMonitor {
 public:
  // One outgoing message: its two command ids and the body without the packet head.
  struct Sent {
    uint16_t main;
    uint16_t sub;
    std::vector<unsigned char> body;
  };

  explicit HubRecorder(std::vector<EN_NOTIFY_ID> ids) : ids_(std::move(ids)) {
    // Outgoing messages are listened to whatever the caller asks for, so a recorder built with an
    // empty list still catches the requests.
    ids_.push_back(EN_NOTIFY_OUT_NET_MSG);
    for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->AddListenner(id, this);
  }
  // The hub was given a bare pointer to this object, so it has to be taken out before the object
  // is gone. The same ids_ list serves both loops, which keeps the two in step.
  ~HubRecorder() override {
    for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->RemoveListenner(id, this);
  }
  void Notify(CNotification* n) override {
    // Other notifications are noted by id and size only; their data stays untouched, as it is not
    // this object's to free.
    if (n->id != EN_NOTIFY_OUT_NET_MSG) {
      posted.emplace_back(n->id, n->size);
      return;
    }
    // Takes ownership before anything can fail, so the message is freed even when the ASSERT below
    // leaves the function early.
    std::unique_ptr<CNetMsg> msg(static_cast<CNetMsg*>(n->data));
    unsigned char buf[CNetMsg::kPacketBufferSize];
    const unsigned int len = msg->PackMsgInto(buf, sizeof buf);
    // A packet shorter than its head would make the range for the body run backwards. The ASSERT
    // ends this function only; the test itself goes on.
    ASSERT_GE(len, CNetMsg::kHeadSize);
    sent.push_back({msg->wMainCmdID, msg->wSubCmdID,
                    std::vector<unsigned char>(buf + CNetMsg::kHeadSize, buf + len)});
  }

  std::vector<std::pair<EN_NOTIFY_ID, unsigned int>> posted;
  std::vector<Sent> sent;

 private:
  std::vector<EN_NOTIFY_ID> ids_;
};

// State 0 by default, with the members not named here zero. The test below treats state 2 as
// fulfilled and 3 as taken.
tagTaskData Record(uint32_t id, uint8_t group, uint32_t required, uint32_t progress,
                   uint8_t state = 0) {
  tagTaskData r{};
  r.dwTaskID = id;
  r.cbTaskGroup = group;
  r.dwRequired = required;
  r.dwProgress = progress;
  r.cbState = state;
  return r;
}

// Reduces a list to its ids in order, so one comparison covers both membership and sorting.
std::vector<uint32_t> Ids(const std::vector<tagTaskData>& list) {
  std::vector<uint32_t> ids;
  for (const tagTaskData& t : list) ids.push_back(t.dwTaskID);
  return ids;
}

std::unique_ptr<engine::JsonDocument> Json(const std::string& text) {
  auto doc = engine::parseJson(text);
  EXPECT_NE(doc, nullptr) << text;
  return doc;
}

class CTaskDataTest : public ::testing::Test {
 protected:
  // The hub is reset first and the task data second, so that the latter starts on an empty hub;
  // TearDown() goes the other way round.
  void SetUp() override {
    CMessageCenter::getInstance()->ResetForTests();
    tasks()->ResetForTests();
  }
  void TearDown() override {
    tasks()->ResetForTests();
    CMessageCenter::getInstance()->ResetForTests();
  }
  static CTaskData* tasks() { return CTaskData::getInstance(); }
  // Plays the arrival of a batch: the whole batch goes into the table, then one sort distributes
  // it. A failing ASSERT ends this helper before the sort, but not the test that called it.
  static void Arrive(const std::vector<tagTaskData>& records) {
    for (const tagTaskData& r : records) ASSERT_TRUE(tasks()->AppendTaskRecord(r));
    tasks()->sortTaskArray();
  }
};

TEST_F(CTaskDataTest, RecordsAreDistributedByGroupWithoutDuplicates) {
  // Groups 4 and 20 go to list B and group 6 to list C. Groups 2, 13, 22 and 23 go to list A, and
  // group 99 to none of them. The last record repeats id 5 with another progress.
  Arrive({Record(1, 4, 10, 0), Record(2, 20, 10, 0), Record(3, 6, 10, 0), Record(4, 99, 10, 0),
          Record(5, 2, 10, 3), Record(6, 13, 10, 0), Record(7, 22, 10, 0), Record(8, 23, 10, 0),
          Record(5, 2, 10, 9)});
  EXPECT_EQ(Ids(tasks()->GetTaskListB()), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Ids(tasks()->GetTaskListC()), (std::vector<uint32_t>{3}));
  ASSERT_EQ(tasks()->GetTaskListA().size(), 4u);
  EXPECT_FALSE(tasks()->CheckTaskExitsByID(4));
  // The second record with id 5 leaves the first one's values.
  EXPECT_EQ(tasks()->GetTaskDataByID(5).dwProgress, 3u);
  // A failed lookup returns an empty record and gives no error, so an id of 0 is the sign that
  // nothing was found.
  EXPECT_EQ(tasks()->GetTaskDataByID(4).dwTaskID, 0u);  // not in list A: all zero

  // A second arrival of the same records adds nothing.
  tasks()->sortTaskArray();
  EXPECT_EQ(tasks()->GetTaskListA().size(), 4u);
  EXPECT_EQ(tasks()->GetTaskListB().size(), 2u);
}

TEST_F(CTaskDataTest, AchievementsSortLimitedFirstThenByCompletion) {
  auto config = Json(R"([{"TaskID":103,"TimesFlag":1},{"TaskID":105,"TimesFlag":1},
                          {"TaskID":101,"TimesFlag":0}])");
  // The limited flag comes from this configuration and not from the task records, so it has to be
  // parsed before Arrive() sorts them.
  tasks()->TaskInfoJsonArrayParser(*config);
  // Positions 3 and 5 are limited. 104 is fulfilled and taken (counts as -1), 106 has no
  // required count (counts as fulfilled, not a division by zero), 100 and 102 tie on
  // completion and keep the order of their required counts.
  Arrive({Record(100, 2, 20, 10), Record(101, 2, 10, 0), Record(102, 2, 10, 5),
          Record(103, 2, 30, 1), Record(104, 2, 5, 5, 3), Record(105, 2, 10, 10),
          Record(106, 2, 0, 0)});
  // 103 and 105 lead as limited tasks, 103 in front although it stands at 1 of 30 and 105 is
  // complete. The rest follows by completion: 106 as fulfilled, 102 and 100 at one half, 101 at 0,
  // and 104 last.
  EXPECT_EQ(Ids(tasks()->GetTaskListA()),
            (std::vector<uint32_t>{103, 105, 106, 102, 100, 101, 104}));
}

TEST_F(CTaskDataTest, NewTasksSortByRequiredThenCompletion) {
  // A reference to the object's own list, so the assignment below fills the data that
  // sortNewTaskArray() works on.
  auto& list = tasks()->GetNewTaskList();
  auto task = [](int id, int required, int progress, int state) {
    tagNewTaskData t;
    t.taskId = id;
    t.requestNum = required;
    t.num = progress;
    t.states = state;
    return t;
  };
  list = {task(1, 10, 0, 0), task(2, 5, 5, 3), task(3, 20, 10, 0), task(4, 10, 5, 0),
          task(5, 4, 2, 0)};
  tasks()->sortNewTaskArray();
  std::vector<int> ids;
  for (const tagNewTaskData& t : list) ids.push_back(t.taskId);
  // Tasks 5, 4 and 3 are all half done and so follow their required counts 4, 10 and 20. Task 1
  // has no progress, and task 2 is last although complete, because its state 3 says the award was
  // taken.
  EXPECT_EQ(ids, (std::vector<int>{5, 4, 3, 1, 2}));
}

TEST_F(CTaskDataTest, UserTaskStateCompletesTasksAndPostsTheList) {
  HubRecorder hub({EN_NOTIFY_MISSION_LIST});
  Arrive({Record(7, 2, 10, 1), Record(8, 2, 4, 0)});
  // Empties the record table while the lists keep their tasks. The record appended next is
  // therefore at index 0, where it is checked below.
  tasks()->ClearTaskNums();
  ASSERT_TRUE(tasks()->AppendTaskRecord(Record(8, 2, 4, 0)));

  // Two pairs on the wire: task 8 fulfilled, task 7 still running.
  std::vector<uint8_t> bytes(CTaskData::kUserTaskStateBytes, 0);
  tagUserTaskState pairs[2] = {{7, 1, {}}, {8, 2, {}}};
  std::memcpy(bytes.data(), pairs, sizeof pairs);
  tasks()->SetUserTaskState(2, bytes.data(), bytes.size());
  // Setting the states only stores them; this notification makes the object compare them with its
  // tasks.
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_USER_TASK_DATA, nullptr, false, 0));

  EXPECT_EQ(tasks()->GetTaskRecords()[0].cbState, 2);
  // The record arrived with progress 0. The state "fulfilled" raises it to the required count of
  // 4, so state and progress agree.
  EXPECT_EQ(tasks()->GetTaskRecords()[0].dwProgress, 4u);
  ASSERT_EQ(hub.posted.size(), 1u);
  EXPECT_EQ(hub.posted[0], std::make_pair(EN_NOTIFY_MISSION_LIST, 1u));

  // Without a fulfilled pair nothing is posted; a count beyond the 128 pairs is cut.
  pairs[1].cbState = 3;
  std::memcpy(bytes.data(), pairs, sizeof pairs);
  tasks()->SetUserTaskState(100000, bytes.data(), bytes.size());
  EXPECT_EQ(tasks()->GetUserTaskCount(), CTaskData::kMaxUserTaskStates);
  tasks()->checkUserResult();
  EXPECT_EQ(hub.posted.size(), 1u);
}

TEST_F(CTaskDataTest, TheTaskTableHoldsAtMost128Records) {
  // Ids start at 1 and are all different, so a refusal can come only from the full table and not
  // from a repeated id.
  for (int i = 0; i < CTaskData::kMaxTaskRecords; ++i) {
    ASSERT_TRUE(tasks()->AppendTaskRecord(Record(i + 1, 2, 1, 0)));
  }
  EXPECT_FALSE(tasks()->AppendTaskRecord(Record(999, 2, 1, 0)));
  // The refused record must not raise the count, or later loops over the table would run past its
  // end.
  EXPECT_EQ(tasks()->GetTaskRecordCount(), CTaskData::kMaxTaskRecords);
}

TEST_F(CTaskDataTest, TipsAnswerTheLobbyQueries) {
  EXPECT_FALSE(tasks()->checkFirstRechargeEnd());
  // The tips counted are those with ids from 131500 to 131620, both ends included, and state 2.
  // 131499 and 131621 lie just outside and 131550 has state 3, so two remain.
  tasks()->SetTaskTips({{131499, 2}, {131500, 2}, {131620, 2}, {131621, 2}, {131550, 3},
                        {7200, 0}});
  EXPECT_TRUE(tasks()->checkFirstRechargeEnd());
  EXPECT_EQ(tasks()->checkAllTaskFinishTips(), 2);
}

TEST_F(CTaskDataTest, ConfigurationArraysReplaceTheirLists) {
  auto first = Json(R"([{"TaskType":3,"TaskID":11,"Name":"a","Content":"x|y","AwardType":2,
                         "AwardValue":500,"TimesFlag":1}, 7])");
  tasks()->TaskInfoJsonArrayParser(*first);
  ASSERT_EQ(tasks()->GetWebTaskList().size(), 1u);  // the non-object entry is skipped
  const tagTaskDataWEB web = tasks()->GetWebTaskDataByID(11);
  EXPECT_EQ(web.taskType, 3);
  EXPECT_EQ(web.name, "a");
  EXPECT_EQ(web.content, "x|y");
  EXPECT_EQ(web.awardType, 2);
  EXPECT_EQ(web.awardValue, 500);
  EXPECT_EQ(web.timesFlag, 1);
  EXPECT_TRUE(tasks()->CheckWEBTaskTypeByID(11, 3));
  EXPECT_FALSE(tasks()->CheckWEBTaskTypeByID(11, 2));
  // An id that is not configured gives an empty entry with task id 0.
  EXPECT_EQ(tasks()->GetWebTaskDataByID(12).taskId, 0);

  auto second = Json(R"([{"TaskID":12},{"TaskID":13}])");
  tasks()->TaskInfoJsonArrayParser(*second);
  // A new array replaces the old list instead of adding to it, so id 11 is gone and the size is 2,
  // not 3.
  EXPECT_FALSE(tasks()->CheckWEBTaskExitsByID(11));
  EXPECT_EQ(tasks()->GetWebTaskList().size(), 2u);

  auto wheel = Json(R"([{"Name":"chips","PropID":6,"PropCount":100},{"PropID":7}])");
  tasks()->LuckyWheelInfoJsonArrayParser(*wheel);
  ASSERT_EQ(tasks()->GetLuckyWheelList().size(), 2u);
  EXPECT_EQ(tasks()->GetLuckyWheelList()[0].name, "chips");
  EXPECT_EQ(tasks()->GetLuckyWheelList()[0].propCount, 100);
  // A member missing from the JSON becomes an empty text; the entry itself is kept.
  EXPECT_EQ(tasks()->GetLuckyWheelList()[1].name, "");
}

TEST_F(CTaskDataTest, LogoutEmptiesTheSessionsTasks) {
  // The same small array serves both parsers, as one object is enough to put an entry into either
  // list.
  auto config = Json(R"([{"TaskID":1}])");
  tasks()->TaskInfoJsonArrayParser(*config);
  tasks()->LuckyWheelInfoJsonArrayParser(*config);
  // One record for each of the lists A, B and C, through the groups 2, 4 and 6, so that the check
  // for empty lists has something to prove.
  Arrive({Record(1, 2, 1, 0), Record(2, 4, 1, 0), Record(3, 6, 1, 0)});
  tasks()->GetNewTaskList().push_back(tagNewTaskData{});
  tasks()->SetTaskTips({{7200, 1}});
  // Filled with a value other than zero, so that zeros found after the logout come from clearing.
  std::vector<uint8_t> bytes(CTaskData::kUserTaskStateBytes, 0xAB);
  tasks()->SetUserTaskState(3, bytes.data(), bytes.size());

  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));

  EXPECT_TRUE(tasks()->GetTaskListA().empty());
  EXPECT_TRUE(tasks()->GetTaskListB().empty());
  EXPECT_TRUE(tasks()->GetTaskListC().empty());
  EXPECT_TRUE(tasks()->GetNewTaskList().empty());
  EXPECT_TRUE(tasks()->GetWebTaskList().empty());
  EXPECT_TRUE(tasks()->GetLuckyWheelList().empty());
  EXPECT_TRUE(tasks()->GetTaskTips().empty());
  EXPECT_EQ(tasks()->GetTaskRecordCount(), 0);
  EXPECT_EQ(tasks()->GetUserTaskCount(), 0);
  // The last of the 128 places is looked at, beyond the 3 that were announced: the logout has to
  // clear the whole block, not just the counted part.
  EXPECT_EQ(tasks()->GetUserTaskStates()[127].lTaskID, 0);
}

TEST_F(CTaskDataTest, RequestsCarryTheirBodies) {
  HubRecorder hub({});
  using Body = std::vector<unsigned char>;
  struct Case {
    // A lambda without captures converts to a plain function pointer, and tasks() is static, so
    // the table needs no object to call on.
    void (*send)();
    std::vector<HubRecorder::Sent> expected;
  };
  // Multi-byte values go out low byte first: 0x01020304 becomes 4, 3, 2, 1, followed by a 32-bit
  // 1. The first request sends two messages, for groups 4 and 20, the two that end up in list B.
  const Case cases[] = {
      {[] { tasks()->sendRequestTaskDataMsg(); }, {{14, 100, Body{4}}, {14, 100, Body{20}}}},
      {[] { tasks()->sendRequestAchieveTaskDataMsg(); }, {{14, 100, Body{2}}}},
      {[] { tasks()->sendRequestPrizeTaskDataMsg(); }, {{14, 100, Body{23}}}},
      {[] { tasks()->sendRequestMoreGameTaskData(); }, {{14, 100, Body{13}}}},
      {[] { tasks()->sendRequestShareTaskData(); }, {{14, 100, Body{22}}}},
      {[] { tasks()->sendRequestNewTaskDataMsg(); }, {{14, 29, Body{1}}}},
      {[] { tasks()->sendRequestNewTaskRefresh(0x01020304); },
       {{14, 14, Body{4, 3, 2, 1, 1, 0, 0, 0}}}},
      {[] { tasks()->sendGetTaskAward(77); }, {{14, 8, Body{77, 0, 0, 0}}}},
      {[] { tasks()->sendGetRelief(); }, {{14, 13, Body{}}}},
      {[] { tasks()->sendSharedSuccess(); }, {{14, 109, Body{1, 0, 0, 0, 1, 0, 0, 0}}}},
      {[] { tasks()->sendRequestTaskFinishData(); }, {{201, 9, Body{255}}}},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    hub.sent.clear();
    cases[i].send();
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(hub.sent.size(), cases[i].expected.size()) << "case " << i;
    for (size_t k = 0; k < hub.sent.size(); ++k) {
      EXPECT_EQ(hub.sent[k].main, cases[i].expected[k].main) << "case " << i;
      EXPECT_EQ(hub.sent[k].sub, cases[i].expected[k].sub) << "case " << i;
      EXPECT_EQ(hub.sent[k].body, cases[i].expected[k].body) << "case " << i;
    }
  }
}

}  // namespace
