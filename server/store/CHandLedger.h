// Settles hands into the store: every chair's gold change, wins, losses and escapes
// and the record of the hand are written in one transaction, or nothing is.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <vector>

#include "server/store/CServerStore.h"

namespace ddzserver {

enum class SettleOutcome {
  Ok,
  Unbalanced,    // the changes do not sum to zero
  BadChairs,     // no chairs, more than three, or a chair or user twice
  UnknownUser,   // a user id without an account
  NotEnoughGold, // a loss larger than the player's gold (the caller caps losses)
  Failed,        // the database failed (logged)
};

const char* toString(SettleOutcome outcome);

class CHandLedger {
 public:
  explicit CHandLedger(CServerStore& store) : store_(store) {}

  // On Ok `newGold` (when given) holds each chair's gold after the hand, in chair order
  // of `hand.chairs`, and `handId` the record's id.
  SettleOutcome settle(const HandSettlement& hand, std::vector<std::int64_t>* newGold = nullptr,
                       std::int64_t* handId = nullptr);

  // The user's latest hands, newest first, at most `limit`.
  std::vector<HandRecord> recentHands(std::uint32_t userId, int limit);
  // Hands the user played at or after `since` (seconds since 1970).
  int handsSince(std::uint32_t userId, std::int64_t since);

 private:
  CServerStore& store_;
};

}  // namespace ddzserver
