/*
 * Turns raw task values into what a task row displays: plain functions that share no state, each
 * computing its result from its arguments alone.
 */
#include "web/data/TaskRows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace task_rows {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // Empty pieces are kept, so "1::5" gives three pieces and still counts as complete in
    // ParseReward.
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

Reward ParseReward(const std::string& text) {
  const std::vector<std::string> pieces = Split(text.empty() ? "1:23:88" : text, ':');
  Reward reward;
  if (pieces.size() < 3) return reward;
  // The first piece is counted but never read: "1:20:500" gives kind 20 and amount 500.
  reward.kind = std::atoi(pieces[1].c_str());
  reward.amount = std::atoll(pieces[2].c_str());
  reward.complete = true;
  return reward;
}

std::string ProgressText(long long progress, long long required) {
  return std::to_string(std::min(progress, required)) + " / " + std::to_string(required);
}

Claim ClaimState(long long progress, long long required, int state) {
  if (state == kStateTaken) return Claim::Taken;
  // A fulfilled state wins even over a required count of 0.
  if (state == kStateFulfilled || (required > 0 && progress >= required)) return Claim::Claimable;
  return Claim::InProgress;
}

}  // namespace task_rows
