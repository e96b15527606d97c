/*
 * Moves server task records from a fixed table into three display lists and puts list A in display
 * order. Records enter through AppendTaskRecord; sortTaskArray then copies them by group and
 * orders list A, using the limited flag of the web tasks, so those should be loaded first. User
 * task states take a second path: SetUserTaskState stores them, and EN_NOTIFY_USER_TASK_DATA makes
 * checkUserResult mark the matching table records as fulfilled. The request methods just send;
 * they change none of this data. Logout empties the lists and the table together.
 */
#include "database/CTaskData.h"

#include <algorithm>
#include <cstring>

#include "base/CMessageCenter.h"
#include "engine/core/Log.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/records/LoginRecords.h"
#include "web/CHTTPRequest.h"

namespace {

constexpr int kFirstRechargeEndTaskId = 7200;
constexpr int kBadgeTaskIdFirst = 131500;
constexpr int kBadgeTaskIdLast = 131620;

// Progress over required count; a task whose reward was taken sorts last (-1). A task
// without a required count counts as fulfilled rather than dividing by zero.
double Completion(double progress, double required, bool rewardTaken) {
  // 3 of 4 gives 0.75 and 5 of 4 gives 1.25, as the value is not capped. The -1 needs both a taken
  // reward and a reached count: a taken task at 3 of 4 still gives 0.75.
  const double completion = required > 0 ? progress / required : 1.0;
  return completion >= 1.0 && rewardTaken ? -1.0 : completion;
}

double Completion(const tagTaskData& t) {
  return Completion(t.dwProgress, t.dwRequired, t.cbState == 3);
}

double Completion(const tagNewTaskData& t) {
  return Completion(t.num, t.requestNum, t.states == 3);
}

// Keeps sortTaskArray from listing an id twice when it runs again over the same table.
template <typename Record>
bool HasTaskId(const std::vector<Record>& list, uint32_t id) {
  return std::any_of(list.begin(), list.end(),
                     [id](const Record& r) { return r.dwTaskID == id; });
}

}  // namespace

CTaskData* CTaskData::getInstance() {
  static CTaskData* instance = new CTaskData();
  return instance;
}

CTaskData::CTaskData() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_USER_TASK_DATA, this);
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGOUT, this);
}

CTaskData::~CTaskData() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_USER_TASK_DATA, this);
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LOGOUT, this);
}

void CTaskData::ResetForTests() {
  initData();
  m_listA.clear();
  m_listB.clear();
  m_listC.clear();
  m_newTasks.clear();
  m_tips.clear();
  m_webTasks.clear();
  m_wheelItems.clear();
  m_gamesPlayed = 0;
  m_gamesWon = 0;
  // The fixture may have reset the hub: register again, without a duplicate entry.
  for (EN_NOTIFY_ID id : {EN_NOTIFY_USER_TASK_DATA, EN_NOTIFY_LOGOUT}) {
    CMessageCenter* hub = CMessageCenter::getInstance();
    if (hub->ListenerCount(id) > 0) hub->RemoveListenner(id, this);
    hub->AddListenner(id, this);
  }
}

// ---- Requests ---------------------------------------------------------------------------

void CTaskData::SendTaskList(uint8_t group) {
  auto* msg = new net_send::CSingleTypeNetOutMessage<CMD_GP_TaskList, 14, 100>();
  msg->body.cbTaskGroup = group;
  msg->SendSelfToNetwork();
}

void CTaskData::sendRequestTaskDataMsg() {
  // Both groups end up in list B, but a request carries one group, so two messages are needed.
  SendTaskList(4);
  SendTaskList(20);
}
void CTaskData::sendRequestAchieveTaskDataMsg() { SendTaskList(2); }
void CTaskData::sendRequestPrizeTaskDataMsg() { SendTaskList(23); }
void CTaskData::sendRequestMoreGameTaskData() { SendTaskList(13); }
void CTaskData::sendRequestShareTaskData() { SendTaskList(22); }

void CTaskData::sendRequestNewTaskDataMsg() {
  auto* msg = new net_send::CSingleTypeNetOutMessage<CMD_GP_nTaskList, 14, 29>();
  msg->body.cbFlag = 1;
  msg->SendSelfToNetwork();
}

