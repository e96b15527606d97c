// Scheduler: per-frame updates with priorities, periodic and one-shot callbacks, pause
// and resume by target, and work handed over from other threads.
//
// Threads: every member runs on the main thread, except performInMainThread(), which any
// thread may call. Callbacks run inside update(), on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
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
  // the first after `delay` seconds (after `interval` when `delay` is 0 and `interval`
  // is not). Timers due in the same frame run in the order they were scheduled.
  //
  // A frame longer than the interval gives one call, not a burst of catch-up calls: the
  // callback gets the whole time since its last call, the missed periods are dropped,
  // and the timer keeps its phase (1 s ticks stay on whole seconds of game time).
  static constexpr unsigned kRepeatForever = ~0u;
  TimerId schedule(const void* target, UpdateCallback fn, float interval,
                   unsigned repeat = kRepeatForever, float delay = 0.0f);
  // Calls `fn` once, `delay` seconds from now.
  TimerId scheduleOnce(const void* target, UpdateCallback fn, float delay);

  // Like schedule(), but keyed by (target, key): scheduling a key that is already
  // scheduled for the target replaces that timer instead of adding a second one.
  TimerId schedule(const void* target, const std::string& key, UpdateCallback fn, float interval,
                   unsigned repeat = kRepeatForever, float delay = 0.0f);
  void unschedule(const void* target, const std::string& key);
  bool isScheduled(const void* target, const std::string& key) const;

  void unschedule(TimerId id);
  // Removes the target's update and all of its timers, and forgets its pause (a later
  // object at the same address starts unpaused).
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
  friend class Director;

  struct UpdateEntry {
    const void* target = nullptr;
    int priority = 0;
    uint64_t order = 0;
    UpdateCallback fn;
    bool removed = false;
  };
  struct Timer {
    TimerId id = 0;
    const void* target = nullptr;
    std::string key;  // "" for unkeyed timers
    UpdateCallback fn;
    double interval = 0;
    double delay = 0;
    unsigned repeatsLeft = 0;  // kRepeatForever = forever
    bool firstDone = false;
    double phase = 0;      // time towards the next call
    double sinceLast = 0;  // time since the last call (or since scheduling)
    bool removed = false;
  };

  void runMainThreadQueue();
  void runUpdates(float dt);
  void runTimers(float dt);
  void fireTimer(Timer& timer, double step);
  void removeTimer(TimerId id);
  // Clears everything, the main-thread queue included (Director::resetForTests).
  void resetState();

  std::vector<std::shared_ptr<UpdateEntry>> updates_;  // sorted by (priority, order)
  std::map<TimerId, std::shared_ptr<Timer>> timers_;   // by id = scheduling order
  std::set<const void*> paused_;
  uint64_t nextOrder_ = 1;
  TimerId nextTimerId_ = 1;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> mainThreadQueue_;
};

}  // namespace engine
