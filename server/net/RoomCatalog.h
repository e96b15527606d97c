// The rooms ddz-server offers: classic rooms (kind 203) with rising cell scores and
// wildcard rooms (kind 2001), all reached through the login service's gateway, so every
// room lists the login service's own address and port.
#pragma once

#include <cstdint>
#include <vector>

namespace ddzserver {

constexpr uint16_t kKindClassic = 203;
constexpr uint16_t kKindWildcard = 2001;
constexpr uint16_t kGameTypeId = 1;

struct RoomInfo {
  uint16_t serverId;
  uint16_t sortId;  // the room number; below 1000 an ordinary room
  uint16_t kindId;
  uint16_t stationId;
  int32_t cellScore;
};

// The default rooms: three classic ones (cells 1, 5, 20) and two wildcard ones (1, 10).
std::vector<RoomInfo> DefaultRooms();

}  // namespace ddzserver