void CTaskData::sendRequestNewTaskRefresh(int taskId) {
  auto* msg = new net_send::CSingleTypeNetOutMessage<CMD_GP_nTaskRef, 14, 14>();
  msg->body.lTaskID = taskId;
  msg->body.cbFlag = 1;
  msg->SendSelfToNetwork();
}

void CTaskData::sendGetTaskAward(int taskId) {
  auto* msg = new net_send::CSingleTypeNetOutMessage<CMD_GP_RewordTask, 14, 8>();
  msg->body.lTaskID = taskId;
  msg->SendSelfToNetwork();
}

void CTaskData::sendGetRelief() { (new net_send::CPureNetOutMessage<14, 13>())->SendSelfToNetwork(); }

void CTaskData::sendSharedSuccess() {
  auto* msg = new net_send::CSingleTypeNetOutMessage<CMD_GP_ClientTask, 14, 109>();
  msg->body.cbFlag = 1;
  msg->body.lValue = 1;
  msg->SendSelfToNetwork();
}

void CTaskData::sendRequestTaskFinishData() {
  auto* msg = new net_send::CSingleTypeNetOutMessage<CMD_GP_nTaskFinishTips, 201, 9>();
  msg->body.cbFlag = 255;
  msg->SendSelfToNetwork();
}

// ---- Queries ----------------------------------------------------------------------------

bool CTaskData::CheckTaskExitsByID(uint32_t id) const { return HasTaskId(m_listA, id); }

bool CTaskData::CheckWEBTaskExitsByID(int id) const {
  return std::any_of(m_webTasks.begin(), m_webTasks.end(),
                     [id](const tagTaskDataWEB& t) { return t.taskId == id; });
}

bool CTaskData::CheckWEBTaskTypeByID(int id, int type) const {
  return std::any_of(m_webTasks.begin(), m_webTasks.end(), [id, type](const tagTaskDataWEB& t) {
    return t.taskId == id && t.taskType == type;
  });
}

tagTaskData CTaskData::GetTaskDataByID(uint32_t id) const {
  for (const tagTaskData& t : m_listA) {
    if (t.dwTaskID == id) return t;
  }
  return tagTaskData{};
}

tagTaskDataWEB CTaskData::GetWebTaskDataByID(int id) const {
  for (const tagTaskDataWEB& t : m_webTasks) {
    if (t.taskId == id) return t;
  }
  return tagTaskDataWEB{};
}

bool CTaskData::checkFirstRechargeEnd() const {
  return std::any_of(m_tips.begin(), m_tips.end(),
                     [](const tagTaskTips& t) { return t.lTaskID == kFirstRechargeEndTaskId; });
}

int CTaskData::checkAllTaskFinishTips() const {
  return static_cast<int>(std::count_if(m_tips.begin(), m_tips.end(), [](const tagTaskTips& t) {
    // Both ends of the id range count: 131620 in state 2 is included, 131621 is not.
    return t.lTaskID >= kBadgeTaskIdFirst && t.lTaskID <= kBadgeTaskIdLast && t.lState == 2;
  }));
}

// ---- Changes ----------------------------------------------------------------------------

void CTaskData::initData() {
  // Resets the received data but leaves the lists built from it, so a caller that wants those
  // empty must clear them too.
  ClearTaskNums();
  m_userTaskCount = 0;
  std::memset(m_userTaskStates, 0, sizeof(m_userTaskStates));
  std::memset(m_userTaskExtra, 0, sizeof(m_userTaskExtra));
}

void CTaskData::ClearTaskNums() {
  m_taskRecordCount = 0;
  std::memset(m_taskRecords, 0, sizeof(m_taskRecords));
}

bool CTaskData::AppendTaskRecord(const tagTaskData& record) {
  // Place 127 is the last one; the check comes before the write, so a record too many is refused
  // without touching the table.
  if (m_taskRecordCount >= kMaxTaskRecords) {
    engine::log("CTaskData: task table full (%d records), task %u dropped", kMaxTaskRecords,
                record.dwTaskID);
    return false;
  }
  m_taskRecords[m_taskRecordCount++] = record;
  return true;
}

