// "smspayfinished": the order of a finished payment is recorded once; the client's retry
// answers as the first report and changes nothing, another user's report of the same
// order and malformed orders are refused, and no report moves any gold or credit.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "server/store/CPaymentBook.h"
#include "server/web/CWebActions.h"
#include "../server_store/StoreTestSupport.h"

namespace {

using namespace ddzserver;

class PayFinishedAction : public storetest::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    payer = make("User_P1");
    ASSERT_EQ(store.registerAccount(storetest::guest("User_P2", storetest::kDigestB), &other),
              RegisterOutcome::Created);
  }
  int report(const AccountRecord& who, const std::string& session, const WebParams& order) {
    WebParams params = order;
    params["userID"] = std::to_string(who.userId);
    params["sessionID"] = session;
    rapidjson::Document doc;
    doc.Parse(actions.answer("smspayfinished", params, 1700000005).c_str());
    return doc.IsObject() && doc.HasMember("ErrorCode") ? doc["ErrorCode"].GetInt() : -1;
  }

  CWebActions actions{store, WebSettings{}};
  CPaymentBook book{store};
  AccountRecord payer;
  AccountRecord other;
};

TEST_F(PayFinishedAction, RecordsAnOrderOnceAndPaysNothing) {
  const WebParams order = {{"orderID", "ORD-2024|77"}, {"spOrderID", ""}};
  EXPECT_EQ(report(payer, storetest::kDigestA, order), web_error::kOk);
  EXPECT_EQ(report(payer, storetest::kDigestA, order), web_error::kOk);  // the client's retry
  EXPECT_EQ(report(other, storetest::kDigestB, order), web_error::kOrderTaken);
  EXPECT_EQ(book.reporterOf("ORD-2024|77"), payer.userId);
  EXPECT_EQ(report(payer, storetest::kDigestA, {{"orderID", "ORD-2024|78"}, {"spOrderID", "sp1"}}),
            web_error::kOk);
  EXPECT_EQ(book.reporterOf("ORD-2024|78"), payer.userId);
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
    const std::string id = order.count("orderID") ? order.at("orderID") : "";
    EXPECT_EQ(report(payer, storetest::kDigestA, order), web_error::kBadParameters) << id;
    EXPECT_EQ(book.reporterOf(id), 0u) << id;
  }
  EXPECT_EQ(report(payer, storetest::kDigestB, {{"orderID", "ORD2"}}), web_error::kSessionRefused);
  EXPECT_EQ(book.reporterOf("ORD2"), 0u);
}

}  // namespace
