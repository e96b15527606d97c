// What a player does with its winnings after its hands, for ddz-bot's --collect: it asks
// for the achievement list, takes the reward of every fulfilled task, spins the lucky
// wheel (a spin with an empty counter is refused, which is fine), and asks for its wealth
// again so the gold it reports is the gold the server holds. Each step waits at most a
// few seconds; a step left unanswered is logged and the next one follows.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>

#include "base/CNotification.h"

class CBotRewardCollector : public CNotifyMonitor {
 public:
  using LineSink = std::function<void(const std::string& line)>;
  static constexpr float kStepSeconds = 5.0f;

  explicit CBotRewardCollector(LineSink results);
  ~CBotRewardCollector() override;
  CBotRewardCollector(const CBotRewardCollector&) = delete;
  CBotRewardCollector& operator=(const CBotRewardCollector&) = delete;

  void Start();
  void Update(float dt);
  void Notify(CNotification* notification) override;
  bool Done() const { return step_ == Step::Done; }

 private:
  enum class Step { Idle, List, Rewards, Spin, Wealth, Done };
  void Enter(Step step);
  void Next();

  LineSink results_;
  Step step_ = Step::Idle;
  float waited_ = 0;
  int rewardsAsked_ = 0;
  int rewardsAnswered_ = 0;
  int rewardsPaid_ = 0;
  bool spun_ = false;
};
