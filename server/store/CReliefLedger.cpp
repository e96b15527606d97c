/*
 * Pays relief gold to poor players and shows the same offer as a task. There is no counter of its
 * own: the reliefs taken today are counted from the ledger rows whose ref starts with the day
 * number. Both the task list and the claim read gold and count under the database mutex, and the
 * claim repeats the checks itself, so an outdated list cannot cause a payment.
 */
#include "server/store/CReliefLedger.h"

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace ddzserver {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr const char* kKind = "relief";

std::int64_t Id(std::uint32_t userId) { return static_cast<std::int64_t>(userId); }

}  // namespace

// The "#" closes the day number in the pattern: "19675#%" matches "19675#1" and "19675#2" but no
// row of another day.
std::int64_t CReliefLedger::takenTodayLocked(std::uint32_t userId, std::int64_t day) {
  SqliteStatement s(store_.database(),
                    "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2 AND "
                    "ref LIKE ?3");
  s.bind(1, Id(userId)).bind(2, std::string(kKind)).bind(3, std::to_string(day) + "#%");
  return s.stepRow() ? s.columnInt(0) : 0;
}

// -1 keeps a missing or robot account apart from a real balance of 0, which does qualify for
// relief.
std::int64_t CReliefLedger::goldLocked(std::uint32_t userId) {
  SqliteStatement s(store_.database(),
                    "SELECT gold FROM accounts WHERE user_id = ?1 AND robot = 0");
  s.bind(1, Id(userId));
  return s.stepRow() ? s.columnInt(0) : -1;
}

std::vector<TaskRecord> CReliefLedger::tasks(std::uint32_t userId, std::int64_t now) {
  TaskRecord offer;
  offer.taskId = kFirstPurchaseTaskId;
  offer.group = kTaskGroup;
  offer.state = task_state::kRunning;
  offer.required = 1;

  TaskRecord relief;
  relief.taskId = kReliefTaskId;
  relief.group = kTaskGroup;
  relief.required = static_cast<std::uint32_t>(options_.perDay);
  {
    CSqliteDatabase& db = store_.database();
    std::lock_guard<std::mutex> lock(db.mutex());
    const std::int64_t taken = takenTodayLocked(userId, now / kSecondsPerDay);
    const std::int64_t gold = goldLocked(userId);
    relief.progress = static_cast<std::uint32_t>(taken);
    // The same three conditions claim() tests, so the state follows what a claim made now would
    // find.
    const bool open = gold >= 0 && gold < options_.threshold && taken < options_.perDay;
    relief.state = open ? task_state::kTaken : task_state::kRunning;
  }
  return {offer, relief};
}

ReliefClaim CReliefLedger::claim(std::uint32_t userId, std::int64_t now) {
  ReliefClaim out;
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SqliteTransaction tx(db);
  if (!tx.begun()) return out;
  const std::int64_t gold = goldLocked(userId);
  if (gold < 0) return out;
  if (gold >= options_.threshold) {
    out.outcome = ReliefOutcome::NotPoor;
    return out;
  }
  // Whole days since the Unix epoch: 1700000000 / 86400 gives 19675, so the count starts again at
  // midnight UTC.
  const std::int64_t day = now / kSecondsPerDay;
  const std::int64_t taken = takenTodayLocked(userId, day);
  if (taken >= options_.perDay) {
    out.outcome = ReliefOutcome::UsedUp;
    return out;
  }
  // The second relief of day 19675 gets ref "19675#2". The ledger is unique per user, kind and
  // ref, so one number cannot be paid twice.
  const std::string ref = std::to_string(day) + "#" + std::to_string(taken + 1);
  const PayOutcome paid = ledger_.payLocked(userId, kKind, ref, options_.gold, 0, now);
  if (paid != PayOutcome::Paid || !tx.commit()) {
    engine::log("relief: user %u: the payment failed", userId);
    return out;  // the transaction rolls back
  }
  out.outcome = ReliefOutcome::Paid;
  out.paid = options_.gold;
  // Added up instead of read again; the mutex has been held since `gold` was read.
  out.gold = gold + options_.gold;
  return out;
}

}  // namespace ddzserver
