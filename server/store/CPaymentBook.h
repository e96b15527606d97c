// The payments the device host reports as finished ("smspayfinished"): one row per order,
// with the user who reported it, the payment service's own order id and when it came.
// This server sells nothing itself (it creates no orders and knows no prices), so a
// report only records the order; it pays nothing. A repeated report of the same order by
// the same user finds its row and changes nothing; another user's report of an order
// already recorded is refused.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <string>

#include "server/store/CServerStore.h"

namespace ddzserver {

enum class PaymentReport {
  Recorded,
  Repeated,   // this user reported this order before: nothing changes
  OtherUser,  // the order was reported by another user
  Failed,     // the database failed
};

class CPaymentBook {
 public:
  explicit CPaymentBook(CServerStore& store) : store_(store) {}

  // An order id the host can have handed on: 1 to 64 visible ASCII characters. The
  // service's own id may also be empty.
  static bool IsOrderId(const std::string& text);

  PaymentReport record(std::uint32_t userId, const std::string& orderId,
                       const std::string& serviceOrderId, std::int64_t now);
  // The user who reported `orderId`, 0 when nobody did.
  std::uint32_t reporterOf(const std::string& orderId);

 private:
  bool ensureTableLocked();
  std::uint32_t reporterOfLocked(const std::string& orderId);

  CServerStore& store_;
  bool tableReady_ = false;  // guarded by the database mutex
};

}  // namespace ddzserver
