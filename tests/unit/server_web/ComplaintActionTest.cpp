// "setrecordcheatcom": a complaint about the others at the table is stored once, even when
// the client sends it again; malformed lists and a complaint about oneself are refused.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "server/store/CComplaintBook.h"
#include "server/web/CWebActions.h"

namespace {

using namespace ddzserver;

class ComplaintAction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.open(":memory:"));
    ASSERT_EQ(store.registerAccount({"User_C1", "Plaintiff", 1, 5, std::string(32, 'a')}, &player),
              RegisterOutcome::Created);
  }
  static StoreOptions storeOptions() {
    StoreOptions o;
    o.passwordIterations = 100;
    return o;
  }
  int ask(const std::string& accused, const std::string& clientTime = "1700000000") {
    const WebParams params = {{"userID", std::to_string(player.userId)},
                              {"sessionID", std::string(32, 'a')},
                              {"serverID", "3"},
                              {"channelID", "1"},
                              {"sameTableUser", accused},
                              {"clientTime", clientTime}};
    rapidjson::Document doc;
    const std::string text = actions.answer("setrecordcheatcom", params, 1700000005);
    doc.Parse(text.c_str());
    return doc.IsObject() && doc.HasMember("ErrorCode") ? doc["ErrorCode"].GetInt() : -1;
  }

  CServerStore store{storeOptions()};
  CWebActions actions{store, WebSettings{}};
  CComplaintBook book{store};
  AccountRecord player;
};

TEST_F(ComplaintAction, IsStoredOnceWhenSentAgain) {
  EXPECT_EQ(ask("20001,20002,"), web_error::kOk);
  EXPECT_EQ(ask("20001,20002,"), web_error::kOk);  // the client's retry
  EXPECT_EQ(book.countBy(player.userId), 1);
  EXPECT_EQ(ask("20001,20002,", "1700000100"), web_error::kOk);  // the next hand's
  EXPECT_EQ(book.countBy(player.userId), 2);
}

TEST_F(ComplaintAction, RefusesWhatIsNoListOfOthers) {
  const std::string self = std::to_string(player.userId) + ",";
  for (const std::string& bad : std::initializer_list<std::string>{"", "20001", "20001,,", "0,", "abc,", "20001;drop,", "99999999999,", self}) {
    EXPECT_EQ(ask(bad), web_error::kBadParameters) << bad;
  }
  EXPECT_EQ(ask("20001,", ""), web_error::kBadParameters);
  EXPECT_EQ(book.countBy(player.userId), 0);
}

}  // namespace
