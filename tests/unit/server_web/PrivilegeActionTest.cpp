// "redeemprop": the card-recorder items bought with credit. A purchase takes the price once
// (one ledger row) and grants or extends the privilege; the same request sent again at
// once charges nothing; a purchase later is a new one. Refusals charge nothing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "server/store/CPrivilegeStore.h"
#include "server/web/CWebActions.h"

namespace {

using namespace ddzserver;

constexpr std::int64_t kNow = 1700000000;

// A purchase goes in through the web action, and its effect is read back from the credit, the
// ledger and the running privileges, all over the same store. The time is passed in, so repeats,
// later purchases and expiry need no waiting.
class PrivilegeAction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.open(":memory:"));
    ASSERT_EQ(store.registerAccount({"User_P1", "Buyer", 1, 5, std::string(32, 'a')}, &player),
              RegisterOutcome::Created);
  }
  static StoreOptions storeOptions() {
    StoreOptions o;
    o.passwordIterations = 100;
    return o;
  }
  // The default session is the digest the player was registered with in SetUp; passing another one
  // gives a refused session.
  rapidjson::Document ask(const std::string& item, std::int64_t now,
                          const std::string& session = std::string(32, 'a')) {
    const WebParams params = {{"userID", std::to_string(player.userId)},
                              {"sessionID", session},
                              {"channelID", "1"},
                              {"id", item}};
    rapidjson::Document doc;
    doc.Parse(actions.answer("redeemprop", params, now).c_str());
    return doc;
  }
  static int Code(const rapidjson::Document& doc) {
    return doc.IsObject() && doc.HasMember("ErrorCode") ? doc["ErrorCode"].GetInt() : -1;
  }
  std::int64_t Credit() { return store.findById(player.userId)->credit; }
  // Only rows of kind 'privilege' are counted, so the credit given by addCredit at the start of a
  // test does not show up. A query without a row gives -1, which no test expects.
  long long LedgerRows() {
    SqliteStatement s(store.database(),
                      "SELECT COUNT(*), COALESCE(SUM(credit), 0) FROM wealth_ledger WHERE kind = 'privilege'");
    return s.stepRow() ? s.columnInt(0) : -1;
  }
  // An expired or never bought privilege is not listed at all, and both cases come back as 0.
  std::int64_t RecorderSecondsLeft(std::int64_t now) {
    for (const auto& [prop, seconds] : privileges.running(player.userId, now)) {
      if (prop == 24) return seconds;
    }
    return 0;
  }

  CServerStore store{storeOptions()};
  CWebActions actions{store, WebSettings{}};
  CPrivilegeStore privileges{store};
  AccountRecord player;
};

TEST_F(PrivilegeAction, ABuyTakesThePriceOnceAndARepeatIsNotChargedAgain) {
  ASSERT_TRUE(store.addCredit(player.userId, 100));
  rapidjson::Document first = ask("7013", kNow);
  ASSERT_EQ(Code(first), 0);
  EXPECT_EQ(first["Data"]["Credit"].GetInt64(), 90);
  EXPECT_EQ(first["Data"]["RemainTime"].GetInt64(), 86400);
  // One hour of the day is used up: 86400 - 3600 = 82800.
  EXPECT_EQ(RecorderSecondsLeft(kNow + 3600), 82800);

  // The same request again a moment later: the same answer, nothing more charged.
  rapidjson::Document again = ask("7013", kNow + 2);
  ASSERT_EQ(Code(again), 0);
  EXPECT_EQ(again["Data"]["Credit"].GetInt64(), 90);
  EXPECT_EQ(Credit(), 90);
  EXPECT_EQ(LedgerRows(), 1);

  // A purchase later is a new one, and extends the running privilege from its expiry.
  rapidjson::Document later = ask("7015", kNow + 60);
  ASSERT_EQ(Code(later), 0);
  EXPECT_EQ(Credit(), 40);
  // The first day has 86340 seconds left after a minute, and the seven days of 604800 seconds are
  // added to that, giving 691140. The price of 50 takes the credit from 90 to 40.
  EXPECT_EQ(later["Data"]["RemainTime"].GetInt64(), 86400 - 60 + 604800);
  // This is the same item as the first purchase, but an hour later it counts as a new one and is
  // charged 10 again.
  rapidjson::Document oneDayMore = ask("7013", kNow + 3600);
  ASSERT_EQ(Code(oneDayMore), 0);
  EXPECT_EQ(Credit(), 30);
  EXPECT_EQ(LedgerRows(), 3);
  // One day, seven days and one more day end at kNow + 777600. One second earlier a single second
  // is left, and at that instant the privilege is over.
  EXPECT_EQ(RecorderSecondsLeft(kNow + 86400 + 604800 + 86400 - 1), 1);
  EXPECT_EQ(RecorderSecondsLeft(kNow + 86400 + 604800 + 86400), 0) << "an ended privilege is not listed";
}

TEST_F(PrivilegeAction, RefusalsChargeNothing) {
  // One credit less than the price of item 7014, so the check is tried right at its edge.
  ASSERT_TRUE(store.addCredit(player.userId, 24));
  EXPECT_EQ(Code(ask("7014", kNow)), CPrivilegeActions::kNotEnoughCredit) << "25 credit for 3 days";
  EXPECT_EQ(Code(ask("7012", kNow)), CPrivilegeActions::kUnknownItem);
  for (const char* bad : {"", "x", "7013;", "-7013", "12345678901"}) {
    EXPECT_EQ(Code(ask(bad, kNow)), web_error::kBadParameters) << bad;
  }
  // The credit of 24 would cover this item's price of 10, so the session is the only reason for
  // the refusal.
  EXPECT_EQ(Code(ask("7013", kNow, std::string(32, 'b'))), web_error::kSessionRefused);
  EXPECT_EQ(Credit(), 24);
  EXPECT_EQ(LedgerRows(), 0);
  EXPECT_EQ(RecorderSecondsLeft(kNow), 0);
}

TEST_F(PrivilegeAction, TheConfigurationListsTheThreeItemsWithTheirPrices) {
  rapidjson::Document config;
  config.Parse(actions.answer("getconfig", {}, kNow).c_str());
  ASSERT_TRUE(config.IsObject() && config.HasMember("RedeemPrivligegConfig"));
  const rapidjson::Value& list = config["RedeemPrivligegConfig"];
  ASSERT_EQ(list.Size(), 3u);
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    // The prices shown to the player are compared with the offers of the privilege store, so the
    // two lists cannot drift apart unnoticed.
    const PrivilegeOffer* offer = privileges.offer(list[i]["ID"].GetInt());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(list[i]["nPrice"].GetInt64(), offer->price);
    EXPECT_EQ(list[i]["PropID"].GetInt(), 24);
  }
}

}  // namespace
