/*
 * Drives everything that happens over time from one call, update(), which runs queued work first,
 * then per-frame updates, then timers. Updates and timers are walked through snapshots of shared
 * pointers, so a callback may change the live containers. Whatever is taken out of a container
 * gets its `removed` flag set, which is how a pass already under way learns to skip it. Pausing is
 * a separate set of targets, looked up just before each call. Only the main-thread queue is
 * guarded by a mutex; the rest must stay on the main thread.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Float time steps do not add up exactly (60 x 1/60 may fall just short of 1), so a
// timer within this much of its due time counts as due.
constexpr double kDueTolerance = 1e-5;

}  // namespace

// Rescheduling a target gives it a new order number, so it moves behind the other updates of the
// same priority.
void Scheduler::scheduleUpdate(const void* target, int priority, UpdateCallback fn) {
  unscheduleUpdate(target);
  auto entry = std::make_shared<UpdateEntry>();
  entry->target = target;
  entry->priority = priority;
  entry->order = nextOrder_++;
  entry->fn = std::move(fn);
  // Finds the first entry that sorts after the new one, which keeps the list sorted without a full
  // sort: with priorities 0, 0, 5 a new 0 goes in at index 2.
  auto pos =
      std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order < b->order;
      });
  updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
  for (auto it = updates_.begin(); it != updates_.end(); ++it) {
    if ((*it)->target == target) {
      (*it)->removed = true;
      updates_.erase(it);
      return;
    }
  }
}

TimerId Scheduler::schedule(const void* target, UpdateCallback fn, float interval, unsigned repeat,
                            float delay) {
  auto timer = std::make_shared<Timer>();
  timer->id = nextTimerId_++;
  timer->target = target;
  timer->fn = std::move(fn);
  timer->interval = std::max(0.0f, interval);
  timer->delay = std::max(0.0f, delay);
  // Counts the calls after the first, so a repeat of 2 gives three calls and 0 gives one.
  timer->repeatsLeft = repeat;
  TimerId id = timer->id;
  timers_.emplace(id, std::move(timer));
  return id;
}

TimerId Scheduler::scheduleOnce(const void* target, UpdateCallback fn, float delay) {
  return schedule(target, std::move(fn), 0.0f, 0, delay);
}

TimerId Scheduler::schedule(const void* target, const std::string& key, UpdateCallback fn,
                            float interval, unsigned repeat, float delay) {
  // An empty key matches nothing here, so timers scheduled with "" do not replace each other and
  // can be removed only by id or with their target.
  unschedule(target, key);
  TimerId id = schedule(target, std::move(fn), interval, repeat, delay);
  timers_[id]->key = key;
  return id;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second->target == target && !it->second->key.empty() && it->second->key == key) {
      it->second->removed = true;
      timers_.erase(it);
      return;
    }
  }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  for (const auto& [id, timer] : timers_) {
    if (timer->target == target && !timer->key.empty() && timer->key == key) return true;
  }
  return false;
}

void Scheduler::removeTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->removed = true;
  timers_.erase(it);
}

void Scheduler::unschedule(TimerId id) { removeTimer(id); }

void Scheduler::unscheduleAllForTarget(const void* target) {
  unscheduleUpdate(target);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second->target == target) {
      it->second->removed = true;
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  paused_.erase(target);
}

void Scheduler::unscheduleAll() {
  // The flags must be set before the containers are cleared, since a running pass still holds
  // these entries in its snapshot.
  for (auto& entry : updates_) entry->removed = true;
  updates_.clear();
  for (auto& [id, timer] : timers_) timer->removed = true;
  timers_.clear();
  paused_.clear();
}

bool Scheduler::isScheduled(TimerId id) const { return timers_.count(id) != 0; }

void Scheduler::pauseTarget(const void* target) { paused_.insert(target); }

void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::performInMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  mainThreadQueue_.push_back(std::move(fn));
}

void Scheduler::update(float dt) {
  runMainThreadQueue();
  runUpdates(dt);
  runTimers(dt);
}

void Scheduler::runMainThreadQueue() {
  std::vector<std::function<void()>> work;
  {
    // The lock covers only the swap, so queued work can call performInMainThread() itself without
    // a deadlock.
    std::lock_guard<std::mutex> lock(queueMutex_);
    work.swap(mainThreadQueue_);
  }
  // Work queued while this runs waits for the next update.
  for (auto& fn : work) {
    if (fn) fn();
  }
}

void Scheduler::runUpdates(float dt) {
  // A snapshot: updates scheduled during this pass start next frame; removed ones are
  // skipped through their flag, and the snapshot keeps a running callback alive.
  std::vector<std::shared_ptr<UpdateEntry>> snapshot = updates_;
  for (const auto& entry : snapshot) {
    // Checked at call time, so a target paused or removed by an earlier callback is skipped in
    // this same pass.
    if (entry->removed || paused_.count(entry->target) != 0) continue;
    entry->fn(dt);
  }
}

void Scheduler::runTimers(float dt) {
  std::vector<std::shared_ptr<Timer>> snapshot;
  snapshot.reserve(timers_.size());
  // Taken after the updates have run: a timer scheduled by an update callback is already included
  // and is advanced by this frame's full dt.
  for (const auto& [id, timer] : timers_) snapshot.push_back(timer);
  for (const auto& timer : snapshot) {
    if (timer->removed || paused_.count(timer->target) != 0) continue;
    fireTimer(*timer, dt);
  }
}

// Advances one timer and calls it at most once. With an interval of 1 and steps of 0.4 the phase
// goes 0.4, 0.8, 1.2; the third step fires with 1.2 elapsed and leaves a phase of 0.2, so the next
// call is due after 0.8 more.
void Scheduler::fireTimer(Timer& timer, double step) {
  timer.phase += step;
  timer.sinceLast += step;
  // The delay replaces the interval for the first call only; a delay of 5 with an interval of 2
  // comes due at 5, 7, 9.
  double dueAfter = (!timer.firstDone && timer.delay > 0) ? timer.delay : timer.interval;
  if (timer.phase + kDueTolerance < dueAfter) return;

  double elapsed = timer.sinceLast;
  timer.sinceLast = 0;
  // Subtracting instead of zeroing carries the overshoot into the next period. A call made early
  // within the tolerance leaves a tiny negative phase, so the early start does not add up.
  timer.phase -= dueAfter;
  if (timer.interval > 0) {
    if (timer.phase + kDueTolerance >= timer.interval) {
      // Drops whole missed periods: interval 1 and a step of 3.5 leave 2.5 after the subtraction,
      // then 0.5 here, while the callback still receives 3.5.
      timer.phase = std::fmod(timer.phase, timer.interval);
    }
  } else {
    timer.phase = 0;
  }
  timer.firstDone = true;
  bool last = timer.repeatsLeft == 0;
  if (!last && timer.repeatsLeft != kRepeatForever) --timer.repeatsLeft;
  TimerId id = timer.id;
  // Remove a finished timer first, so its callback may schedule a new one freely.
  if (last) removeTimer(id);
  // The caller's snapshot keeps `timer` (and so `fn`) alive through the call.
  timer.fn(static_cast<float>(elapsed));
}

// The id and order counters keep counting, so an id held from before the reset cannot match a
// later timer.
void Scheduler::resetState() {
  unscheduleAll();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    dropped.swap(mainThreadQueue_);
  }
  // Destroyed outside the lock: a dropped item's captures may queue or log.
}

}  // namespace engine
