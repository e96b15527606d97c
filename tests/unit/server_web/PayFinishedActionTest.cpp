// "smspayfinished": the order of a finished payment is recorded once; the client's retry
// answers as the first report and changes nothing, another user's report of the same
// order and malformed orders are refused, and no report moves any gold or credit.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "server/store/CPaymentBook.h"
#include "server/web/CWebActions.h"

namespace {

using namespace ddzserver;

class PayFinishedAction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.open(":memory:"));
    ASSERT_EQ(store.registerAccount({"User_P1", "Payer", 1, 5, std::string(32, 'a')}, &payer),
              RegisterOutcome::Created);
    ASSERT_EQ(store.registerAccount({"User_P2", "Other", 1, 5, std::string(32, 'b')}, &other),
              RegisterOutcome::Created);
  }
  static StoreOptions storeOptions() {
    StoreOptions o;
    o.passwordIterations = 100;
    return o;
  }
  int report(const AccountRecord& who, char session, const WebParams& order) {
    WebParams params = order;
    params["userID"] = std::to_string(who.userId);
    params["sessionID"] = std::string(32, session);
    rapidjson::Document doc;
    doc.Parse(actions.answer("smspayfinished", params, 1700000005).c_str());
    return doc.IsObject() && doc.HasMember("ErrorCode") ? doc["ErrorCode"].GetInt() : -1;
  }

  CServerStore store{storeOptions()};
  CWebActions actions{store, WebSettings{}};
  CPaymentBook book{store};
  AccountRecord payer;
  AccountRecord other;
};

TEST_F(PayFinishedAction, RecordsAnOrderOnceAndPaysNothing) {
  const WebParams order = {{"orderID", "ORD-2024|77"}, {"spOrderID", ""}};
  EXPECT_EQ(report(payer, 'a', order), web_error::kOk);
  EXPECT_EQ(report(payer, 'a', order), web_error::kOk);  // the client's retry
  EXPECT_EQ(book.countBy(payer.userId), 1);
  EXPECT_EQ(report(other, 'b', order), web_error::kOrderTaken);
  EXPECT_EQ(book.countBy(other.userId), 0);
  EXPECT_EQ(report(payer, 'a', {{"orderID", "ORD-2024|78"}, {"spOrderID", "sp1"}}), web_error::kOk);
  EXPECT_EQ(book.countBy(payer.userId), 2);
  EXPECT_EQ(store.findById(payer.userId)->gold, payer.gold);
  EXPECT_EQ(store.findById(payer.userId)->credit, payer.credit);
}

TEST_F(PayFinishedAction, RefusesMalformedReports) {
  const std::initializer_list<WebParams> bad = {
      {},
      {{"orderID", ""}},
      {{"orderID", std::string(65, '7')}},
      {{"orderID", "ORD 1"}},
      {{"orderID", "ORD\n1"}},
      {{"orderID", "订单1"}},
      {{"orderID", "ORD1"}, {"spOrderID", "a b"}},
  };
  for (const WebParams& order : bad) {
    EXPECT_EQ(report(payer, 'a', order), web_error::kBadParameters)
        << (order.count("orderID") ? order.at("orderID") : "(none)");
  }
  EXPECT_EQ(report(payer, 'z', {{"orderID", "ORD1"}}), web_error::kSessionRefused);
  EXPECT_EQ(book.countBy(payer.userId), 0);
}

}  // namespace
