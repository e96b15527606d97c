// The web side of the task system: the task, wheel and prize tables of the remote
// configuration, and "GetLucklyWheel", which draws a prize by the configured weights.
//
// Threads: the web service's worker threads; the store locks itself, the draw is guarded.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "server/store/CTaskStore.h"
#include "server/web/WebJson.h"

namespace ddzserver {

class CTaskActions {
 public:
  explicit CTaskActions(CServerStore& store) : tasks_(store), rng_(std::random_device{}()) {}

  // Writes the members "TaskConfig", "LucklyWheelConfig" and "PropConfig".
  void writeConfig(WebJson& json) const;
  // The answer of "GetLucklyWheel": the prize in "Data", or the error of an empty counter.
  std::string spin(std::uint32_t userId, std::int64_t now);
  // The task store the web actions move (a reported payment moves the first-charge tasks).
  CTaskStore& tasks() { return tasks_; }

  // Error code of a spin without a full counter (the client's web error table: "抽奖次数不足").
  static constexpr int kNotCharged = 14;

 private:
  CTaskStore tasks_;
  std::mutex rngMutex_;
  std::mt19937 rng_;
};

}  // namespace ddzserver
