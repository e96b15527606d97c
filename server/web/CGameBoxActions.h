// The web side of the table's gold box: "getgamebonusstatus" answers how far the player
// is towards the next box of the game kind asked for ("Data" "played|per box", so the
// client's count of hands to go is the difference), "getgamebonus" opens an earned box
// and answers the three prizes ("Data"."BonusItems") with the won one ("Data"."Index")
// and the account after it ("Chips", "Credit"). A day whose boxes are all opened answers
// both with error 110 and no "Data"; a box whose hands are not played yet with 111.
//
// Threads: the web service's worker threads; the store locks itself, the draw is guarded.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "server/store/CGameBoxLedger.h"

namespace ddzserver {

class CGameBoxActions {
 public:
  CGameBoxActions(CServerStore& store, GameBoxRules rules)
      : boxes_(store, std::move(rules)), rng_(std::random_device{}()) {}

  // `kindText` is the request's "kindID" (the classic 203 or the wildcard 2001).
  std::string status(std::uint32_t userId, const std::string* kindText, std::int64_t now);
  std::string open(std::uint32_t userId, const std::string* kindText, std::int64_t now);

 private:
  CGameBoxLedger boxes_;
  std::mutex rngMutex_;
  std::mt19937 rng_;
};

}  // namespace ddzserver
