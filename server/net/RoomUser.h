// A user of one room as the room keeps it: the account, the live connection (none for a
// robot or for a person whose connection dropped during a hand), the seat and the status.
#pragma once

#include <cstdint>
#include <memory>

#include "server/net/CServerSession.h"
#include "server/store/StoreTypes.h"

namespace ddzserver {

// User status values of the room protocol.
enum RoomUserStatus : uint8_t {
  kStatusFree = 1,
  kStatusSeated = 2,
  kStatusReady = 3,
  kStatusPlaying = 5,
  kStatusOffline = 6,
};

constexpr uint16_t kNoSeat = 0xFFFF;

struct RoomUser {
  AccountRecord account;
  std::shared_ptr<CServerSession> session;
  uint16_t table = kNoSeat;
  uint16_t chair = kNoSeat;
  uint8_t status = kStatusFree;

  bool Robot() const { return account.robot; }
  bool Connected() const { return session != nullptr && session->IsOpen(); }
  bool Seated() const { return table != kNoSeat; }
};

}  // namespace ddzserver
