/*
 * Keeps the first report of each payment order and classifies later ones. record() lets the
 * primary key on order_id decide: either the insert adds a row, or the stored reporter tells a
 * repeat from another user's claim. Insert and lookup run under one hold of the database mutex,
 * which also guards tableReady_.
 */
#include "server/store/CPaymentBook.h"

#include <mutex>

#include "engine/core/Log.h"
#include "server/store/CSqliteDatabase.h"

namespace ddzserver {

bool CPaymentBook::IsOrderId(const std::string& text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    // Bytes above 127 are refused whether char is signed or not: they are either negative, so
    // below the space, or greater than '~'.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

bool CPaymentBook::ensureTableLocked() {
  if (tableReady_) return true;
  tableReady_ = store_.database().execFixed(
      "CREATE TABLE IF NOT EXISTS payment_reports ("
      " order_id TEXT PRIMARY KEY,"
      " user_id INTEGER NOT NULL REFERENCES accounts(user_id),"
      " service_order_id TEXT NOT NULL,"
      " reported_at INTEGER NOT NULL)");
  return tableReady_;
}

PaymentReport CPaymentBook::record(std::uint32_t userId, const std::string& orderId,
                                   const std::string& serviceOrderId, std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  if (!ensureTableLocked()) return PaymentReport::Failed;
  SqliteStatement insert(db,
                         "INSERT OR IGNORE INTO payment_reports (order_id, user_id, "
                         "service_order_id, reported_at) VALUES (?1, ?2, ?3, ?4)");
  insert.bind(1, orderId).bind(2, std::int64_t{userId}).bind(3, serviceOrderId).bind(4, now);
  if (!insert.run()) return PaymentReport::Failed;
  // OR IGNORE lets the statement succeed even when the order exists; only the change count tells a
  // new row from a skipped one.
  if (db.changes() == 1) {
    engine::log("ddz-server: user %u reported the payment of order %s", userId, orderId.c_str());
    return PaymentReport::Recorded;
  }
  const std::uint32_t reporter = reporterOfLocked(orderId);
  // 0 stands for no row found, so an ignored insert without a readable reporter is reported as a
  // failure, not as a repeat.
  if (reporter == 0) return PaymentReport::Failed;
  if (reporter != userId) {
    engine::log("ddz-server: user %u reported order %s of another user; refused", userId,
                orderId.c_str());
    return PaymentReport::OtherUser;
  }
  engine::log("ddz-server: user %u reported order %s again; nothing changes", userId,
              orderId.c_str());
  return PaymentReport::Repeated;
}

std::uint32_t CPaymentBook::reporterOf(const std::string& orderId) {
  std::lock_guard<std::mutex> lock(store_.database().mutex());
  // Calls the Locked variant because the mutex is already held; record() shares it for the same
  // reason.
  return ensureTableLocked() ? reporterOfLocked(orderId) : 0;
}

std::uint32_t CPaymentBook::reporterOfLocked(const std::string& orderId) {
  SqliteStatement select(store_.database(),
                         "SELECT user_id FROM payment_reports WHERE order_id = ?1");
  select.bind(1, orderId);
  return select.stepRow() ? static_cast<std::uint32_t>(select.columnInt(0)) : 0;
}

}  // namespace ddzserver
