// The random task of the hand at one table: drawn at the deal and announced to the people
// at the table (17/110), again to one who returns to the running hand, judged for each
// person (robots have none) from the plays the table accepted, and paid once in credit
// with its notice (17/111). The payment is a wealth-ledger row keyed by the hand and the
// user, so a hand booked twice, or a notice asked for again, pays nothing more.
//
// Threads: the io_context thread only (the owning table's).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "server/net/RandomTaskRules.h"
#include "server/store/StoreTypes.h"

namespace ddzserver {

class CRoomService;

class TableRandomTask {
 public:
  static constexpr const char* kLedgerKind = "random_task";

  TableRandomTask(CRoomService& room, uint16_t tableId);

  // A hand was dealt to `chairs` (user ids by chair). `fixed`, when set, is the task the
  // test hook chose for this deal; otherwise one is drawn (or none, by the room's chance).
  void OnDeal(const uint32_t chairs[3], bool wildcard, const RandomTask* fixed);
  void OnPlay(uint16_t chair, uint8_t type, const uint8_t* cards, uint8_t count);
  // The person at a chair came back to the running hand: the task is told again.
  void OnRestore(uint32_t userId);
  // The hand was booked as `handId`: each person who met the task is paid and told.
  void OnHandBooked(int64_t handId, const HandSettlement& hand);

  const RandomTask& Current() const { return task_; }

 private:
  void Announce(uint32_t userId) const;

  CRoomService& room_;
  uint16_t tableId_;
  std::mt19937 random_;
  bool wildcard_ = false;
  RandomTask task_;
  std::vector<TaskPlay> plays_[3];
};

}  // namespace ddzserver
