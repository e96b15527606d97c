// The relief: gold given to a player who has run out of it (gold below a threshold), a
// limited number of times a day. Each payment is one row of the wealth ledger, kind
// "relief", ref "<day>#<n>" (the n-th relief of that day), written with the account change;
// a repeated claim finds the player no longer poor, or the day's rows used up, and pays
// nothing more.
//
// The task list shows it as task 9000 of the ordinary group: state 3 while a claim would
// be paid, 0 otherwise; beside it task 5099, the first-purchase offer, which this server
// never marks (it sells nothing).
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <vector>

#include "server/store/CServerStore.h"
#include "server/store/CTaskStore.h"

namespace ddzserver {

struct ReliefOptions {
  std::int64_t threshold = 1000;  // gold below this may claim (the client's own check)
  int perDay = 3;                 // reliefs a player may take each day (UTC)
  std::int64_t gold = 3000;       // gold one relief pays
};

enum class ReliefOutcome { Paid, NotPoor, UsedUp, Failed };

struct ReliefClaim {
  ReliefOutcome outcome = ReliefOutcome::Failed;
  std::int64_t paid = 0;  // gold paid
  std::int64_t gold = 0;  // the account's gold afterwards (when paid)
};

class CReliefLedger {
 public:
  static constexpr std::uint32_t kReliefTaskId = 9000;
  static constexpr std::uint32_t kFirstPurchaseTaskId = 5099;
  static constexpr std::uint8_t kTaskGroup = 4;  // listed with the ordinary tasks

  CReliefLedger(CServerStore& store, ReliefOptions options)
      : store_(store), options_(options), ledger_(store) {}

  const ReliefOptions& options() const { return options_; }
  // The offer task and the relief task as the ordinary task list shows them.
  std::vector<TaskRecord> tasks(std::uint32_t userId, std::int64_t now);
  // Pays one relief when the player is poor and has one left today.
  ReliefClaim claim(std::uint32_t userId, std::int64_t now);

 private:
  // Today's reliefs already paid; the caller holds the database mutex.
  std::int64_t takenTodayLocked(std::uint32_t userId, std::int64_t day);
  // The account's gold, or -1 when there is no such (non-robot) account.
  std::int64_t goldLocked(std::uint32_t userId);

  CServerStore& store_;
  ReliefOptions options_;
  CWealthLedger ledger_;
};

}  // namespace ddzserver
