/*
 * Ranks a field, splits it at the end of a stage and checks a stage table before a match uses it.
 * Ranks are positions in the sorted field, so RankOf needs a field that has been through
 * RankStandings.
 */
#include "server/match/StageRules.h"

#include <algorithm>

namespace ddzserver {

void RankStandings(std::vector<Standing>& field) {
  std::stable_sort(field.begin(), field.end(), [](const Standing& a, const Standing& b) {
    if (a.points != b.points) return a.points > b.points;
    return a.seed < b.seed;
  });
}

uint16_t RankOf(const std::vector<Standing>& ranked, uint32_t userId) {
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (ranked[i].userId == userId) return static_cast<uint16_t>(i + 1);
  }
  return 0;
}

StageOutcome CloseStage(std::vector<Standing> field, const StageRule& rule) {
  RankStandings(field);
  // A field smaller than the promotion count goes on whole: with 2 players and 3 places, keep is 2
  // and out is empty.
  const size_t keep = std::min<size_t>(rule.promoted, field.size());
  StageOutcome outcome;
  outcome.promoted.assign(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(keep));
  outcome.out.assign(field.begin() + static_cast<std::ptrdiff_t>(keep), field.end());
  return outcome;
}

bool StagesAreSound(const std::vector<StageRule>& stages) {
  if (stages.empty() || stages.back().promoted != 1) return false;
  for (size_t i = 0; i < stages.size(); ++i) {
    const StageRule& s = stages[i];
    if (s.hands == 0 || s.startPlayers == 0 || s.startPlayers % 3 != 0) return false;
    if (s.promoted == 0 || s.promoted > s.startPlayers) return false;
    // The table 18 to 9, 9 to 3, 3 to 1 passes. Promoting 10 of 18 fails, since 10 players do not
    // fill whole tables.
    if (i + 1 < stages.size()) {
      if (s.promoted % 3 != 0 || s.promoted >= s.startPlayers) return false;
      if (stages[i + 1].startPlayers != s.promoted) return false;
    }
  }
  return true;
}

}  // namespace ddzserver
