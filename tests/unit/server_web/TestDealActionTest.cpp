// The test hook's web action that fixes a user's next deal: unknown without the hook, every
// malformed parameter refused before the hook sees it, the hook's own refusal passed on.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <optional>
#include <string>

#include "server/web/CWebActions.h"

namespace {

using namespace ddzserver;

// Asks the actions object directly, without HTTP. good() builds a request that passes, the tests
// change single parts of it, and hook() installs a recorder that shows whether and with what the
// hook was called.
class TestDealAction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.open(":memory:"));
    ASSERT_EQ(store.registerAccount({"User_D1", "Dealer", 1, 5, std::string(32, 'a')}, &player),
              RegisterOutcome::Created);
  }
  static StoreOptions storeOptions() {
    StoreOptions o;
    o.passwordIterations = 100;
    return o;
  }
  // The answer's error code and message.
  std::pair<int, std::string> ask(const WebParams& params) {
    rapidjson::Document doc;
    const std::string text = actions.answer("testsetdeal", params, 0);
    doc.Parse(text.c_str());
    EXPECT_TRUE(doc.IsObject() && doc.HasMember("ErrorCode")) << text;
    // Reading a missing member would trip a rapidjson assertion, so a broken answer comes back as
    // -1 with no message.
    if (!doc.IsObject() || !doc.HasMember("ErrorCode")) return {-1, ""};
    return {doc["ErrorCode"].GetInt(),
            doc.HasMember("Message") ? doc["Message"].GetString() : std::string()};
  }
  WebParams good() const {
    std::string hands;
    for (int i = 0; i < 54; ++i) {
      static const char* digits = "0123456789abcdef";
      // Each card becomes two hex digits, 108 in all. The high digit is the group of 13 and the
      // low one the place in it from 1: i = 0 gives 0x01, i = 13 gives 0x11 and i = 51 gives 0x3D.
      // The last two cards are 0x4E and 0x4F.
      const int card = i < 52 ? (i / 13) * 16 + i % 13 + 1 : 0x4E + (i - 52);
      hands += digits[card / 16];
      hands += digits[card % 16];
    }
    return {{"userID", std::to_string(player.userId)},
            {"hands", hands},
            {"wildcard", "13"},
            {"first", "2"}};
  }
  // An empty answer accepts the deal; other text refuses it. The lambda copies the answer because
  // it is called after this function has returned.
  void hook(std::string answer = "") {
    actions.setFixDealHook([this, answer](const CWebActions::DealRequest& r) {
      seen = r;
      return answer;
    });
  }

  CServerStore store{storeOptions()};
  CWebActions actions{store, WebSettings{}};
  AccountRecord player;
  // Stays empty until the hook is called, which is how a test knows that a request was stopped
  // earlier.
  std::optional<CWebActions::DealRequest> seen;
};

TEST_F(TestDealAction, IsAnUnknownActionWithoutTheHook) {
  EXPECT_EQ(ask(good()).first, web_error::kUnknownAction);
}

TEST_F(TestDealAction, HandsTheDecodedDealToTheHook) {
  hook();
  WebParams params = good();
  params["robots"] = "bombs";
  params["hands"][0] = 'A';  // upper-case digits are read too: 0xA1 is no card, the hook judges
  ASSERT_EQ(ask(params).first, web_error::kOk);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->userId, player.userId);
  EXPECT_EQ(seen->cards[0], 0xA1);
  EXPECT_EQ(seen->cards[1], 0x02);
  EXPECT_EQ(seen->cards[13], 0x11);
  EXPECT_EQ(seen->cards[53], 0x4F);
  EXPECT_EQ(seen->wildcardRank, 13);
  EXPECT_EQ(seen->firstChair, 2);
  EXPECT_TRUE(seen->bombingRobots);

  // Cleared so that the next check can't pass on the request left from the first call.
  seen.reset();
  ASSERT_EQ(ask(good()).first, web_error::kOk);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(seen->bombingRobots) << "the robots play as usual unless asked";
}

TEST_F(TestDealAction, MalformedParametersNeverReachTheHook) {
  hook();
  const std::string hands = good().at("hands");
  struct Case {
    const char* key;
    std::optional<std::string> value;  // nullopt: the parameter is left out
  };
  // Each row spoils one parameter of a good request. hands is tried with 106 and 110 digits
  // instead of 108, and with a pair that isn't hex. wildcard 14 and first 3 are one above the 13
  // and 2 that good() sends.
  const Case cases[] = {
      {"userID", std::nullopt},
      {"userID", "0"},
      {"userID", "12x"},
      {"userID", "999999"},  // nobody has that id
      {"hands", std::nullopt},
      {"hands", hands.substr(2)},
      {"hands", hands + "00"},
      {"hands", "zz" + hands.substr(2)},
      {"wildcard", std::nullopt},
      {"wildcard", "0"},
      {"wildcard", "14"},
      {"wildcard", "-1"},
      {"first", std::nullopt},
      {"first", "3"},
      {"first", "a"},
      {"robots", "lazy"},
  };
  for (const Case& c : cases) {
    WebParams params = good();
    // Erasing the key tests a missing parameter, which is a different case from one that is
    // present but empty.
    if (c.value)
      params[c.key] = *c.value;
    else
      params.erase(c.key);
    const auto [code, message] = ask(params);
    EXPECT_EQ(code, web_error::kBadParameters) << c.key << "=" << c.value.value_or("(none)");
    EXPECT_FALSE(message.empty()) << c.key;
  }
  // seen isn't reset inside the loop, so this one check covers all the rows.
  EXPECT_FALSE(seen) << "the hook never saw a malformed request";
}

TEST_F(TestDealAction, TheHooksRefusalIsTheAnswer) {
  // The request is well formed, so the refusal can come only from the hook. Its text must arrive
  // unchanged, under the same code as a malformed parameter.
  hook("a card given twice");
  const auto [code, message] = ask(good());
  EXPECT_EQ(code, web_error::kBadParameters);
  EXPECT_EQ(message, "a card given twice");
}

}  // namespace
