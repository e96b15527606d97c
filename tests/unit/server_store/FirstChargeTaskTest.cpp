// The first-charge tasks move by reported payments: once per order, never by hands or shares.
#include "server/store/CTaskStore.h"

#include "StoreTestSupport.h"

namespace {

using namespace ddzserver;

constexpr std::int64_t kNow = 20000 * 86400LL + 3600;
constexpr std::uint32_t kThreeCharges = 9001;

TaskCatalog ThreeChargeCatalog() {
  TaskCatalog c;
  c.tasks = {{kThreeCharges, task_group::kFirstCharge, TaskCondition::Charged, 3, kAwardChips, 100, false,
              "three charges", "three charges"}};
  return c;
}

class FirstChargeTask : public storetest::StoreFixture {
 protected:
  TaskRecord record(std::uint32_t user) { return tasks.tasks(user, task_group::kFirstCharge).at(0); }
  TaskCatalog catalog = ThreeChargeCatalog();
  CTaskStore tasks{store, catalog};
};

TEST_F(FirstChargeTask, EachOrderMovesTheTaskOnceAndNothingElseMovesIt) {
  const auto a = make("alice");
  const auto b = make("bob");
  EXPECT_TRUE(tasks.recordPayment(a.userId, "ORD-1", kNow));
  EXPECT_FALSE(tasks.recordPayment(a.userId, "ORD-1", kNow)) << "a repeated order";
  EXPECT_EQ(record(a.userId).progress, 1u);

  tasks.recordHand(1, {{a.userId, true, true, true}}, kNow);
  EXPECT_TRUE(tasks.recordShare(a.userId, kNow));
  EXPECT_EQ(record(a.userId).progress, 1u) << "hands and shares are no payments";

  EXPECT_TRUE(tasks.recordPayment(a.userId, "ORD-2", kNow));
  EXPECT_EQ(record(a.userId).state, task_state::kRunning);
  EXPECT_TRUE(tasks.recordPayment(a.userId, "ORD-3", kNow));
  EXPECT_EQ(record(a.userId).progress, 3u);
  EXPECT_EQ(record(a.userId).state, task_state::kFulfilled);
  EXPECT_EQ(record(b.userId).progress, 0u);

  const std::int64_t gold = store.findById(a.userId)->gold;
  EXPECT_TRUE(tasks.claim(a.userId, kThreeCharges, kNow).paid);
  EXPECT_FALSE(tasks.claim(a.userId, kThreeCharges, kNow).paid);
  EXPECT_TRUE(tasks.recordPayment(a.userId, "ORD-4", kNow));
  EXPECT_EQ(record(a.userId).state, task_state::kTaken) << "a taken task stays taken";
  EXPECT_EQ(store.findById(a.userId)->gold, gold + 100);
}

}  // namespace
