/*
 * Moves a user's task progress when a hand, share or payment arrives, and pays out what that
 * progress earns: task awards, daily rewards and wheel prizes. The public methods take the
 * database mutex, make sure the tables exist and, where several rows change together, open a
 * transaction; the private helpers rely on the mutex being held already. Progress goes through
 * moveLocked, which also fills the wheel's charge, while payouts go through paidLocked into the
 * wealth ledger. A return before commit rolls back everything since the transaction began, so
 * early returns need no cleanup of their own.
 */
#include "server/store/CTaskStore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace ddzserver {
namespace {

// Turns `now` into a day number by whole division: 86399 gives day 0 and 86400 gives day 1. Share
// guards, daily draws and daily rewards are keyed by that number.
constexpr std::int64_t kSecondsPerDay = 86400;

// task_hands, task_shares and task_payments hold no progress: their primary keys record what was
// counted, so a second insert changes no row. daily_tasks is keyed by slot, which lets a
// replacement rewrite task_id in place.
const char kTaskSchema[] = R"SQL(
CREATE TABLE IF NOT EXISTS task_progress (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  task_id INTEGER NOT NULL,
  progress INTEGER NOT NULL,
  state INTEGER NOT NULL,
  PRIMARY KEY (user_id, task_id)
);
CREATE TABLE IF NOT EXISTS daily_tasks (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  day INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  task_id INTEGER NOT NULL,
  progress INTEGER NOT NULL,
  state INTEGER NOT NULL,
  PRIMARY KEY (user_id, day, slot)
);
CREATE TABLE IF NOT EXISTS task_hands (
  hand_id INTEGER NOT NULL,
  user_id INTEGER NOT NULL,
  PRIMARY KEY (hand_id, user_id)
);
CREATE TABLE IF NOT EXISTS task_shares (
  user_id INTEGER NOT NULL,
  day INTEGER NOT NULL,
  PRIMARY KEY (user_id, day)
);
CREATE TABLE IF NOT EXISTS task_payments (
  order_id TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL
);
)SQL";

std::int64_t Id(std::uint32_t userId) { return static_cast<std::int64_t>(userId); }

}  // namespace

// The flag is set after the tables were created, so a failed attempt is tried again on the next
// call. The mutex held by the caller guards the flag too.
bool CTaskStore::ensureSchemaLocked() {
  if (schemaReady_) return true;
  schemaReady_ = store_.database().execFixed(kTaskSchema);
  return schemaReady_;
}

// Reads the day's rows, or draws and inserts them when there are none. The caller needs an open
// transaction, since a failure at the second insert would otherwise leave a short list that later
// calls take as complete.
bool CTaskStore::dailyLocked(std::uint32_t userId, std::int64_t day,
                             std::vector<DailyTaskRecord>& out) {
  out.clear();
  // An empty pool is a success with no tasks; leaving here also keeps the modulo below from
  // dividing by zero.
  if (catalog_.daily.empty()) return true;
  CSqliteDatabase& db = store_.database();
  {
    SqliteStatement s(db,
                      "SELECT task_id, progress, state FROM daily_tasks WHERE user_id = ?1 AND "
                      "day = ?2 ORDER BY slot");
    s.bind(1, Id(userId)).bind(2, day);
    while (s.stepRow()) {
      DailyTaskRecord r;
      r.definition = catalog_.dailyTask(static_cast<std::uint32_t>(s.columnInt(0)));
      r.progress = static_cast<std::uint32_t>(s.columnInt(1));
      r.state = static_cast<std::uint8_t>(s.columnInt(2));
      // Rows whose task the catalogue does not know are left out, so callers can use `definition`
      // without a null check.
      if (r.definition != nullptr) out.push_back(r);
    }
  }
  if (!out.empty()) return true;
  // The first ask of the day draws the day's tasks: consecutive ones of the pool from a
  // start that moves with the day and the user.
  const size_t pool = catalog_.daily.size();
  // The sum is made in 64 bits, so a large user id cannot wrap. User 7 on day 20000 with a pool of
  // 8 gives 20007 % 8 = 7, and the slots take entries 7, 0 and 1.
  const size_t start = static_cast<size_t>((userId + static_cast<std::uint64_t>(day)) % pool);
  // A pool smaller than the daily number gives fewer slots, so no entry is drawn twice.
  const int count = static_cast<int>(std::min<size_t>(kDailyTasksPerDay, pool));
  for (int slot = 0; slot < count; ++slot) {
    const DailyTaskDefinition& d = catalog_.daily[(start + slot) % pool];
    SqliteStatement s(db,
                      "INSERT INTO daily_tasks (user_id, day, slot, task_id, progress, state) "
                      "VALUES (?1, ?2, ?3, ?4, 0, 0)");
    s.bind(1, Id(userId)).bind(2, day).bind(3, slot).bind(4, static_cast<std::int64_t>(d.id));
    if (!s.run()) return false;
    DailyTaskRecord r;
    r.definition = &d;
    out.push_back(r);
  }
  return true;
}

