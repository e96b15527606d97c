/*
 * Drives a Scheduler by hand and checks the order, timing and removal of per-frame updates, timers
 * and work queued for the main thread. Time moves only by the dt given to update(), so the results
 * don't depend on the speed of the machine. The addresses of local ints serve as targets, and the
 * callbacks write to local counters and lists that are compared after the steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void stepFrames(Scheduler& s, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) s.update(dt);
}

// Lower priorities run first: b at -1, d at 0, then a and c at 5 in the order they were scheduled.
// Scheduling a again puts it behind c.
TEST(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderAndReschedulingReplaces) {
  Scheduler s;
  std::vector<std::string> calls;
  int a = 0, b = 0, c = 0, d = 0;
  s.scheduleUpdate(&a, 5, [&](float) { calls.push_back("a"); });
  s.scheduleUpdate(&b, -1, [&](float) { calls.push_back("b"); });
  s.scheduleUpdate(&c, 5, [&](float) { calls.push_back("c"); });
  s.scheduleUpdate(&d, 0, [&](float) { calls.push_back("d"); });
  s.update(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "d", "a", "c"}));

  // Scheduling a target again replaces its update (and moves it behind its equals).
  s.scheduleUpdate(&a, 5, [&](float) { calls.push_back("a2"); });
  calls.clear();
  s.update(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "d", "c", "a2"}));
}

TEST(SchedulerTest, CallbacksMayChangeTheScheduleDuringUpdate) {
  Scheduler s;
  std::vector<std::string> calls;
  int self = 0, victim = 0, late = 0;
  s.scheduleUpdate(&self, 0, [&](float) {
    calls.push_back("self");
    s.unscheduleUpdate(&self);    // removes itself while running
    s.unscheduleUpdate(&victim);  // and one due later in this frame
    s.scheduleUpdate(&late, -10, [&](float) { calls.push_back("late"); });
  });
  s.scheduleUpdate(&victim, 1, [&](float) { calls.push_back("victim"); });
  s.update(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"self"}));  // the new one starts next frame
  s.update(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"}));

  // A timer that unschedules itself and schedules a successor from its callback.
  int owner = 0;
  int first = 0, second = 0;
  // Declared before the call because the callback captures it by reference. schedule() returns
  // before the first update runs the callback, so the callback sees the real id.
  TimerId id = 0;
  id = s.schedule(
      &owner,
      [&](float) {
        ++first;
        s.unschedule(id);
        s.scheduleOnce(
            &owner, [&](float) { ++second; }, 0.0f);
      },
      0.0f);
  s.update(kFrame);
  EXPECT_EQ(first, 1);
  // A one-shot with zero delay that is added during an update waits for the next one. The two
  // updates below show that it then runs exactly once.
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(s.isScheduled(id));
  s.update(kFrame);
  s.update(kFrame);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(SchedulerTest, OneShotRunsOnceAfterItsDelay) {
  Scheduler s;
  int owner = 0;
  std::vector<float> nextFrame, later;
  s.scheduleOnce(
      &owner, [&](float dt) { nextFrame.push_back(dt); }, 0.0f);
  // 2 s is 120 frames: 1 + 118 = 119 frames reach about 1.983 s and the next one completes the
  // delay. The callback gets the whole time waited, compared with a tolerance because it is a sum
  // of rounded steps.
  TimerId id = s.scheduleOnce(
      &owner, [&](float dt) { later.push_back(dt); }, 2.0f);
  s.update(kFrame);
  ASSERT_EQ(nextFrame.size(), 1u);
  EXPECT_FLOAT_EQ(nextFrame[0], kFrame);
  stepFrames(s, 118);  // 119 frames: just short of 2 s
  EXPECT_TRUE(later.empty());
  s.update(kFrame);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NEAR(later[0], 2.0f, 1e-4);
  EXPECT_FALSE(s.isScheduled(id));
  stepFrames(s, 300);
  EXPECT_EQ(nextFrame.size(), 1u);
  EXPECT_EQ(later.size(), 1u);
}

TEST(SchedulerTest, PeriodicTimerKeepsItsPhaseAndCountsRepeats) {
  Scheduler s;
  int owner = 0;
  std::vector<int> firedAtFrame;
  // The callbacks capture this counter by reference and the loops below use it as their variable,
  // so each call records the frame it ran in.
  int frame = 0;
  // Two extra calls after the first: three in all, on whole seconds.
  s.schedule(
      &owner,
      [&](float dt) {
        EXPECT_NEAR(dt, 1.0f, 1e-4);
        firedAtFrame.push_back(frame);
      },
      1.0f, 2);
  for (frame = 1; frame <= 400; ++frame) s.update(kFrame);
  EXPECT_EQ(firedAtFrame, (std::vector<int>{60, 120, 180}));

  // A delay moves the first call only.
  std::vector<int> delayed;
  // The delay of 0.25 s puts the first call at frame 15, and the period of 0.5 s adds 30 frames
  // for the second at 45. The next would be at 75, after the loop has ended.
  s.schedule(
      &owner, [&](float) { delayed.push_back(frame); }, 0.5f, Scheduler::kRepeatForever, 0.25f);
  for (frame = 1; frame <= 60; ++frame) s.update(kFrame);
  EXPECT_EQ(delayed, (std::vector<int>{15, 45}));
}

TEST(SchedulerTest, LongStepGivesOneCallWithTheWholeElapsedTime) {
  Scheduler s;
  int owner = 0;
  std::vector<float> calls;
  s.schedule(
      &owner, [&](float dt) { calls.push_back(dt); }, 1.0f);
  s.update(3.5f);  // three and a half periods in one frame: one call, no burst
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(calls[0], 3.5f);
  s.update(0.4f);  // phase kept: 3.5 + 0.4 is short of the 4 s mark
  EXPECT_EQ(calls.size(), 1u);
  // Brings the total to 4.0 s and so to the next mark. The callback gets the time since its last
  // call, 0.4 + 0.1 = 0.5 s, not the full period.
  s.update(0.1f);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[1], 0.5f);
}

// Pausing one target stops its update and freezes its timer, while the other target goes on: 30 +
// 600 = 630 updates.
TEST(SchedulerTest, PausedTargetsNeitherRunNorAdvance) {
  Scheduler s;
  int paused = 0, other = 0;
  int updates = 0, otherUpdates = 0, ticks = 0;
  s.scheduleUpdate(&paused, 0, [&](float) { ++updates; });
  s.scheduleUpdate(&other, 0, [&](float) { ++otherUpdates; });
  s.schedule(
      &paused, [&](float) { ++ticks; }, 1.0f);
  stepFrames(s, 30);
  s.pauseTarget(&paused);
  EXPECT_TRUE(s.isTargetPaused(&paused));
  stepFrames(s, 600);
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(otherUpdates, 630);
  s.resumeTarget(&paused);
  stepFrames(s, 29);
  EXPECT_EQ(ticks, 0);  // the clock stood still: 30 + 29 frames so far
  // The 60th frame that counts for the paused target, which completes its timer's one second.
  s.update(kFrame);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(updates, 60);

  s.unscheduleAllForTarget(&paused);
  stepFrames(s, 120);
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(s.isTargetPaused(&paused));
}

// The key belongs to its target, so the same name on another target is a separate timer. The
// replacement starts from zero at frame 30 and fires once after 60 more; the other timer has then
// run 90 frames, or 1.5 s, and has also fired once.
TEST(SchedulerTest, KeyedTimerIsReplacedNotDoubled) {
  Scheduler s;
  int owner = 0, other = 0;
  int oldCalls = 0, newCalls = 0, otherCalls = 0;
  s.schedule(
      &owner, "onTimer", [&](float) { ++oldCalls; }, 1.0f);
  s.schedule(
      &other, "onTimer", [&](float) { ++otherCalls; }, 1.0f);
  stepFrames(s, 30);
  s.schedule(
      &owner, "onTimer", [&](float) { ++newCalls; }, 1.0f);  // restarts the clock
  stepFrames(s, 60);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(otherCalls, 1);
  EXPECT_TRUE(s.isScheduled(&owner, "onTimer"));
  s.unschedule(&owner, "onTimer");
  EXPECT_FALSE(s.isScheduled(&owner, "onTimer"));
  EXPECT_TRUE(s.isScheduled(&other, "onTimer"));
}

TEST(SchedulerTest, MainThreadWorkRunsInOrderBeforeUpdates) {
  Scheduler s;
  std::vector<int> order;
  int owner = 0;
  s.scheduleUpdate(&owner, 0, [&](float) { order.push_back(-1); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The threads only queue work and never touch order themselves; the queued functions do that
    // inside update() on the test's thread, so the vector needs no lock. t is captured by value
    // because the loop changes it.
    threads.emplace_back([&s, &order, t] {
      for (int i = 0; i < 100; ++i)
        s.performInMainThread([&order, t, i] { order.push_back(t * 1000 + i); });
    });
  }
  // Joining first guarantees that all 400 items are queued ahead of the one added next.
  for (auto& th : threads) th.join();
  s.performInMainThread([&] {
    order.push_back(99999);
    s.performInMainThread([&] { order.push_back(77777); });  // waits for the next update
  });
  s.update(kFrame);
  // 400 items from the threads, the 99999 entry and one -1 from the update make 402. The nested
  // item is not among them.
  ASSERT_EQ(order.size(), 402u);
  EXPECT_EQ(order[400], 99999);
  EXPECT_EQ(order[401], -1);
  // Each thread's items keep their order.
  std::vector<int> lastOfThread(4, -1);
  for (size_t i = 0; i < 400; ++i) {
    // Undoes the t * 1000 + i encoding: 3042 is item 42 of thread 3. Threads may interleave, so
    // only the order within each thread is checked.
    int t = order[i] / 1000, n = order[i] % 1000;
    EXPECT_GT(n, lastOfThread[t]);
    lastOfThread[t] = n;
  }
  s.update(kFrame);
  EXPECT_EQ(order[402], 77777);
}

}  // namespace
}  // namespace engine
