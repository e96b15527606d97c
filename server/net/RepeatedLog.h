// Keeps a failure that repeats (accepting without descriptors, refusing connections over a
// cap) to one log line per interval, each line telling how many were left unlogged since.
//
// Threads: the thread of its owner only.
#pragma once

#include <chrono>
#include <cstdint>

namespace ddzserver {

class RepeatedLog {
 public:
  explicit RepeatedLog(std::chrono::milliseconds interval) : interval_(interval) {}

  // True when this occurrence is to be logged; `unlogged` is then the number of occurrences
  // passed over since the last logged one.
  bool ShouldLog(uint64_t& unlogged) {
    const auto now = std::chrono::steady_clock::now();
    if (logged_ && now - last_ < interval_) {
      ++unlogged_;
      return false;
    }
    logged_ = true;
    last_ = now;
    unlogged = unlogged_;
    unlogged_ = 0;
    return true;
  }

 private:
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_;
  bool logged_ = false;
  uint64_t unlogged_ = 0;
};

}  // namespace ddzserver