// Applies one hand or one event to the offered tasks, then the daily ones, then the wheel's
// charge. `fulfilled` is only ever set to true, so the caller must start it at false. On a false
// return some rows may have been written already, and the caller has to let its transaction roll
// back.
bool CTaskStore::moveLocked(std::uint32_t userId, const HandFacts* facts, TaskCondition event,
                            std::int64_t day, bool* fulfilled) {
  CSqliteDatabase& db = store_.database();
  // With hand facts the catalogue says how many steps a condition gains and `event` is ignored;
  // without them a condition gains one step if it equals `event`.
  auto steps = [facts, event](TaskCondition c) {
    if (facts == nullptr) return c == event ? 1 : 0;
    return TaskCatalog::Counts(c, *facts);
  };
  for (const TaskDefinition& t : catalog_.tasks) {
    const int n = steps(t.condition);
    if (n == 0) continue;
    // A task without a row counts as running with no progress; the upsert below creates the row at
    // its first step.
    std::int64_t progress = 0, state = task_state::kRunning;
    SqliteStatement read(db,
                         "SELECT progress, state FROM task_progress WHERE user_id = ?1 AND "
                         "task_id = ?2");
    read.bind(1, Id(userId)).bind(2, static_cast<std::int64_t>(t.id));
    if (read.stepRow()) {
      progress = read.columnInt(0);
      state = read.columnInt(1);
    }
    // Fulfilled and taken tasks stay as they are. Without this check the upsert could turn a taken
    // task back to fulfilled.
    if (state != task_state::kRunning) continue;
    // Progress stops at the requirement: with 10 required, 9 done and 3 steps gained, 10 is stored
    // and the task is fulfilled.
    progress = std::min<std::int64_t>(t.required, progress + n);
    if (progress >= t.required) {
      state = task_state::kFulfilled;
      *fulfilled = true;
    }
    SqliteStatement write(db,
                          "INSERT INTO task_progress (user_id, task_id, progress, state) "
                          "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(user_id, task_id) DO UPDATE SET "
                          "progress = excluded.progress, state = excluded.state");
    write.bind(1, Id(userId)).bind(2, static_cast<std::int64_t>(t.id)).bind(3, progress).bind(4, state);
    if (!write.run()) return false;
  }
  std::vector<DailyTaskRecord> today;
  // Draws today's tasks if nobody asked for them yet, so a hand counts towards them even before
  // the user opens the list.
  if (!dailyLocked(userId, day, today)) return false;
  for (const DailyTaskRecord& r : today) {
    const int n = steps(r.definition->condition);
    if (n == 0 || r.state != task_state::kRunning) continue;
    const std::int64_t progress = std::min<std::int64_t>(r.definition->required, r.progress + n);
    const bool done = progress >= r.definition->required;
    if (done) *fulfilled = true;
    SqliteStatement write(db,
                          "UPDATE daily_tasks SET progress = ?1, state = ?2 WHERE user_id = ?3 "
                          "AND day = ?4 AND task_id = ?5");
    write.bind(1, progress)
        .bind(2, done ? task_state::kFulfilled : task_state::kRunning)
        .bind(3, Id(userId))
        .bind(4, day)
        .bind(5, static_cast<std::int64_t>(r.definition->id));
    if (!write.run()) return false;
  }
  // Shares and payments end here: the wheel is charged by hands alone.
  if (facts == nullptr) return true;
  std::int64_t charge = 0;
  // A rule of 5 points whose condition gains 2 steps adds 10 to the charge.
  for (const ChargeRule& rule : catalog_.charge) charge += rule.points * steps(rule.condition);
  if (charge == 0) return true;
  // The counter stays full once it is: the wheel takes exactly one full charge a spin.
  const std::int64_t now = ledger_.propLocked(userId, kWheelChargeProp);
  // A full counter succeeds without a write. Otherwise only the missing part is added: a counter 4
  // short of full takes 4 from a hand worth 10.
  return now >= kWheelChargeFull ||
         ledger_.addPropLocked(userId, kWheelChargeProp, std::min(charge, kWheelChargeFull - now));
}

