// The tasks this server offers, the daily tasks it draws from, the wheel's charge rules
// and its prizes. The same definitions feed the remote configuration ("TaskConfig",
// "LucklyWheelConfig", "PropConfig") and the task store, so the texts a client shows and
// the rules the server applies never disagree.
//
// Threads: immutable after start-up; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddzserver {

// What one settled hand tells about one chair: enough to judge every task condition.
struct HandFacts {
  std::uint32_t userId = 0;
  bool won = false;
  bool landlord = false;
  bool spring = false;  // the hand ended in a spring or an anti-spring
};

enum class TaskCondition {
  HandsPlayed,
  HandsWon,
  WonAsLandlord,
  WonAsFarmer,
  SpringWon,  // won a hand that ended in a spring or anti-spring
  Shared,     // a finished share reported by the client
  Charged,    // a finished payment the device host reported (once per order)
};

// Task groups of the task list request.
namespace task_group {
constexpr std::uint8_t kAchievement = 2;
constexpr std::uint8_t kOrdinary = 4;
constexpr std::uint8_t kOrdinaryExtra = 20;
constexpr std::uint8_t kFirstCharge = 6;
constexpr std::uint8_t kMoreGame = 13;
constexpr std::uint8_t kShare = 22;
constexpr std::uint8_t kPrize = 23;
}  // namespace task_group

// Task states as the client reads them.
namespace task_state {
constexpr std::uint8_t kRunning = 0;
constexpr std::uint8_t kFulfilled = 2;
constexpr std::uint8_t kTaken = 3;
}  // namespace task_state

// Award kinds of the configuration: 2 chips, 1 credit (shown as score).
constexpr int kAwardChips = 2;
constexpr int kAwardCredit = 1;

struct TaskDefinition {
  std::uint32_t id = 0;
  std::uint8_t group = 0;
  TaskCondition condition = TaskCondition::HandsPlayed;
  std::uint32_t required = 1;
  int awardType = kAwardChips;
  std::int64_t awardValue = 0;
  bool limited = false;
  std::string name;
  std::string content;
};

// A daily task template; its reward text is "1:<kind>:<amount>" (kind 20 chips, 23 credit).
struct DailyTaskDefinition {
  std::uint32_t id = 0;
  TaskCondition condition = TaskCondition::HandsPlayed;
  std::uint32_t required = 1;
  int rewardKind = 20;
  std::int64_t rewardAmount = 0;
  std::int64_t price = 0;  // credit paid to replace it by another one
  std::string context;
};

// What moves the wheel's counter: one configuration task of type 3 per rule.
struct ChargeRule {
  std::uint32_t id = 0;
  TaskCondition condition = TaskCondition::HandsPlayed;
  std::int64_t points = 0;
  std::string name;
};

// Prize prop ids: chips and credit are paid into the account; other props are counted.
constexpr int kPrizeChips = 1;
constexpr int kPrizeCredit = 23;

struct WheelPrize {
  std::string name;
  int propId = 0;
  int count = 0;
  int weight = 1;
};

constexpr int kWheelChargeProp = 6076;
constexpr std::int64_t kWheelChargeFull = 200;
constexpr int kDailyTasksPerDay = 3;

class TaskCatalog {
 public:
  // The server's own set.
  static const TaskCatalog& Default();

  std::vector<TaskDefinition> tasks;
  std::vector<DailyTaskDefinition> daily;
  std::vector<ChargeRule> charge;
  std::vector<WheelPrize> prizes;

  const TaskDefinition* task(std::uint32_t id) const;
  const DailyTaskDefinition* dailyTask(std::uint32_t id) const;
  // How much one hand's facts move a condition (0 or 1; Shared never moves by hands).
  static int Counts(TaskCondition condition, const HandFacts& facts);
};

}  // namespace ddzserver
