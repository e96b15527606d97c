/*
 * Changes an account's gold and credit together with a ledger row that names the reason, and keeps
 * the amounts of a user's props. The key of user, kind and ref makes a payment happen once. The
 * Locked methods expect the database mutex to be held and join the caller's transaction, while pay
 * takes the mutex and runs a transaction of its own.
 */
#include "server/store/CWealthLedger.h"

#include <mutex>

namespace ddzserver {
namespace {

std::int64_t Id(std::uint32_t userId) { return static_cast<std::int64_t>(userId); }

}  // namespace

bool CWealthLedger::hasRowLocked(std::uint32_t userId, const std::string& kind,
                                 const std::string& ref) {
  SqliteStatement seen(store_.database(),
                       "SELECT 1 FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2 AND ref = ?3");
  seen.bind(1, Id(userId)).bind(2, kind).bind(3, ref);
  return seen.stepRow();
}

std::int64_t CWealthLedger::countLocked(std::uint32_t userId, const std::string& kind) {
  SqliteStatement s(store_.database(),
                    "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2");
  s.bind(1, Id(userId)).bind(2, kind);
  return s.stepRow() ? s.columnInt(0) : 0;
}

// Writes the ledger row before touching the balance, so on Refused or Failed that row may already
// be there. The caller must roll back on anything but Paid, or a later try would find the row and
// answer AlreadyPaid.
PayOutcome CWealthLedger::payLocked(std::uint32_t userId, const std::string& kind,
                                    const std::string& ref, std::int64_t gold,
                                    std::int64_t credit, std::int64_t now) {
  if (hasRowLocked(userId, kind, ref)) return PayOutcome::AlreadyPaid;
  CSqliteDatabase& db = store_.database();
  SqliteStatement row(db,
                      "INSERT INTO wealth_ledger (user_id, kind, ref, gold, credit, at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  row.bind(1, Id(userId)).bind(2, kind).bind(3, ref).bind(4, gold).bind(5, credit).bind(6, now);
  if (!row.run()) return PayOutcome::Failed;
  // The balance checks sit in the UPDATE itself: 100 gold with a change of -150 matches no row, so
  // neither balance moves.
  SqliteStatement pay(db,
                      "UPDATE accounts SET gold = gold + ?1, credit = credit + ?2 "
                      "WHERE user_id = ?3 AND gold + ?1 >= 0 AND credit + ?2 >= 0");
  pay.bind(1, gold).bind(2, credit).bind(3, Id(userId));
  if (!pay.run()) return PayOutcome::Failed;
  // No changed row means a balance too low or an unknown user; both come back as Refused.
  return db.changes() == 1 ? PayOutcome::Paid : PayOutcome::Refused;
}

// Must not be called with the mutex already held; such callers use payLocked.
PayOutcome CWealthLedger::pay(std::uint32_t userId, const std::string& kind,
                              const std::string& ref, std::int64_t gold, std::int64_t credit,
                              std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SqliteTransaction tx(db);
  if (!tx.begun()) return PayOutcome::Failed;
  const PayOutcome outcome = payLocked(userId, kind, ref, gold, credit, now);
  if (outcome != PayOutcome::Paid) return outcome;  // the transaction rolls back
  return tx.commit() ? PayOutcome::Paid : PayOutcome::Failed;
}

std::int64_t CWealthLedger::propLocked(std::uint32_t userId, int propId) {
  SqliteStatement s(store_.database(),
                    "SELECT amount FROM user_props WHERE user_id = ?1 AND prop_id = ?2");
  s.bind(1, Id(userId)).bind(2, propId);
  return s.stepRow() ? s.columnInt(0) : 0;
}

// Amounts never go below zero: 3 with a change of -5 becomes 0, and a first row with a negative
// change starts at 0. The result tells that the statement ran, not that the full change was
// applied.
bool CWealthLedger::addPropLocked(std::uint32_t userId, int propId, std::int64_t delta) {
  SqliteStatement s(store_.database(),
                    "INSERT INTO user_props (user_id, prop_id, amount) VALUES (?1, ?2, MAX(0, ?3)) "
                    "ON CONFLICT(user_id, prop_id) DO UPDATE SET amount = MAX(0, amount + ?3)");
  s.bind(1, Id(userId)).bind(2, propId).bind(3, delta);
  return s.run();
}

}  // namespace ddzserver