// All chairs share one transaction. A database error on one of them returns an empty list and
// undoes the whole hand, its task_hands rows included, so the same hand can be recorded again.
std::vector<std::uint32_t> CTaskStore::recordHand(std::int64_t handId,
                                                  const std::vector<HandFacts>& chairs,
                                                  std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  std::vector<std::uint32_t> fulfilledUsers;
  if (!ensureSchemaLocked()) return fulfilledUsers;
  SqliteTransaction tx(db);
  if (!tx.begun()) return fulfilledUsers;
  for (const HandFacts& facts : chairs) {
    SqliteStatement person(db, "SELECT robot FROM accounts WHERE user_id = ?1");
    person.bind(1, Id(facts.userId));
    // Robots and users without an account row are passed over; the remaining chairs still count.
    if (!person.stepRow() || person.columnInt(0) != 0) continue;
    SqliteStatement once(db, "INSERT OR IGNORE INTO task_hands (hand_id, user_id) VALUES (?1, ?2)");
    once.bind(1, handId).bind(2, Id(facts.userId));
    if (!once.run()) return {};
    // changes() speaks of the last statement, so it has to be read before anything else runs on
    // the connection.
    if (db.changes() == 0) continue;  // this hand moved this user's tasks already
    bool fulfilled = false;
    // HandsPlayed merely fills the parameter here, because the facts decide which conditions move.
    if (!moveLocked(facts.userId, &facts, TaskCondition::HandsPlayed, now / kSecondsPerDay, &fulfilled))
      return {};
    if (fulfilled) fulfilledUsers.push_back(facts.userId);
  }
  // The users are reported after the commit, so nobody is told of a fulfilled task that was rolled
  // back.
  if (!tx.commit()) return {};
  return fulfilledUsers;
}

// The guard row and the progress commit together: if moving the tasks fails, the guard goes too
// and the share can be sent again the same day. True means the share was counted, not that a task
// became fulfilled.
bool CTaskStore::recordShare(std::uint32_t userId, std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  if (!ensureSchemaLocked()) return false;
  SqliteTransaction tx(db);
  if (!tx.begun()) return false;
  SqliteStatement once(db, "INSERT OR IGNORE INTO task_shares (user_id, day) VALUES (?1, ?2)");
  once.bind(1, Id(userId)).bind(2, now / kSecondsPerDay);
  if (!once.run()) return false;
  if (db.changes() == 0) return false;  // one share a day counts
  bool fulfilled = false;
  return moveLocked(userId, nullptr, TaskCondition::Shared, now / kSecondsPerDay, &fulfilled) &&
         tx.commit();
}

bool CTaskStore::recordPayment(std::uint32_t userId, const std::string& orderId, std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  if (!ensureSchemaLocked()) return false;
  SqliteTransaction tx(db);
  if (!tx.begun()) return false;
  // The key is the order id alone, so an order counts once whichever user it is reported for.
  SqliteStatement once(db, "INSERT OR IGNORE INTO task_payments (order_id, user_id) VALUES (?1, ?2)");
  once.bind(1, orderId).bind(2, Id(userId));
  if (!once.run()) return false;
  if (db.changes() == 0) return false;  // this order moved the tasks already
  bool fulfilled = false;
  if (!moveLocked(userId, nullptr, TaskCondition::Charged, now / kSecondsPerDay, &fulfilled) ||
      !tx.commit()) {
    return false;
  }
  engine::log("ddz-server: order %s of user %u moved the first-charge tasks%s", orderId.c_str(),
              userId, fulfilled ? " (fulfilled)" : "");
  return true;
}

