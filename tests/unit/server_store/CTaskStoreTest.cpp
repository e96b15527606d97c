/*
 * Checks how finished hands turn into task progress and wheel charge, and how these turn into
 * payments. recordHand moves the counters; claim, replaceDaily and spin then spend or pay against
 * them, and the tests read back balances, task states and ledger rows. Much of the checking is
 * about repetition: the same hand, claim, replacement or spin is tried again and must change
 * nothing. Time is passed in as seconds, so a day passes by adding 86400.
 */
#include "server/store/CTaskStore.h"

#include "StoreTestSupport.h"

namespace {

using namespace ddzserver;

// One hour into the day, so the offset of 60 seconds used below stays within it.
constexpr std::int64_t kDay = 20000 * 86400LL + 3600;  // some moment of a fixed day

class TaskStore : public storetest::StoreFixture {
 protected:
  // Reads the group afresh on each call, so a copy taken before a claim or a hand does not follow
  // later changes. A missing task fails the test but still returns an empty record, and the checks
  // after it go on.
  TaskRecord task(std::uint32_t user, std::uint8_t group, std::uint32_t id) {
    for (const TaskRecord& r : tasks.tasks(user, group)) {
      if (r.taskId == id) return r;
    }
    ADD_FAILURE() << "task " << id << " not offered in group " << int(group);
    return {};
  }
  std::int64_t gold(std::uint32_t user) { return store.findById(user)->gold; }
  std::int64_t credit(std::uint32_t user) { return store.findById(user)->credit; }
  std::int64_t ledgerRows(std::uint32_t user) {
    SqliteStatement s(store.database(), "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1");
    s.bind(1, static_cast<std::int64_t>(user));
    return s.stepRow() ? s.columnInt(0) : -1;
  }
  // Constructed after the base fixture and destroyed before it, so the store it refers to outlives
  // it.
  CTaskStore tasks{store};
};

TEST_F(TaskStore, AHandMovesTheTasksItMeetsOncePerHand) {
  const auto a = make("alice");
  const auto b = make("bob");
  // The flags make alice the winning landlord and bob a loser.
  const std::vector<HandFacts> hand = {{a.userId, true, true, false}, {b.userId, false, false, false}};
  // The first argument identifies the hand, and the result names the users it was counted for; a
  // repeat under id 7 returns nobody.
  EXPECT_EQ(tasks.recordHand(7, hand, kDay), (std::vector<std::uint32_t>{a.userId, b.userId}));
  EXPECT_TRUE(tasks.recordHand(7, hand, kDay).empty()) << "the same hand counts once";

  const TaskRecord played = task(a.userId, task_group::kAchievement, 131501);
  EXPECT_EQ(played.state, task_state::kFulfilled);
  EXPECT_EQ(played.progress, 1u);
  EXPECT_EQ(task(a.userId, task_group::kAchievement, 131502).state, task_state::kFulfilled);
  const TaskRecord landlord = task(a.userId, task_group::kAchievement, 131503);
  EXPECT_EQ(landlord.progress, 1u);
  // One hand as landlord is progress but not yet enough to fulfil this task.
  EXPECT_EQ(landlord.state, task_state::kRunning);
  // The loser only played.
  EXPECT_EQ(task(b.userId, task_group::kAchievement, 131502).progress, 0u);
  EXPECT_EQ(task(b.userId, task_group::kAchievement, 131501).state, task_state::kFulfilled);
  // The wheel's counter: 20 a hand, 30 more a win, 20 more as the winning landlord.
  EXPECT_EQ(tasks.prop(a.userId, kWheelChargeProp), 70);
  EXPECT_EQ(tasks.prop(b.userId, kWheelChargeProp), 20);
}

TEST_F(TaskStore, ARewardIsPaidOnceAndOnlyWhenFulfilled) {
  const auto a = make("alice");
  EXPECT_FALSE(tasks.claim(a.userId, 131501, kDay).paid) << "nothing played yet";
  tasks.recordHand(1, {{a.userId, false, false, false}}, kDay);
  const std::int64_t before = gold(a.userId);
  const AwardOutcome paid = tasks.claim(a.userId, 131501, kDay);
  EXPECT_TRUE(paid.paid);
  EXPECT_EQ(paid.gold, 500);
  EXPECT_FALSE(tasks.claim(a.userId, 131501, kDay).paid) << "a repeated claim";
  EXPECT_EQ(gold(a.userId), before + 500);
  // Of the claims so far just the paid one left a row; the early and the repeated one left none.
  EXPECT_EQ(ledgerRows(a.userId), 1);
  EXPECT_EQ(task(a.userId, task_group::kAchievement, 131501).state, task_state::kTaken);
  EXPECT_FALSE(tasks.claim(a.userId, 999, kDay).paid) << "an unknown task";
}

TEST_F(TaskStore, DailyTasksAreDrawnOnceADayAndReplacedForTheirPriceOnce) {
  const auto a = make("alice");
  const auto today = tasks.daily(a.userId, kDay);
  ASSERT_EQ(today.size(), static_cast<size_t>(kDailyTasksPerDay));
  // Definitions are compared by address, so an equal pointer means the same task and the day's
  // draw has been kept.
  EXPECT_EQ(tasks.daily(a.userId, kDay + 60)[0].definition, today[0].definition);
  const DailyTaskDefinition& first = *today[0].definition;

  // The account starts without credit, so the price cannot be met until the 100 are added.
  EXPECT_EQ(tasks.replaceDaily(a.userId, first.id, kDay).error, task_error::kNotEnoughCredit);
  ASSERT_TRUE(store.addCredit(a.userId, 100));
  const ReplaceOutcome replaced = tasks.replaceDaily(a.userId, first.id, kDay);
  ASSERT_EQ(replaced.error, 0);
  ASSERT_NE(replaced.task.definition, nullptr);
  EXPECT_NE(replaced.task.definition->id, first.id);
  // The replacement must differ from all the tasks drawn for the day, not just from the one given
  // back.
  for (const DailyTaskRecord& held : today) EXPECT_NE(replaced.task.definition, held.definition);
  EXPECT_EQ(credit(a.userId), 100 - first.price);
  EXPECT_EQ(tasks.replaceDaily(a.userId, first.id, kDay).error, task_error::kRefreshFailed)
      << "the request repeated: the task is no longer held";
  EXPECT_EQ(credit(a.userId), 100 - first.price);
  EXPECT_EQ(ledgerRows(a.userId), 1);
  EXPECT_NE(tasks.daily(a.userId, kDay + 86400)[0].definition, nullptr) << "a new day draws anew";
}

TEST_F(TaskStore, TheWheelSpinsOnlyWithAFullCounterAndEmptiesIt) {
  const auto a = make("alice");
  const auto refuse = tasks.spin(a.userId, kDay, [](int) { return 0; });
  EXPECT_EQ(refuse.outcome, SpinOutcome::NotCharged);
  // Hand ids 1 to 4 differ, so none is dropped as a repeat; at 70 a hand the charge would come to
  // 280 without the cap.
  for (int hand = 1; hand <= 4; ++hand) {
    tasks.recordHand(hand, {{a.userId, true, true, false}}, kDay);
  }
  EXPECT_EQ(tasks.prop(a.userId, kWheelChargeProp), kWheelChargeFull) << "capped at full";
  const std::int64_t before = gold(a.userId);
  // A draw in the third prize's weight band: 30 + 20 + (0..17).
  const SpinResult won = tasks.spin(a.userId, kDay, [](int total) {
    EXPECT_EQ(total, 150);
    // The draw gets the total weight and returns a point below it: 55 lies past the first two
    // prizes, which end at 50, and within the third band of 50 to 67.
    return 55;
  });
  ASSERT_EQ(won.outcome, SpinOutcome::Granted);
  EXPECT_EQ(won.prize.propId, kPrizeChips);
  EXPECT_EQ(won.prize.count, 1000);
  EXPECT_EQ(gold(a.userId), before + 1000);
  EXPECT_EQ(tasks.prop(a.userId, kWheelChargeProp), 0);
  // The win emptied the counter, so an immediate second spin is refused and the ledger stays at
  // one row.
  EXPECT_EQ(tasks.spin(a.userId, kDay, [](int) { return 0; }).outcome, SpinOutcome::NotCharged);
  EXPECT_EQ(ledgerRows(a.userId), 1);
}

}  // namespace
