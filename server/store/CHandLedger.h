// Settles hands into the store: every chair's gold change, wins, losses and escapes
// and the record of the hand are written in one transaction, or nothing is.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <string>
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

// A person's place in the score ranking: the sum of the scores of all the hands settled
// for them.
struct ScoreStanding {
  std::uint32_t userId = 0;
  std::string nickname;
  std::uint16_t faceId = 0;
  std::int64_t credit = 0;
  std::int64_t score = 0;
};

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
  // The people (no robots) with settled hands, highest total score first; equal totals in
  // the order of the accounts' creation, so the order only changes when a score does.
  std::vector<ScoreStanding> topScores(int limit);

 private:
  CServerStore& store_;
};

}  // namespace ddzserver