void CTaskData::SetTaskComplete(uint32_t id) {
  // The loop goes on after a match because AppendTaskRecord does not check for ids already in the
  // table.
  for (int i = 0; i < m_taskRecordCount; ++i) {
    if (m_taskRecords[i].dwTaskID == id) {
      m_taskRecords[i].cbState = 2;
      // Progress is raised with the state, so Completion gives 1.0 for this record: with 10
      // required, a progress of 7 becomes 10.
      m_taskRecords[i].dwProgress = m_taskRecords[i].dwRequired;
    }
  }
  sortTaskArray();
}

void CTaskData::SetTaskFinished(uint32_t id) {
  for (int i = 0; i < m_taskRecordCount; ++i) {
    // State 3 alone does not send a record to the back; its progress must also have reached the
    // required count. Progress is left as received.
    if (m_taskRecords[i].dwTaskID == id) m_taskRecords[i].cbState = 3;
  }
  sortTaskArray();
}

void CTaskData::SetUserTaskState(int32_t count, const uint8_t* bytes, size_t length) {
  // Zeroed first, so pairs beyond a short input read as task 0 in state 0 and not as leftovers of
  // an earlier answer.
  std::memset(m_userTaskStates, 0, sizeof(m_userTaskStates));
  if (bytes != nullptr) {
    // The table holds 128 pairs of 8 bytes: 16 bytes fill two pairs, and bytes past 1024 are
    // ignored.
    std::memcpy(m_userTaskStates, bytes, std::min(length, sizeof(m_userTaskStates)));
  }
  // The count comes from the wire: only the pairs that exist are ever read.
  m_userTaskCount = std::clamp<int32_t>(count, 0, kMaxUserTaskStates);
  if (m_userTaskCount != count) {
    engine::log("CTaskData: user task count %d out of range, %d used", count, m_userTaskCount);
  }
}

// Needs SetUserTaskState to have run before, as it reads just the stored pairs.
void CTaskData::checkUserResult() {
  bool found = false;
  for (int i = 0; i < m_userTaskCount; ++i) {
    if (m_userTaskStates[i].cbState == 2) {
      SetTaskComplete(static_cast<uint32_t>(m_userTaskStates[i].lTaskID));
      found = true;
    }
  }
  // Posted once after the loop, however many tasks were fulfilled, so listeners see the table with
  // the changes complete.
  if (found) CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_MISSION_LIST, nullptr, false, 1));
}

void CTaskData::sortTaskArray() {
  for (int i = 0; i < m_taskRecordCount; ++i) {
    const tagTaskData& record = m_taskRecords[i];
    std::vector<tagTaskData>* list = nullptr;
    switch (record.cbTaskGroup) {
      case 2:
      case 13:
      case 22:
      case 23:
        list = &m_listA;
        break;
      case 4:
      case 20:
        list = &m_listB;
        break;
      case 6:
        list = &m_listC;
        break;
      default:
        break;
    }
    // The lists hold copies. A record whose id is already listed is skipped and the listed copy
    // stays as it is; a record of an unknown group stays in the table alone.
    if (list != nullptr && !HasTaskId(*list, record.dwTaskID)) list->push_back(record);
  }
  // Lists B and C keep the order in which records were received; just list A is sorted.
  if (m_listA.empty()) return;

  // Limited tasks first, in their order; the rest by required count, then by completion.
  const auto limitedEnd =
      std::stable_partition(m_listA.begin(), m_listA.end(), [this](const tagTaskData& t) {
        // A task without a web entry yields a default record with timesFlag 0, so it is sorted
        // with the rest.
        return GetWebTaskDataByID(static_cast<int>(t.dwTaskID)).timesFlag == 1;
      });
  std::stable_sort(limitedEnd, m_listA.end(), [](const tagTaskData& a, const tagTaskData& b) {
    return a.dwRequired < b.dwRequired;
  });
  // The later pass decides, and being stable it leaves equal completions in order of required
  // count. Unclaimed tasks at 2/20, 1/10 and 5/5 end as 5/5, 1/10, 2/20.
  std::stable_sort(limitedEnd, m_listA.end(), [](const tagTaskData& a, const tagTaskData& b) {
    return Completion(a) > Completion(b);
  });
}

