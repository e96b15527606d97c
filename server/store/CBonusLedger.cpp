/*
 * Counts the daily bonuses an account has taken and pays the next one in chips. status and claim
 * lock the database's mutex and read the count through takenLocked, which takes no lock itself and
 * relies on its caller holding it. A claim changes the counter and the gold in one transaction, so
 * neither is stored without the other.
 */
#include "server/store/CBonusLedger.h"

namespace ddzserver {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::string kindName(BonusKind) { return "login"; }

}  // namespace

// A row of an earlier day does not match and counts as 0, so nothing has to reset the counters at
// the change of day.
int CBonusLedger::takenLocked(std::uint32_t userId, BonusKind kind, std::int64_t day) {
  SqliteStatement s(store_.database(),
                    "SELECT taken FROM daily_bonus WHERE user_id = ?1 AND kind = ?2 AND day = ?3");
  s.bind(1, static_cast<std::int64_t>(userId)).bind(2, kindName(kind)).bind(3, day);
  return s.stepRow() ? static_cast<int>(s.columnInt(0)) : 0;
}

BonusStatus CBonusLedger::status(std::uint32_t userId, BonusKind kind, std::int64_t now) {
  std::lock_guard<std::mutex> lock(store_.database().mutex());
  BonusStatus st;
  st.taken = takenLocked(userId, kind, now / kSecondsPerDay);
  st.limit = rules_.loginPerDay;
  return st;
}

BonusClaim CBonusLedger::claim(std::uint32_t userId, BonusKind kind, std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  BonusClaim result;
  const std::int64_t day = now / kSecondsPerDay;
  const int limit = rules_.loginPerDay;
  const std::int64_t chips = rules_.loginChips;

  // Declared after the lock, so the transaction ends before the mutex is released, on the early
  // returns too.
  SqliteTransaction tx(db);
  if (!tx.begun()) return result;
  SqliteStatement exists(db, "SELECT robot FROM accounts WHERE user_id = ?1");
  exists.bind(1, static_cast<std::int64_t>(userId));
  // A robot's account is answered like a missing one.
  if (!exists.stepRow() || exists.columnInt(0) != 0) {
    result.outcome = BonusOutcome::UnknownUser;
    return result;
  }
  int taken = takenLocked(userId, kind, day);
  if (taken >= limit) {
    result.outcome = BonusOutcome::NoneLeft;
    return result;
  }
  // There is one row per user and kind: the first claim of a new day overwrites the old day and
  // sets taken back to 1.
  SqliteStatement count(db,
                        "INSERT INTO daily_bonus (user_id, kind, day, taken) VALUES (?1, ?2, ?3, ?4) "
                        "ON CONFLICT(user_id, kind) DO UPDATE SET day = excluded.day, "
                        "taken = excluded.taken");
  count.bind(1, static_cast<std::int64_t>(userId))
      .bind(2, kindName(kind))
      .bind(3, day)
      .bind(4, static_cast<std::int64_t>(taken + 1));
  SqliteStatement pay(db, "UPDATE accounts SET gold = gold + ?1 WHERE user_id = ?2");
  pay.bind(1, chips).bind(2, static_cast<std::int64_t>(userId));
  // The change count is read right after the payment and must be 1, the account's own row.
  if (!count.run() || !pay.run() || db.changes() != 1) return result;
  SqliteStatement read(db, "SELECT gold, credit FROM accounts WHERE user_id = ?1");
  read.bind(1, static_cast<std::int64_t>(userId));
  if (!read.stepRow()) return result;
  result.account.userId = userId;
  result.account.gold = read.columnInt(0);
  result.account.credit = read.columnInt(1);
  if (!tx.commit()) return result;
  result.outcome = BonusOutcome::Granted;
  result.chips = chips;
  // The index counts from 0: with a limit of 3 and 1 taken before, index is 1 and remaining is 1.
  result.index = taken;
  result.remaining = limit - taken - 1;
  return result;
}

}  // namespace ddzserver
