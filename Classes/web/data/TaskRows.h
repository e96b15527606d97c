// What a row of the task screen shows for a task: the reward of a daily task read from its
// text, the progress text and the state of the claim button.
//
// Threads: any (pure functions).
#pragma once

#include <cstdint>
#include <string>

namespace task_rows {

constexpr int kRewardChips = 20;
constexpr int kRewardCredit = 23;
constexpr int kStateFulfilled = 2;
constexpr int kStateTaken = 3;

// A daily task's reward, "first:kind:amount". An empty text stands for "1:23:88"; a text
// with fewer than three pieces has no kind and no amount (both 0, `complete` false).
struct Reward {
  int kind = 0;
  long long amount = 0;
  bool complete = false;
};
Reward ParseReward(const std::string& text);

// "%d / %d": the progress (at most the required count) and the required count.
std::string ProgressText(long long progress, long long required);

enum class Claim { Taken, Claimable, InProgress };
// Taken once the reward is taken; claimable when the progress reaches a required count
// above 0, or when the server marks the task fulfilled; in progress otherwise. A required
// count of 0 alone never offers the claim (the server would refuse it).
Claim ClaimState(long long progress, long long required, int state);

}  // namespace task_rows
