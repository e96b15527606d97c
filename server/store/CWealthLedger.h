// Every award, price, fee, refund and prize that is not a hand's own settlement: one row
// of `wealth_ledger` per (user, kind, ref), written in the same transaction as the change
// of the account it records. A repeated or doubled request finds its row and pays nothing
// more, and the rows together with the hands explain every account's gold and credit.
// The props a user holds (horns, the wheel's counter, prizes) live beside it. Both
// tables belong to the store's own schema, so they exist before any transaction opens.
//
// Threads: the *Locked calls expect the caller to hold the store database's mutex (and,
// for a payment, to have a transaction open that it commits or rolls back); `pay` takes
// the mutex and its own transaction.
#pragma once

#include <cstdint>
#include <string>

#include "server/store/CServerStore.h"

namespace ddzserver {

enum class PayOutcome {
  Paid,
  AlreadyPaid,  // the (user, kind, ref) row exists: nothing is paid again
  Refused,      // the account would fall below zero
  Failed,       // the database failed, or there is no such account
};

class CWealthLedger {
 public:
  explicit CWealthLedger(CServerStore& store) : store_(store) {}

  // Adds `gold` and `credit` (either may be negative: a price) to the account and records
  // the row. On anything but Paid the caller's transaction must not commit a half change:
  // the row is written before the account, so roll back on Refused or Failed.
  PayOutcome payLocked(std::uint32_t userId, const std::string& kind, const std::string& ref,
                       std::int64_t gold, std::int64_t credit, std::int64_t now);
  bool hasRowLocked(std::uint32_t userId, const std::string& kind, const std::string& ref);
  // Rows of one kind the user has, for refs that count ("the n-th spin").
  std::int64_t countLocked(std::uint32_t userId, const std::string& kind);

  std::int64_t propLocked(std::uint32_t userId, int propId);
  // Adds `delta` to a prop, never below zero.
  bool addPropLocked(std::uint32_t userId, int propId, std::int64_t delta);

  // One payment in its own transaction.
  PayOutcome pay(std::uint32_t userId, const std::string& kind, const std::string& ref,
                 std::int64_t gold, std::int64_t credit, std::int64_t now);

 private:
  CServerStore& store_;
};

}  // namespace ddzserver
