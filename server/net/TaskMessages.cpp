/*
 * Answers the task, prop and relief requests of a client and sends the task notices after a hand.
 * AnswerTaskRequest picks a helper by message number; the helper asks the task store or relief
 * ledger, builds the body with a CBodyWriter and sends it on the same session. Nothing is kept
 * here between calls, so each answer shows what the stores hold at that moment. The ordinary list
 * goes out as binary items, the daily tasks as JSON text.
 */
#include "server/net/TaskMessages.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LoginRecords.h"
#include "server/net/CBodyWriter.h"
#include "server/net/CWireText.h"
#include "server/store/CPrivilegeStore.h"

namespace ddzserver {
namespace {

constexpr size_t kMaxListJson = 5120;
// Counts the closing zero byte, so at most 255 bytes of JSON go out before it.
constexpr size_t kMaxTaskJson = 256;
constexpr size_t kMaxStatePairs = 128;

// A JSON string of UTF-8 text (the client reads the daily texts as UTF-8).
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Control characters are dropped, not escaped. The cast matters where char is signed: the
    // bytes of a UTF-8 character are 0x80 and above, would compare as negative and be lost.
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

// Kind 2 with amount 500, for example, becomes "1:2:500".
std::string Reward(const DailyTaskDefinition& d) {
  return "1:" + std::to_string(d.rewardKind) + ":" + std::to_string(d.rewardAmount);
}

// One daily task as the seven values of the replacement answer.
std::string TaskArray(const DailyTaskRecord& r) {
  // The record refers to its definition by pointer, which must be set.
  const DailyTaskDefinition& d = *r.definition;
  return "[" + std::to_string(d.price) + "," + std::to_string(d.id) + "," + Quoted(d.context) +
         "," + std::to_string(d.required) + "," + Quoted(Reward(d)) + "," +
         std::to_string(r.progress) + "," + std::to_string(r.state) + "]";
}

// Builds parallel arrays: entry i of each belongs to task i, so every pass has to add one value to
// all eight. Tasks 4 and 9 give "TaskID":[4,9]; an empty list gives eight empty arrays.
std::string DailyListJson(const std::vector<DailyTaskRecord>& list) {
  std::string pay, id, context, request, reward, num, states, tp;
  for (size_t i = 0; i < list.size(); ++i) {
    const DailyTaskDefinition& d = *list[i].definition;
    const char* sep = i == 0 ? "" : ",";
    pay += sep + std::to_string(d.price);
    id += sep + std::to_string(d.id);
    context += sep + Quoted(d.context);
    request += sep + std::to_string(d.required);
    reward += sep + Quoted(Reward(d));
    num += sep + std::to_string(list[i].progress);
    states += sep + std::to_string(list[i].state);
    // Shown again without asking only while nothing can have moved: never here.
    tp += std::string(sep) + "0";
  }
  return "{\"payScore\":[" + pay + "],\"TaskID\":[" + id + "],\"Context\":[" + context +
         "],\"RequestNum\":[" + request + "],\"reward\":[" + reward + "],\"Num\":[" + num +
         "],\"states\":[" + states + "],\"tp\":[" + tp + "]}";
}

void SendTaskList(CServerSession& session, CTaskStore& tasks, std::uint8_t group,
                  CReliefLedger* relief, std::int64_t now) {
  std::vector<TaskRecord> list = tasks.tasks(session.userId, group);
  // The relief's tasks are appended to the store's own, and before the head is written, because
  // the head carries the final count.
  if (relief != nullptr && group == CReliefLedger::kTaskGroup) {
    for (const TaskRecord& r : relief->tasks(session.userId, now)) list.push_back(r);
  }
  CBodyWriter body;
  body.Record(CMD_GP_TaskListHead{static_cast<uint32_t>(list.size())});
  for (const TaskRecord& r : list) {
    // An item is 20 bytes: the id at 0, the group at 9, the state at 10, the required count at 12
    // and the progress at 16. The bytes between them stay zero.
    uint8_t item[20] = {};
    std::memcpy(item, &r.taskId, 4);
    item[9] = r.group;
    item[10] = r.state;
    std::memcpy(item + 12, &r.required, 4);
    std::memcpy(item + 16, &r.progress, 4);
    body.Bytes(item, sizeof(item));
  }
  session.Send(14, 200, body.Body().data(), body.Body().size());
}

void SendDailyList(CServerSession& session, CTaskStore& tasks, std::int64_t now) {
  const std::string json = DailyListJson(tasks.daily(session.userId, now));
  // A list over the limit is logged and not sent at all, since a cut JSON text could not be
  // parsed. The limit also keeps the size within the 16-bit length head.
  if (json.size() > kMaxListJson) {
    engine::log("tasks: user %u: the daily list does not fit its answer", session.userId);
    return;
  }
  CBodyWriter body;
  body.Record(CMD_GP_LengthHead{static_cast<uint16_t>(json.size())}).Bytes(json.data(), json.size());
  session.Send(14, 129, body.Body().data(), body.Body().size());
}

void SendTips(CServerSession& session, CTaskStore& tasks, std::int64_t now) {
  CBodyWriter body;
  // Each fulfilled task takes 8 bytes, the id and then the state, with no count in front: three
  // tasks make 24 bytes. With none, the message still goes out, with an empty body.
  for (const auto& [id, state] : tasks.fulfilled(session.userId, now)) {
    const int32_t pair[2] = {static_cast<int32_t>(id), state};
    body.Bytes(pair, sizeof(pair));
  }
  session.Send(201, 109, body.Body().data(), body.Body().size());
}

void Replace(CServerSession& session, CTaskStore& tasks, const uint8_t* body, std::int64_t now) {
  CMD_GP_nTaskRef ask;
  // Copied out instead of cast, as the body's bytes need not be aligned for the record.
  std::memcpy(&ask, body, sizeof(ask));
  const ReplaceOutcome done =
      tasks.replaceDaily(session.userId, static_cast<uint32_t>(ask.lTaskID), now);
  CMD_GP_TaskRefRet head{done.error, ask.lTaskID};
  CBodyWriter answer;
  answer.Record(head);
  // Only a successful replacement carries the new task; a refusal is the head with its error code
  // and the closing zero.
  if (done.error == 0) {
    const std::string json = TaskArray(done.task);
    answer.Bytes(json.data(), std::min(json.size(), kMaxTaskJson - 1));
  }
  // Writes the one zero byte of the empty literal, which ends the text.
  answer.Bytes("", 1);
  engine::log("tasks: user %u: replacing daily task %d: %s", session.userId, ask.lTaskID,
              done.error == 0 ? "done" : "refused");
  session.Send(14, 114, answer.Body().data(), answer.Body().size());
}

void Claim(CServerSession& session, CTaskStore& tasks, const uint8_t* body, std::int64_t now) {
  CMD_GP_RewordTask ask;
  std::memcpy(&ask, body, sizeof(ask));
  const AwardOutcome paid = tasks.claim(session.userId, static_cast<uint32_t>(ask.lTaskID), now);
  engine::log("tasks: user %u: reward of task %d %s (gold %lld, credit %lld)", session.userId,
              ask.lTaskID, paid.paid ? "paid" : "refused", static_cast<long long>(paid.gold),
              static_cast<long long>(paid.credit));
  session.SendRecord(14, 108, CMD_GP_OperateResult{paid.paid ? 1 : 0});
  // The tips are read again after the claim, so they show the state it left behind.
  if (paid.paid) SendTips(session, tasks, now);
}

// The answer's value is the gold paid; 0 tells the client that no relief was given.
void ClaimRelief(CServerSession& session, CReliefLedger& relief, std::int64_t now) {
  const ReliefClaim claim = relief.claim(session.userId, now);
  const char* verdict = claim.outcome == ReliefOutcome::Paid      ? "paid"
                        : claim.outcome == ReliefOutcome::NotPoor ? "refused (not poor)"
                        : claim.outcome == ReliefOutcome::UsedUp  ? "refused (none left today)"
                                                                  : "failed";
  engine::log("tasks: user %u: relief %s (%lld gold)", session.userId, verdict,
              static_cast<long long>(claim.paid));
  session.SendRecord(14, 113, CMD_GP_ReliefResult{static_cast<int32_t>(claim.paid)});
}

}  // namespace

void SendProps(CServerSession& session, CTaskStore& tasks, std::uint32_t userId) {
  auto props = tasks.props(userId);
  // A timed privilege (the card recorder) is listed with the seconds it still runs.
  CPrivilegeStore privileges(tasks.store());
  for (const auto& running : privileges.running(userId, static_cast<std::int64_t>(std::time(nullptr)))) {
    props.push_back(running);
  }
  CBodyWriter body;
  CMD_GF_PropResHead head{};
  // Counted after the running privileges were added, so that the head matches the items that
  // follow.
  head.wCount = static_cast<uint16_t>(props.size());
  body.Record(head);
  for (const auto& [id, amount] : props) {
    // The wire field has 32 bits, so a larger amount is capped: 3000000000 goes out as 2147483647.
    tagPropResItem item{id, static_cast<int32_t>(std::min<std::int64_t>(amount, 0x7FFFFFFF))};
    body.Record(item);
  }
  session.Send(203, 102, body.Body().data(), body.Body().size());
}

void SendTaskNotices(CServerSession& session, CTaskStore& tasks, std::uint32_t userId,
                     std::int64_t now) {
  const auto done = tasks.fulfilled(userId, now);
  CMD_GP_UserTaskRet state{};
  // The state record has a fixed size, so tasks past the first 128 are left out of it; the tips
  // sent afterwards have no such cap.
  const size_t n = std::min(done.size(), kMaxStatePairs);
  state.lValue = static_cast<int32_t>(n);
  for (size_t i = 0; i < n; ++i) {
    const int32_t id = static_cast<int32_t>(done[i].first);
    // Pair i starts at byte 8 * i with the id, and its state is the single byte at 8 * i + 4. For
    // i = 1 these are bytes 8 to 11 and byte 12; the three bytes after the state stay zero.
    std::memcpy(state.cbTaskState + 8 * i, &id, 4);
    state.cbTaskState[8 * i + 4] = done[i].second;
  }
  session.SendRecord(14, 201, state);
  SendTips(session, tasks, now);
}

// Each branch works for session.userId and takes no user id from the body, so the session must be
// logged on before this is called.
bool AnswerTaskRequest(CServerSession& session, CTaskStore& tasks, uint16_t main, uint16_t sub,
                       const uint8_t* body, size_t len, std::int64_t now,
                       CReliefLedger* relief) {
  (void)len;  // the lengths of these messages are checked before any service sees them
  if (main == 14 && sub == 100) {
    // The first body byte is the task group asked for.
    SendTaskList(session, tasks, body[0], relief, now);
    return true;
  }
  // Without a relief ledger this request matches no branch and the function returns false.
  if (main == 14 && sub == 13 && relief != nullptr) {
    ClaimRelief(session, *relief, now);
    return true;
  }
  if (main == 14 && sub == 29) {
    SendDailyList(session, tasks, now);
    return true;
  }
  if (main == 14 && sub == 14) {
    Replace(session, tasks, body, now);
    return true;
  }
  if (main == 14 && sub == 8) {
    Claim(session, tasks, body, now);
    return true;
  }
  if (main == 14 && sub == 109) {
    // A second share on the same day is only logged as such; the notices are sent either way.
    const bool counted = tasks.recordShare(session.userId, now);
    engine::log("login: user %u reported a finished share%s", session.userId,
                counted ? "" : " (already counted today)");
    SendTaskNotices(session, tasks, session.userId, now);
    return true;
  }
  if (main == 201 && sub == 9) {
    SendTips(session, tasks, now);
    return true;
  }
  if (main == 203 && sub == 2) {
    SendProps(session, tasks, session.userId);
    return true;
  }
  return false;
}

}  // namespace ddzserver
