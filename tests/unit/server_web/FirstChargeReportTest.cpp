// A payment report through "smspayfinished" fulfils the reporter's first-charge task
// (7100); a report refused (another user's order, a malformed one) moves nobody's.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "server/store/CTaskStore.h"
#include "server/web/CWebActions.h"
#include "../server_store/StoreTestSupport.h"

namespace {

using namespace ddzserver;

constexpr std::uint32_t kFirstChargeTask = 7100;

class FirstChargeReport : public storetest::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    payer = make("User_P1");
    ASSERT_EQ(store.registerAccount(storetest::guest("User_P2", storetest::kDigestB), &other),
              RegisterOutcome::Created);
  }
  int report(const AccountRecord& who, const std::string& session, const std::string& order) {
    WebParams params = {{"orderID", order}, {"userID", std::to_string(who.userId)}, {"sessionID", session}};
    rapidjson::Document doc;
    doc.Parse(actions.answer("smspayfinished", params, 1700000005).c_str());
    return doc.IsObject() && doc.HasMember("ErrorCode") ? doc["ErrorCode"].GetInt() : -1;
  }
  std::uint8_t state(const AccountRecord& who) {
    for (const TaskRecord& r : tasks.tasks(who.userId, task_group::kFirstCharge)) {
      if (r.taskId == kFirstChargeTask) return r.state;
    }
    ADD_FAILURE() << "no first-charge task";
    return 0xff;
  }

  CWebActions actions{store, WebSettings{}};
  CTaskStore tasks{store};
  AccountRecord payer;
  AccountRecord other;
};

TEST_F(FirstChargeReport, TheReportersFirstChargeTaskIsFulfilledOnce) {
  EXPECT_EQ(state(payer), task_state::kRunning);
  EXPECT_EQ(report(payer, storetest::kDigestA, "ORD bad"), web_error::kBadParameters);
  EXPECT_EQ(state(payer), task_state::kRunning);

  EXPECT_EQ(report(payer, storetest::kDigestA, "ORD-1"), web_error::kOk);
  EXPECT_EQ(state(payer), task_state::kFulfilled);
  EXPECT_EQ(report(other, storetest::kDigestB, "ORD-1"), web_error::kOrderTaken);
  EXPECT_EQ(state(other), task_state::kRunning);

  // Taken once; a repeated report or a new order leaves it taken.
  EXPECT_TRUE(tasks.claim(payer.userId, kFirstChargeTask, 1700000006).paid);
  EXPECT_EQ(report(payer, storetest::kDigestA, "ORD-1"), web_error::kOk);
  EXPECT_EQ(report(payer, storetest::kDigestA, "ORD-2"), web_error::kOk);
  EXPECT_EQ(state(payer), task_state::kTaken);
  EXPECT_FALSE(tasks.claim(payer.userId, kFirstChargeTask, 1700000007).paid);
}

}  // namespace
