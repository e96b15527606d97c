/*
 * Steps the director at its animation interval until it is ending, the stop check returns true or
 * the time limit is reached, then returns the seconds elapsed.
 */
#include "CDesktopLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Director.h"

double CDesktopLoop::Run(double maxSeconds, const AfterFrame& afterFrame, const StopCheck& stop) {
  using Clock = std::chrono::steady_clock;
  engine::Director* director = engine::Director::getInstance();
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  Clock::time_point nextFrame = start;
  auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  while (!director->isEnding() && !(stop && stop())) {
    Clock::time_point now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    director->step(dt);
    if (afterFrame) afterFrame(dt);
    // Tested after the step, so even a tiny limit allows one frame; zero or less means no limit.
    if (maxSeconds > 0 && elapsed() >= maxSeconds) break;
    // Counting from the previous deadline keeps small sleep errors from adding up.
    nextFrame += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    now = Clock::now();
    if (nextFrame < now) nextFrame = now;  // late: no burst of frames to catch up
    std::this_thread::sleep_until(nextFrame);
  }
  return elapsed();
}
