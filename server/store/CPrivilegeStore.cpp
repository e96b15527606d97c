/*
 * Sells timed privileges for account credit and reports which ones still run. A purchase is looked
 * up in the price list, compared with the buyer's last ledger row for that item, then paid and
 * granted in one transaction. The expiry lives in user_privileges, while the wealth_ledger row
 * also serves as the memory that recognises a repeated request. The Locked helpers expect the
 * caller to hold the database mutex; redeem and running take it once and keep it until they
 * return.
 */
#include "server/store/CPrivilegeStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "server/store/CWealthLedger.h"

namespace ddzserver {
namespace {

constexpr const char* kLedgerKind = "privilege";

const char kPrivilegeSchema[] = R"SQL(
CREATE TABLE IF NOT EXISTS user_privileges (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  prop_id INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, prop_id)
);
)SQL";

std::int64_t Id(std::uint32_t userId) { return static_cast<std::int64_t>(userId); }

}  // namespace

// The list is a function-local static, so the reference stays valid after the call;
// CPrivilegeStore keeps a reference to its list, not a copy.
const std::vector<PrivilegeOffer>& DefaultPrivilegeOffers() {
  static const std::vector<PrivilegeOffer> offers = {
      {7013, 24, 86400, 10, "记牌器1天"},
      {7014, 24, 259200, 25, "记牌器3天"},
      {7015, 24, 604800, 50, "记牌器7天"},
  };
  return offers;
}

const PrivilegeOffer* CPrivilegeStore::offer(int itemId) const {
  for (const PrivilegeOffer& o : offers_) {
    if (o.id == itemId) return &o;
  }
  return nullptr;
}

// Only success is remembered, so a failed creation is tried again on the next call. The flag has
// no lock of its own and relies on the database mutex.
bool CPrivilegeStore::ensureSchemaLocked() {
  if (schemaReady_) return true;
  schemaReady_ = store_.database().execFixed(kPrivilegeSchema);
  return schemaReady_;
}

// An expired row stays in the table, so the difference can be negative and is raised to 0; a
// missing row also gives 0.
std::int64_t CPrivilegeStore::remainingLocked(std::uint32_t userId, int propId, std::int64_t now) {
  SqliteStatement s(store_.database(),
                    "SELECT expires_at FROM user_privileges WHERE user_id = ?1 AND prop_id = ?2");
  s.bind(1, Id(userId)).bind(2, propId);
  return s.stepRow() ? std::max<std::int64_t>(0, s.columnInt(0) - now) : 0;
}

std::int64_t CPrivilegeStore::creditLocked(std::uint32_t userId) {
  SqliteStatement s(store_.database(), "SELECT credit FROM accounts WHERE user_id = ?1");
  s.bind(1, Id(userId));
  return s.stepRow() ? s.columnInt(0) : 0;
}

RedeemResult CPrivilegeStore::redeem(std::uint32_t userId, int itemId, std::int64_t now) {
  RedeemResult result;
  const PrivilegeOffer* item = offer(itemId);
  if (item == nullptr) {
    result.outcome = RedeemOutcome::UnknownItem;
    return result;
  }
  result.propId = item->propId;
  CSqliteDatabase& db = store_.database();
  // Held from the repeat check to the final reads, so two requests arriving together cannot both
  // find no recent purchase and both pay.
  std::lock_guard<std::mutex> lock(db.mutex());
  if (!ensureSchemaLocked()) return result;
  // The colon ends the item id, so item 701 does not match the rows of item 7013. A full ref looks
  // like "7013:1700000000".
  const std::string refPrefix = std::to_string(itemId) + ":";
  {
    SqliteStatement last(db,
                         "SELECT at FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2 "
                         "AND substr(ref, 1, length(?3)) = ?3 ORDER BY at DESC LIMIT 1");
    last.bind(1, Id(userId)).bind(2, std::string(kLedgerKind)).bind(3, refPrefix);
    // A gap of 9 seconds is a repeat, one of 10 is a new purchase. A last row dated after `now`
    // (the clock was set back) does not count as a repeat.
    if (last.stepRow() && now >= last.columnInt(0) && now - last.columnInt(0) < kRepeatSeconds) {
      result.outcome = RedeemOutcome::Repeated;
      result.credit = creditLocked(userId);
      result.remaining = remainingLocked(userId, item->propId, now);
      return result;
    }
  }
  SqliteTransaction tx(db);
  if (!tx.begun()) return result;
  // The row and the price commit together with the grant, or not at all.
  switch (CWealthLedger(store_).payLocked(userId, kLedgerKind, refPrefix + std::to_string(now), 0,
                                          -item->price, now)) {
    case PayOutcome::Paid:
      break;
    case PayOutcome::Refused:
      result.outcome = RedeemOutcome::NotEnoughCredit;
      result.credit = creditLocked(userId);
      return result;
    // Both keep the default outcome Failed; leaving without a commit grants nothing.
    case PayOutcome::AlreadyPaid:
    case PayOutcome::Failed:
      return result;
  }
  // A privilege that still runs is extended from its expiry, an ended one starts now.
  SqliteStatement grant(db,
                        "INSERT INTO user_privileges (user_id, prop_id, expires_at) "
                        "VALUES (?1, ?2, ?3 + ?4) ON CONFLICT(user_id, prop_id) DO UPDATE SET "
                        "expires_at = MAX(expires_at, ?3) + ?4");
  // With now 1000 and 86400 seconds, a row expiring at 5000 moves to 91400, one that expired at
  // 400 moves to 87400, and a first purchase gets 87400.
  grant.bind(1, Id(userId)).bind(2, item->propId).bind(3, now).bind(4, item->seconds);
  if (!grant.run() || !tx.commit()) return result;
  result.outcome = RedeemOutcome::Bought;
  result.credit = creditLocked(userId);
  result.remaining = remainingLocked(userId, item->propId, now);
  engine::log("privileges: user %u bought item %d for %lld credit; prop %d runs %lld s more",
              userId, itemId, static_cast<long long>(item->price), item->propId,
              static_cast<long long>(result.remaining));
  return result;
}

std::vector<std::pair<int, std::int64_t>> CPrivilegeStore::running(std::uint32_t userId,
                                                                    std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  std::vector<std::pair<int, std::int64_t>> out;
  if (!ensureSchemaLocked()) return out;
  SqliteStatement s(db,
                    "SELECT prop_id, expires_at - ?2 FROM user_privileges WHERE user_id = ?1 "
                    "AND expires_at > ?2 ORDER BY prop_id");
  // The comparison is strict, so a privilege ending exactly at `now` is left out and the seconds
  // returned are at least 1.
  s.bind(1, Id(userId)).bind(2, now);
  while (s.stepRow()) out.emplace_back(static_cast<int>(s.columnInt(0)), s.columnInt(1));
  return out;
}

}  // namespace ddzserver
