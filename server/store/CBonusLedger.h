// The daily login bonus the web service hands out (a few per day). A claim adds its chips
// to the gold in the same transaction that counts it. (The table's gold box has its own
// ledger, CGameBoxLedger.)
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>

#include "server/store/CServerStore.h"

namespace ddzserver {

enum class BonusKind { Login };

struct BonusRules {
  int loginPerDay = 1;
  std::int64_t loginChips = 1000;
};

struct BonusStatus {
  int taken = 0;  // claims made today
  int limit = 0;  // claims allowed per day
};

enum class BonusOutcome { Granted, NoneLeft, UnknownUser, Failed };

struct BonusClaim {
  BonusOutcome outcome = BonusOutcome::Failed;
  std::int64_t chips = 0;   // chips granted
  int index = 0;            // which claim of the day this was (0 = first)
  int remaining = 0;        // claims left today
  AccountRecord account;    // the account after the claim (Granted only)
};

class CBonusLedger {
 public:
  explicit CBonusLedger(CServerStore& store, BonusRules rules = {})
      : store_(store), rules_(rules) {}

  // `now` is seconds since 1970; days are counted in UTC.
  BonusStatus status(std::uint32_t userId, BonusKind kind, std::int64_t now);
  BonusClaim claim(std::uint32_t userId, BonusKind kind, std::int64_t now);
  const BonusRules& rules() const { return rules_; }

 private:
  int takenLocked(std::uint32_t userId, BonusKind kind, std::int64_t day);

  CServerStore& store_;
  BonusRules rules_;
};

}  // namespace ddzserver