void CTaskData::sortNewTaskArray() {
  if (m_newTasks.size() < 2) return;
  std::stable_sort(m_newTasks.begin(), m_newTasks.end(),
                   [](const tagNewTaskData& a, const tagNewTaskData& b) {
                     return a.requestNum < b.requestNum;
                   });
  // 1/2 and 2/4 both complete to 0.5, so the smaller count from the pass above stays in front.
  std::stable_sort(m_newTasks.begin(), m_newTasks.end(),
                   [](const tagNewTaskData& a, const tagNewTaskData& b) {
                     return Completion(a) > Completion(b);
                   });
}

void CTaskData::TaskInfoJsonArrayParser(const rapidjson::Value& array) {
  if (!array.IsArray()) {
    engine::log("CTaskData: TaskConfig is not an array");
    return;
  }
  m_webTasks.clear();
  for (const rapidjson::Value& entry : array.GetArray()) {
    if (!entry.IsObject()) {
      engine::log("CTaskData: TaskConfig entry is not an object, skipped");
      continue;
    }
    tagTaskDataWEB task;
    task.taskType = CHTTPRequest::GetIntFromJsonByKey(entry, "TaskType");
    task.taskId = CHTTPRequest::GetIntFromJsonByKey(entry, "TaskID");
    task.name = CHTTPRequest::GetStringFromJsonByKey(entry, "Name");
    task.content = CHTTPRequest::GetStringFromJsonByKey(entry, "Content");
    task.awardType = CHTTPRequest::GetIntFromJsonByKey(entry, "AwardType");
    task.awardValue = CHTTPRequest::GetIntFromJsonByKey(entry, "AwardValue");
    task.timesFlag = CHTTPRequest::GetIntFromJsonByKey(entry, "TimesFlag");
    m_webTasks.push_back(std::move(task));
  }
}

void CTaskData::LuckyWheelInfoJsonArrayParser(const rapidjson::Value& array) {
  if (!array.IsArray()) {
    engine::log("CTaskData: LucklyWheelConfig is not an array");
    return;
  }
  m_wheelItems.clear();
  for (const rapidjson::Value& entry : array.GetArray()) {
    // A skipped entry leaves no gap: if the second of three is bad, the third becomes index 1.
    if (!entry.IsObject()) {
      engine::log("CTaskData: LucklyWheelConfig entry is not an object, skipped");
      continue;
    }
    tagLuckyWheelInfoItem item;
    item.name = CHTTPRequest::GetStringFromJsonByKey(entry, "Name");
    item.propId = CHTTPRequest::GetIntFromJsonByKey(entry, "PropID");
    item.propCount = CHTTPRequest::GetIntFromJsonByKey(entry, "PropCount");
    m_wheelItems.push_back(std::move(item));
  }
}

// The two tip checks read this list alone, so a task missing from the new tips no longer counts.
void CTaskData::SetTaskTips(const std::vector<tagTaskTips>& tips) { m_tips = tips; }

void CTaskData::SetGameCounts(int played, int won) {
  m_gamesPlayed = played;
  m_gamesWon = won;
}

// ---- Notifications ----------------------------------------------------------------------

void CTaskData::OnLogout() {
  m_listA.clear();
  m_listB.clear();
  m_listC.clear();
  m_webTasks.clear();
  m_tips.clear();
  m_wheelItems.clear();
  // The daily tasks belong to the account too: kept, the next account's task screen would
  // show them without asking the server.
  m_newTasks.clear();
  // The record table must be emptied as well, or the next sortTaskArray would copy the old
  // account's records back into the lists.
  initData();
}

void CTaskData::Notify(CNotification* notification) {
  if (notification == nullptr) return;
  switch (notification->id) {
    case EN_NOTIFY_USER_TASK_DATA:
      checkUserResult();
      break;
    case EN_NOTIFY_LOGOUT:
      OnLogout();
      break;
    default:
      break;
  }
}