// Lists every catalogue task of the group, also those without a row, which keep the record's
// defaults of running and no progress.
std::vector<TaskRecord> CTaskStore::tasks(std::uint32_t userId, std::uint8_t group) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  std::vector<TaskRecord> out;
  if (!ensureSchemaLocked()) return out;
  for (const TaskDefinition& t : catalog_.tasks) {
    if (t.group != group) continue;
    TaskRecord r;
    r.taskId = t.id;
    r.group = t.group;
    r.required = t.required;
    SqliteStatement read(db,
                         "SELECT progress, state FROM task_progress WHERE user_id = ?1 AND "
                         "task_id = ?2");
    read.bind(1, Id(userId)).bind(2, static_cast<std::int64_t>(t.id));
    if (read.stepRow()) {
      r.progress = static_cast<std::uint32_t>(read.columnInt(0));
      r.state = static_cast<std::uint8_t>(read.columnInt(1));
    }
    out.push_back(r);
  }
  return out;
}

std::vector<std::pair<std::uint32_t, std::uint8_t>> CTaskStore::fulfilled(std::uint32_t userId,
                                                                          std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  std::vector<std::pair<std::uint32_t, std::uint8_t>> out;
  if (!ensureSchemaLocked()) return out;
  // The literal 2 has to stay equal to task_state::kFulfilled, which is what the loop returns.
  // Daily tasks are matched on today's day, so a reward left from yesterday is not listed.
  SqliteStatement s(db,
                    "SELECT task_id FROM task_progress WHERE user_id = ?1 AND state = 2 "
                    "UNION ALL SELECT task_id FROM daily_tasks WHERE user_id = ?1 AND day = ?2 "
                    "AND state = 2");
  s.bind(1, Id(userId)).bind(2, now / kSecondsPerDay);
  while (s.stepRow()) {
    out.emplace_back(static_cast<std::uint32_t>(s.columnInt(0)), task_state::kFulfilled);
  }
  return out;
}

std::vector<DailyTaskRecord> CTaskStore::daily(std::uint32_t userId, std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  std::vector<DailyTaskRecord> out;
  if (!ensureSchemaLocked()) return out;
  // Reading the list may insert it, hence the transaction. If the commit fails the list is
  // cleared, as its rows were not kept.
  SqliteTransaction tx(db);
  if (!tx.begun() || !dailyLocked(userId, now / kSecondsPerDay, out) || !tx.commit()) out.clear();
  return out;
}

// The result starts as kRefreshFailed, so each plain early return reports that error.
ReplaceOutcome CTaskStore::replaceDaily(std::uint32_t userId, std::uint32_t taskId,
                                        std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  ReplaceOutcome result;
  if (!ensureSchemaLocked()) return result;
  const std::int64_t day = now / kSecondsPerDay;
  SqliteTransaction tx(db);
  std::vector<DailyTaskRecord> today;
  if (!tx.begun() || !dailyLocked(userId, day, today)) return result;
  auto held = [&today](std::uint32_t id) {
    return std::any_of(today.begin(), today.end(),
                       [id](const DailyTaskRecord& r) { return r.definition->id == id; });
  };
  auto it = std::find_if(today.begin(), today.end(), [taskId](const DailyTaskRecord& r) {
    return r.definition->id == taskId;
  });
  // A task no longer held (already replaced: a repeated request) or already taken stays.
  if (it == today.end() || it->state == task_state::kTaken) return result;
  const DailyTaskDefinition* next = nullptr;
  const size_t pool = catalog_.daily.size();
  size_t from = 0;
  while (from < pool && catalog_.daily[from].id != taskId) ++from;
  // Walks the pool from the entry after the old task and wraps round. With a pool of 5, the old
  // task at 3 and 3, 4 and 0 held, it tries 4 and 0 and settles on 1.
  for (size_t k = 1; k < pool && next == nullptr; ++k) {
    const DailyTaskDefinition& d = catalog_.daily[(from + k) % pool];
    if (!held(d.id)) next = &d;
  }
  // Every other task of the pool is held, as with a pool of three; nothing has been charged yet.
  if (next == nullptr) return result;
  SqliteStatement count(db,
                        "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = 'replace'");
  count.bind(1, Id(userId));
  const std::int64_t n = count.stepRow() ? count.columnInt(0) : 0;
  // The count covers the user's replacements of all days and gives each a fresh key: after two
  // earlier ones, the next on day 20000 is "20000:3".
  const std::string ref = std::to_string(day) + ":" + std::to_string(n + 1);
  // The price goes in as a negative credit, so 50 becomes -50, and the ledger refuses it if the
  // balance would fall below zero.
  if (!paidLocked(userId, "replace", ref, 0, -it->definition->price, now)) {
    result.error = task_error::kNotEnoughCredit;
    return result;
  }
  SqliteStatement swap(db,
                       "UPDATE daily_tasks SET task_id = ?1, progress = 0, state = 0 "
                       "WHERE user_id = ?2 AND day = ?3 AND task_id = ?4");
  swap.bind(1, static_cast<std::int64_t>(next->id)).bind(2, Id(userId)).bind(3, day).bind(4, static_cast<std::int64_t>(taskId));
  // Unless exactly one row was swapped, the transaction is dropped and the price comes back with
  // it.
  if (!swap.run() || db.changes() != 1 || !tx.commit()) return result;
  result.error = 0;
  result.task.definition = next;
  return result;
}

