// Logs how long the program took from main() to the first frame drawn with the start
// scene running: "ddz: start scene shown after N ms".
//
// Threads: main thread only.
#pragma once

#include <chrono>

class CStartupTimer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit CStartupTimer(Clock::time_point mainEntered) : mainEntered_(mainEntered) {}

  // After each drawn frame; logs once. True once the start scene was seen.
  bool AfterFrame();
  // The measured milliseconds, or -1 before the start scene was drawn.
  long long Milliseconds() const { return milliseconds_; }

 private:
  Clock::time_point mainEntered_;
  long long milliseconds_ = -1;
};
