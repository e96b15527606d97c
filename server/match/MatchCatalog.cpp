/*
 * Builds the match definitions from the clock options and formats their prizes as text. The
 * matches share one field size and one stage table, both derived from the same options, so the
 * field a match starts with equals what its first stage expects.
 */
#include "server/match/MatchCatalog.h"

#include <algorithm>

namespace ddzserver {

namespace {

// Halves the field stage by stage in whole tables down to a final table of three, which
// plays for the one winner.
std::vector<StageRule> StagesFor(int field, int hands) {
  std::vector<StageRule> stages;
  const uint16_t h = static_cast<uint16_t>(std::max(1, hands));
  int n = std::max(3, field / 3 * 3);
  int round = 1;
  while (n > 3) {
    // Halves, then rounds down to whole tables. A field of 20 becomes 18 above, then 18 / 2 = 9
    // stays 9, and 9 / 2 = 4 gives 3, so the stages run 18 to 9, 9 to 3 and 3 to 1. As n is at
    // least 6 here, next is smaller than n and the loop ends.
    const int next = std::max(3, (n / 2) / 3 * 3);
    stages.push_back({round == 1 ? "预赛" : "复赛" + std::to_string(round - 1),
                      static_cast<uint16_t>(n), static_cast<uint16_t>(next), h});
    n = next;
    ++round;
  }
  stages.push_back({"决赛", 3, 1, h});
  return stages;
}

RoomInfo MatchRoom(uint16_t serverId, uint16_t sortId, const char* name) {
  RoomInfo room{};
  room.serverId = serverId;
  room.sortId = sortId;
  room.kindId = kKindClassic;
  room.stationId = static_cast<uint16_t>(serverId);
  room.cellScore = 1;
  room.name = name;
  return room;
}

}  // namespace

std::vector<MatchDefinition> DefaultMatches(const MatchClock& clock) {
  if (!clock.enabled) return {};
  const int field = std::max(3, clock.fieldPlayers / 3 * 3);
  const auto stages = StagesFor(field, clock.handsPerStage);
  std::vector<MatchDefinition> matches;
  matches.push_back({1, 1, MatchRoom(301, 1001, "快速赛"), 100, 1, static_cast<uint16_t>(field),
                     "快速赛",
                     "报名满员即开赛&每阶段按积分晋级&冠军独得金币大奖", stages,
                     {{1, 2000}, {2, 800}, {3, 300}}});
  matches.push_back({2, 2, MatchRoom(302, 1002, "实物赛"), 0, 2, static_cast<uint16_t>(field),
                     "实物赛", "免费报名&满员开赛&前两名有奖", stages, {{1, 500}, {2, 200}}});
  matches.push_back({3, 3, MatchRoom(303, 1003, "定时赛"), 200, 3, static_cast<uint16_t>(field),
                     "定时赛", "定时开赛&开赛前可退赛退费&前三名有奖", stages,
                     {{1, 5000}, {2, 2000}, {3, 1000}}});
  return matches;
}

std::string RewardTableText(const MatchDefinition& match) {
  // The prizes {1, 500} and {2, 200} give "1,1,500;2,1,200"; without prizes the text is empty.
  std::string text;
  for (const MatchPrize& prize : match.prizes) {
    if (!text.empty()) text += ";";
    text += std::to_string(prize.rank) + ",1," + std::to_string(prize.gold);
  }
  return text;
}

}  // namespace ddzserver