// Pays and marks the task taken in one transaction. Ids are looked up among the offered tasks
// first, then among the daily ones; an unknown id pays nothing.
AwardOutcome CTaskStore::claim(std::uint32_t userId, std::uint32_t taskId, std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  AwardOutcome result;
  if (!ensureSchemaLocked()) return result;
  const std::int64_t day = now / kSecondsPerDay;
  SqliteTransaction tx(db);
  if (!tx.begun()) return result;
  std::int64_t gold = 0, credit = 0;
  if (const TaskDefinition* t = catalog_.task(taskId)) {
    SqliteStatement read(db,
                         "SELECT state FROM task_progress WHERE user_id = ?1 AND task_id = ?2");
    read.bind(1, Id(userId)).bind(2, static_cast<std::int64_t>(taskId));
    if (!read.stepRow() || read.columnInt(0) != task_state::kFulfilled) return result;
    (t->awardType == kAwardChips ? gold : credit) = t->awardValue;
    // The key is the task id alone, so an offered task pays a user once for good. Below, a daily
    // task's key starts with the day, as in "20000:7", so the same task can pay again on another
    // day.
    if (!paidLocked(userId, "task", std::to_string(taskId), gold, credit, now)) return result;
    // The 3 written here and for daily tasks is the taken state, which has to match
    // task_state::kTaken.
    SqliteStatement taken(db,
                          "UPDATE task_progress SET state = 3 WHERE user_id = ?1 AND task_id = ?2");
    taken.bind(1, Id(userId)).bind(2, static_cast<std::int64_t>(taskId));
    if (!taken.run()) return result;
  } else if (const DailyTaskDefinition* d = catalog_.dailyTask(taskId)) {
    SqliteStatement read(db,
                         "SELECT state FROM daily_tasks WHERE user_id = ?1 AND day = ?2 AND "
                         "task_id = ?3");
    read.bind(1, Id(userId)).bind(2, day).bind(3, static_cast<std::int64_t>(taskId));
    if (!read.stepRow() || read.columnInt(0) != task_state::kFulfilled) return result;
    (d->rewardKind == 23 ? credit : gold) = d->rewardAmount;
    const std::string ref = std::to_string(day) + ":" + std::to_string(taskId);
    if (!paidLocked(userId, "daily", ref, gold, credit, now)) return result;
    SqliteStatement taken(db,
                          "UPDATE daily_tasks SET state = 3 WHERE user_id = ?1 AND day = ?2 AND "
                          "task_id = ?3");
    taken.bind(1, Id(userId)).bind(2, day).bind(3, static_cast<std::int64_t>(taskId));
    if (!taken.run()) return result;
  } else {
    return result;
  }
  if (!tx.commit()) return result;
  // Amounts are filled in after the commit, so a failed claim reports zero gold and credit.
  result.paid = true;
  result.gold = gold;
  result.credit = credit;
  return result;
}

