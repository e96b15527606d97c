// The table's gold box: a player earns one box for every `handsPerBox` hands of one game
// kind settled today, up to `boxesPerDay` boxes of that kind a day. Opening a box draws
// one of the three prizes by weight and pays it as one `wealth_ledger` row (kind
// "gold_box", ref "<kind>:<day>:<box>") in the same transaction as the account change,
// so each box of the day is paid once however often it is claimed. The boxes opened
// today are counted from those rows.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "server/store/CServerStore.h"

namespace ddzserver {

struct GameBoxPrize {
  std::string name;   // shown under the prize, UTF-8
  std::string image;  // the client's picture of the prize
  std::int64_t gold = 0;
  std::int64_t credit = 0;
  int weight = 1;     // chance relative to the others' weights
};

struct GameBoxRules {
  int handsPerBox = 2;
  int boxesPerDay = 3;
  std::array<GameBoxPrize, 3> prizes = {{
      {"300金币", "game/goldbox/prize_gold_s.png", 300, 0, 60},
      {"1000金币", "game/goldbox/prize_gold_l.png", 1000, 0, 25},
      {"20积分", "game/goldbox/prize_credit.png", 0, 20, 15},
  }};
};

struct GameBoxStatus {
  bool boxLeft = false;  // another box can still be earned today
  int handsPlayed = 0;   // hands of the kind played towards the next box
  int handsPerBox = 0;
};

enum class GameBoxOutcome { Opened, NoneLeft, NotEarned, UnknownUser, Failed };

struct GameBoxClaim {
  GameBoxOutcome outcome = GameBoxOutcome::Failed;
  int prize = -1;        // index into the rules' prizes (Opened only)
  int boxesLeft = 0;     // boxes still to earn today after this one
  AccountRecord account; // gold and credit after the claim (Opened only)
};

class CGameBoxLedger {
 public:
  static constexpr const char* kLedgerKind = "gold_box";

  explicit CGameBoxLedger(CServerStore& store, GameBoxRules rules = {})
      : store_(store), rules_(std::move(rules)) {}

  // `now` is seconds since 1970; days are counted in UTC.
  GameBoxStatus status(std::uint32_t userId, std::uint16_t kindId, std::int64_t now);
  // `roll` is any random number; it picks the prize by weight (PickPrize).
  GameBoxClaim claim(std::uint32_t userId, std::uint16_t kindId, std::int64_t now,
                     std::uint32_t roll);

  // The prize that `roll` lands on when each prize covers its weight's share of the
  // sum of the weights; prizes of weight 0 or less are never drawn.
  static int PickPrize(const std::array<GameBoxPrize, 3>& prizes, std::uint32_t roll);

  const GameBoxRules& rules() const { return rules_; }

 private:
  int handsTodayLocked(std::uint32_t userId, std::uint16_t kindId, std::int64_t day);
  int boxesTodayLocked(std::uint32_t userId, std::uint16_t kindId, std::int64_t day);

  CServerStore& store_;
  GameBoxRules rules_;
};

}  // namespace ddzserver
