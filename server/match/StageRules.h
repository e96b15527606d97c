// The rules between the hands of a match, kept pure: how the field is ranked, who is
// promoted from a stage and which final rank the others take. A stage is a number of
// hands every remaining player plays; at its end the best `promoted` go on and the rest
// are out, ranked below everyone still in. The last stage promotes one: the winner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddzserver {

struct StageRule {
  std::string name;
  uint16_t startPlayers;  // players at the start of the stage
  uint16_t promoted;      // players who go on (1 for the last stage: the winner)
  uint16_t hands;         // hands each table plays in the stage
};

struct Standing {
  uint32_t userId = 0;
  int64_t points = 0;
  uint32_t seed = 0;  // the order of sign-up; breaks ties (earlier first)
};

// Best first: more points, then the earlier sign-up.
void RankStandings(std::vector<Standing>& field);

// The rank (1-based) of a user in a ranked field, 0 when absent.
uint16_t RankOf(const std::vector<Standing>& ranked, uint32_t userId);

struct StageOutcome {
  std::vector<Standing> promoted;  // ranked
  std::vector<Standing> out;       // ranked; out[i] takes final rank promoted.size() + i + 1
};

// Ranks the field at the end of a stage and splits it by the stage's promotion count
// (never more than the field).
StageOutcome CloseStage(std::vector<Standing> field, const StageRule& rule);

// True when the stage table is sound: stages shrink, every stage but the last promotes a
// multiple of three (whole tables), the last promotes one, each stage starts with the
// players the one before promoted, and every stage plays at least one hand.
bool StagesAreSound(const std::vector<StageRule>& stages);

}  // namespace ddzserver