std::int64_t CTaskStore::prop(std::uint32_t userId, int propId) {
  std::lock_guard<std::mutex> lock(store_.database().mutex());
  return ensureSchemaLocked() ? ledger_.propLocked(userId, propId) : 0;
}

bool CTaskStore::useProp(std::uint32_t userId, int propId) {
  std::lock_guard<std::mutex> lock(store_.database().mutex());
  // The count is checked first because addPropLocked stops at zero and would report success with
  // nothing left to use. The mutex covers both steps, so two calls cannot spend the same last
  // prop.
  if (!ensureSchemaLocked() || ledger_.propLocked(userId, propId) < 1) return false;
  return ledger_.addPropLocked(userId, propId, -1);
}

std::vector<std::pair<int, std::int64_t>> CTaskStore::props(std::uint32_t userId) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  std::vector<std::pair<int, std::int64_t>> out;
  if (!ensureSchemaLocked()) return out;
  // A used-up prop keeps its row with amount 0, so the query filters those out.
  SqliteStatement s(db,
                    "SELECT prop_id, amount FROM user_props WHERE user_id = ?1 AND amount > 0 "
                    "ORDER BY prop_id");
  s.bind(1, Id(userId));
  while (s.stepRow()) out.emplace_back(static_cast<int>(s.columnInt(0)), s.columnInt(1));
  return out;
}

// `draw` runs while the database mutex is held, so it must not call back into methods that take
// it: std::mutex is not recursive.
SpinResult CTaskStore::spin(std::uint32_t userId, std::int64_t now,
                            const std::function<int(int totalWeight)>& draw) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SpinResult result;
  if (!ensureSchemaLocked() || catalog_.prizes.empty()) return result;
  SqliteTransaction tx(db);
  if (!tx.begun()) return result;
  SqliteStatement person(db, "SELECT robot FROM accounts WHERE user_id = ?1");
  person.bind(1, Id(userId));
  if (!person.stepRow() || person.columnInt(0) != 0) {
    result.outcome = SpinOutcome::UnknownUser;
    return result;
  }
  const std::int64_t charge = ledger_.propLocked(userId, kWheelChargeProp);
  if (charge < kWheelChargeFull) {
    result.outcome = SpinOutcome::NotCharged;
    return result;
  }
  int total = 0;
  for (const WheelPrize& p : catalog_.prizes) total += std::max(0, p.weight);
  // Keeps a number outside the range usable: with a total of 40, 40 becomes 39 and -1 becomes 0. A
  // total of 0 gives 0.
  int pick = std::clamp(draw(total), 0, std::max(0, total - 1));
  // Stays the choice when no weight is positive, since the loop then matches nothing.
  const WheelPrize* prize = &catalog_.prizes.front();
  // Subtracts weights until the number falls inside one. For weights 10, 0 and 30, a pick of 12
  // leaves 2 after the first, passes the zero weight and lands on the third.
  for (const WheelPrize& p : catalog_.prizes) {
    if (pick < p.weight) {
      prize = &p;
      break;
    }
    pick -= std::max(0, p.weight);
  }
  const std::int64_t n = ledger_.countLocked(userId, "wheel");
  const std::int64_t gold = prize->propId == kPrizeChips ? prize->count : 0;
  const std::int64_t credit = prize->propId == kPrizeCredit ? prize->count : 0;
  // A prop prize also writes its ledger row, with zero amounts. That row moves the count on, so
  // the next spin gets a new key: after four spins this one is "5".
  if (!paidLocked(userId, "wheel", std::to_string(n + 1), gold, credit, now)) return result;
  if (gold == 0 && credit == 0 && !ledger_.addPropLocked(userId, prize->propId, prize->count)) return result;
  // Takes off the whole charge read above, which leaves zero, in the same transaction as the
  // prize.
  if (!ledger_.addPropLocked(userId, kWheelChargeProp, -charge) || !tx.commit()) return result;
  engine::log("tasks: user %u spun the wheel: %s", userId, prize->name.c_str());
  result.outcome = SpinOutcome::Granted;
  result.prize = *prize;
  return result;
}

}  // namespace ddzserver
