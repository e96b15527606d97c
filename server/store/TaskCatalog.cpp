/*
 * Builds the built-in set of tasks, daily tasks, wheel charge rules and prizes, finds entries by
 * id, and judges how far one settled hand moves a condition. MakeDefault fills a TaskCatalog,
 * which Default keeps for the life of the process and hands out by const reference. Counts reads
 * no catalogue data, so a condition means the same whether it comes from a task, a daily task or a
 * charge rule.
 */
#include "server/store/TaskCatalog.h"

namespace ddzserver {

namespace {

TaskCatalog MakeDefault() {
  // The rows below fill the structs by position. Reordering fields in the header can shift values
  // without a compile error: in {131541, HandsPlayed, 3, 20, 300, 10} the amount 300 and the price
  // 10 have the same type.
  TaskCatalog c;
  using C = TaskCondition;
  namespace g = task_group;
  // Achievements and the other groups. Ids 131500..131620 are the ones the lobby's badge
  // counts when fulfilled.
  c.tasks = {
      {131501, g::kAchievement, C::HandsPlayed, 1, kAwardChips, 500, true, "初出茅庐", "完成1局游戏"},
      {131502, g::kAchievement, C::HandsWon, 1, kAwardChips, 800, false, "旗开得胜", "赢得1局游戏"},
      {131503, g::kAchievement, C::WonAsLandlord, 3, kAwardCredit, 30, false, "地主威风",
       "当地主赢3局"},
      {131504, g::kAchievement, C::HandsPlayed, 20, kAwardChips, 3000, false, "牌场老手",
       "完成20局游戏"},
      {131505, g::kAchievement, C::SpringWon, 1, kAwardCredit, 50, false, "春风得意",
       "以春天或反春赢得1局"},
      {131506, g::kAchievement, C::WonAsFarmer, 5, kAwardChips, 1500, false, "农民翻身",
       "当农民赢5局"},
      {131561, g::kOrdinary, C::HandsPlayed, 5, kAwardChips, 600, false, "勤学苦练", "完成5局游戏"},
      {131562, g::kOrdinaryExtra, C::HandsWon, 3, kAwardChips, 900, false, "连战连捷",
       "赢得3局游戏"},
      {7100, g::kFirstCharge, C::Charged, 1, kAwardChips, 0, false, "首充礼包", "完成一次充值"},
      {131600, g::kMoreGame, C::HandsPlayed, 10, kAwardChips, 1000, false, "再来十局",
       "完成10局游戏"},
      {131580, g::kShare, C::Shared, 1, kAwardChips, 300, false, "分享好友", "分享一次游戏"},
      {131590, g::kPrize, C::HandsWon, 10, kAwardCredit, 100, false, "常胜将军", "赢得10局游戏"},
  };
  // The daily pool: each day a player gets three of these; one may be replaced for its price.
  c.daily = {
      {131541, C::HandsPlayed, 3, 20, 300, 10, "完成3局游戏"},
      {131542, C::HandsWon, 2, 20, 500, 10, "赢得2局游戏"},
      {131543, C::WonAsLandlord, 1, 23, 20, 20, "当地主赢1局"},
      {131544, C::WonAsFarmer, 2, 20, 400, 10, "当农民赢2局"},
      {131545, C::HandsPlayed, 6, 23, 30, 20, "完成6局游戏"},
      {131546, C::SpringWon, 1, 20, 1000, 30, "打出春天或反春"},
  };
  // Type-3 configuration tasks: what one hand adds to the wheel's counter.
  c.charge = {
      {9001, C::HandsPlayed, 20, "每完成1局"},
      {9002, C::HandsWon, 30, "每赢1局"},
      {9003, C::WonAsLandlord, 20, "当地主赢1局"},
      {9004, C::SpringWon, 50, "打出春天"},
  };
  // The last number is a weight, not a percentage: the ten add up to 150.
  c.prizes = {
      {"500金币", kPrizeChips, 500, 30},   {"10积分", kPrizeCredit, 10, 20},
      {"1000金币", kPrizeChips, 1000, 18}, {"小喇叭×2", 224, 2, 10},
      {"2000金币", kPrizeChips, 2000, 8},  {"50积分", kPrizeCredit, 50, 5},
      {"300金币", kPrizeChips, 300, 40},   {"5000金币", kPrizeChips, 5000, 3},
      {"20积分", kPrizeCredit, 20, 15},    {"10000金币", kPrizeChips, 10000, 1},
  };
  return c;
}

}  // namespace

const TaskCatalog& TaskCatalog::Default() {
  // Built on the first call; the language makes other threads wait until it is complete.
  static const TaskCatalog catalog = MakeDefault();
  return catalog;
}

const TaskDefinition* TaskCatalog::task(std::uint32_t id) const {
  // The first match wins, so ids must be unique. The pointer leads into the vector and is valid
  // only while that stays unchanged.
  for (const TaskDefinition& t : tasks) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// Searches the daily pool alone: 131541 is found here, while task(131541) gives null.
const DailyTaskDefinition* TaskCatalog::dailyTask(std::uint32_t id) const {
  for (const DailyTaskDefinition& t : daily) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// One hand can move several conditions. A landlord who wins with a spring counts 1 for
// HandsPlayed, HandsWon, WonAsLandlord and SpringWon, whose charge rules carry 20 + 30 + 20 + 50 =
// 120 points.
int TaskCatalog::Counts(TaskCondition condition, const HandFacts& facts) {
  switch (condition) {
    case TaskCondition::HandsPlayed: return 1;
    case TaskCondition::HandsWon: return facts.won ? 1 : 0;
    case TaskCondition::WonAsLandlord: return facts.won && facts.landlord ? 1 : 0;
    case TaskCondition::WonAsFarmer: return facts.won && !facts.landlord ? 1 : 0;
    case TaskCondition::SpringWon: return facts.won && facts.spring ? 1 : 0;
    case TaskCondition::Shared:
    case TaskCondition::Charged: return 0;
  }
  return 0;
}

}  // namespace ddzserver
