// Each user's task state in the store: progress moved by the hands the server settles,
// fulfilled and taken states, the daily tasks (three a day, one replaceable for its price),
// the props the wheel's counter and prizes live in, and the wheel's spins. Every award,
// price and prize is one row of the wealth ledger (`CWealthLedger`), keyed so that a
// repeated request finds its row and pays nothing more; the row and the account change
// commit together.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/store/CServerStore.h"
#include "server/store/CWealthLedger.h"
#include "server/store/TaskCatalog.h"

namespace ddzserver {

struct TaskRecord {
  std::uint32_t taskId = 0;
  std::uint8_t group = 0;
  std::uint8_t state = task_state::kRunning;
  std::uint32_t required = 0;
  std::uint32_t progress = 0;
};

struct DailyTaskRecord {
  const DailyTaskDefinition* definition = nullptr;
  std::uint32_t progress = 0;
  std::uint8_t state = task_state::kRunning;
};

struct AwardOutcome {
  bool paid = false;
  std::int64_t gold = 0;    // gold paid
  std::int64_t credit = 0;  // credit paid
};

// Error codes of the replacement answer (the client's error table has their texts).
namespace task_error {
constexpr std::int32_t kRefreshFailed = 40;
constexpr std::int32_t kNotEnoughCredit = 41;
}  // namespace task_error

struct ReplaceOutcome {
  std::int32_t error = task_error::kRefreshFailed;  // 0 = replaced
  DailyTaskRecord task;                             // the new task
};

enum class SpinOutcome { Granted, NotCharged, UnknownUser, Failed };

struct SpinResult {
  SpinOutcome outcome = SpinOutcome::Failed;
  WheelPrize prize;
};

class CTaskStore {
 public:
  explicit CTaskStore(CServerStore& store, const TaskCatalog& catalog = TaskCatalog::Default())
      : store_(store), catalog_(catalog), ledger_(store) {}

  const TaskCatalog& catalog() const { return catalog_; }
  CServerStore& store() const { return store_; }

  // Moves every person's tasks and the wheel's counter by one settled hand, once per
  // (hand, user). Returns the users for whom a task became fulfilled.
  std::vector<std::uint32_t> recordHand(std::int64_t handId, const std::vector<HandFacts>& chairs,
                                        std::int64_t now);
  // A finished share: moves the share tasks once a day.
  bool recordShare(std::uint32_t userId, std::int64_t now);
  // A finished payment of `orderId` (already known to be this user's): moves the
  // first-charge tasks once per order. False when the order moved them before or the
  // database failed.
  bool recordPayment(std::uint32_t userId, const std::string& orderId, std::int64_t now);

  // The tasks of one group with the user's progress.
  std::vector<TaskRecord> tasks(std::uint32_t userId, std::uint8_t group);
  // Fulfilled tasks whose reward is not taken yet (the task tips), daily ones included.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> fulfilled(std::uint32_t userId,
                                                                std::int64_t now);
  // Today's daily tasks, drawn on the first ask of the day.
  std::vector<DailyTaskRecord> daily(std::uint32_t userId, std::int64_t now);
  // Replaces today's daily task `taskId` by one of the pool the user does not hold,
  // paying its price in credit.
  ReplaceOutcome replaceDaily(std::uint32_t userId, std::uint32_t taskId, std::int64_t now);
  // Pays a fulfilled task's award (an offered task or today's daily one) once.
  AwardOutcome claim(std::uint32_t userId, std::uint32_t taskId, std::int64_t now);

  // Props with a count (the wheel's counter among them).
  std::vector<std::pair<int, std::int64_t>> props(std::uint32_t userId);
  std::int64_t prop(std::uint32_t userId, int propId);
  // Uses up one of the user's props `propId` (a horn, for example); false when none is left.
  bool useProp(std::uint32_t userId, int propId);
  // A spin: needs a full counter, draws a prize by weight (`draw` gives a number in
  // [0, total weight)), pays it and empties the counter.
  SpinResult spin(std::uint32_t userId, std::int64_t now,
                  const std::function<int(int totalWeight)>& draw);

 private:
  bool ensureSchemaLocked();
  bool dailyLocked(std::uint32_t userId, std::int64_t day, std::vector<DailyTaskRecord>& out);
  // Moves the tasks by one hand's `facts`, or by one `event` (a share, a payment) without them.
  bool moveLocked(std::uint32_t userId, const HandFacts* facts, TaskCondition event, std::int64_t day,
                  bool* fulfilled);
  bool paidLocked(std::uint32_t userId, const std::string& kind, const std::string& ref,
                  std::int64_t gold, std::int64_t credit, std::int64_t now) {
    return ledger_.payLocked(userId, kind, ref, gold, credit, now) == PayOutcome::Paid;
  }

  CServerStore& store_;
  const TaskCatalog& catalog_;
  CWealthLedger ledger_;
  bool schemaReady_ = false;
};

}  // namespace ddzserver
