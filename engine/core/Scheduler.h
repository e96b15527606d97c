// Scheduler: per-frame updates with priorities, periodic and one-shot callbacks, pause
// and resume by target, and work handed over from other threads.
//
// Threads: every member runs on the main thread, except performInMainThread(), which any
// thread may call. Callbacks run inside update(), on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

using TimerId = uint64_t;
using UpdateCallback = std::function<void(float dt)>;

class Scheduler {
 public:
  // Calls `fn` every frame with the frame's time step. Lower priorities run first; equal
  // priorities in the order they were scheduled. One update per target: scheduling again
  // replaces the previous one.
  void scheduleUpdate(const void* target, int priority, UpdateCallback fn);
  void unscheduleUpdate(const void* target);

  // Calls `fn` every `interval` seconds (0 = every frame) with the time since its last
  // call. `repeat` extra calls after the first (kRepeatForever = until unscheduled),
  // the first after `delay` seconds.
  static constexpr unsigned kRepeatForever = ~0u;
  TimerId schedule(const void* target, UpdateCallback fn, float interval,
                   unsigned repeat = kRepeatForever, float delay = 0.0f);
  // Calls `fn` once, `delay` seconds from now.
  TimerId scheduleOnce(const void* target, UpdateCallback fn, float delay);

  void unschedule(TimerId id);
  // Removes the target's update and all of its timers.
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(TimerId id) const;

  // A paused target's update and timers do not run and their clocks do not advance.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Queues `fn` to run at the start of the next update(), in the order queued.
  void performInMainThread(std::function<void()> fn);

  // Advances time by dt seconds: runs the queued main-thread work, the updates by
  // priority, then the timers that fall due. Callbacks may schedule and unschedule
  // anything, themselves included.
  void update(float dt);

 private:
  // ... implementation details
};

}  // namespace engine
