// The rooms ddz-server offers: classic rooms (kind 203) with rising cell scores and
// wildcard rooms (kind 2001), all reached through the login service's gateway, so every
// room lists the login service's own address and port. Each room has a name for the
// lobby's room description and its entry limits in chips (0 = none), which the lobby
// checks before it asks for the room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddzserver {

constexpr uint16_t kKindClassic = 203;
constexpr uint16_t kKindWildcard = 2001;
// The landlord game's type; the lobby makes type 2 current when it is listed.
constexpr uint16_t kGameTypeId = 2;

struct RoomInfo {
  uint16_t serverId;
  uint16_t sortId;  // the room number; below 1000 an ordinary room
  uint16_t kindId;
  uint16_t stationId;
  int32_t cellScore;
  int32_t minGold = 0;  // chips needed to enter; 0 = none
  int32_t maxGold = 0;  // most chips a player may bring; 0 = none
  std::string name;     // shown on the lobby's room button
};

// The default rooms: three classic ones (cells 1, 5, 20) and two wildcard ones (1, 10).
std::vector<RoomInfo> DefaultRooms();
// The default rooms of the kinds named: "both", "classic" or "wildcard"; false for any
// other name.
bool RoomsOfKinds(const std::string& kinds, std::vector<RoomInfo>& out);

// The lobby's broadcast line shows this after every logon.
const char* WelcomeAnnouncement();

}  // namespace ddzserver
