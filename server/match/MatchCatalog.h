// The matches ddz-server runs: each has its own room (a room number of 1000 or more marks
// a match room in the lobby's lists), a type, an entry fee in chips, the field it needs,
// its stages and its prizes. Type 1 starts when enough entrants have signed up (robots
// fill the rest of the field after a wait), type 3 starts at a set time after the server's
// start and again at every interval, type 2 runs like type 1 with its own room and field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/match/StageRules.h"
#include "server/net/RoomCatalog.h"
#include "server/net/ServicesOptions.h"

namespace ddzserver {

struct MatchPrize {
  uint16_t rank;
  int64_t gold;
};

struct MatchDefinition {
  uint32_t id;
  uint16_t type;  // 1, 2, 3
  RoomInfo room;  // its own room (sortId >= 1000)
  int32_t feeGold;
  uint16_t iconId;
  uint16_t fieldPlayers;  // the field the match starts with (a multiple of 3)
  std::string name;
  std::string description;  // lines separated by "&"
  std::vector<StageRule> stages;
  std::vector<MatchPrize> prizes;
};

std::vector<MatchDefinition> DefaultMatches(const MatchClock& clock);

// "rank,kind,value;..." with kind 1 (chips), as the match record carries the prizes.
std::string RewardTableText(const MatchDefinition& match);

}  // namespace ddzserver
