// The remote configuration's requests against a web service on loopback: the parameter
// text that reaches the server, and the whole round trip of the configuration and the
// login bonus.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../web/WebTestServer.h"
#include "ConfigFixture.h"

namespace webdata_test {
namespace {

class CGameConfigRequestTest : public ConfigFixture {
 protected:
  static void SetUpTestSuite() {
    server_ = new WebTestServer();
    ASSERT_TRUE(server_->Start("127.0.0.1", 0));
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  int WebPort() const override { return server_->port(); }

  void SetUp() override {
    ConfigFixture::SetUp();
    server_->Clear();
    CGamePlayer::getInstance()->m_dwUserID = 4321;
  }
  void TearDown() override {
    ASSERT_TRUE(WaitForAllAnswers());
    ConfigFixture::TearDown();
  }

  // Steps frames until every transfer has completed; a bounded poll for real I/O.
  static bool WaitForAllAnswers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::HttpClient::getInstance()->pendingCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::Director::getInstance()->step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::Director::getInstance()->step(1.0f / 60);
    return true;
  }

  // The raw query of every request, in arrival order, as "action?query".
  static std::vector<std::string> Targets() {
    std::vector<std::string> out;
    for (const SeenRequest& s : server_->Seen()) {
      EXPECT_EQ(s.method, "GET");
      out.push_back(s.target.rfind("/api/", 0) == 0 ? s.target.substr(5) : s.target);
    }
    return out;
  }

  static WebTestServer* server_;
};

WebTestServer* CGameConfigRequestTest::server_ = nullptr;

TEST_F(CGameConfigRequestTest, ConfigurationLoadsOncePerSession) {
  server_->SetReply("getconfig", {200, R"({"ErrorCode":0,"PayModel":"web","UpgradeWay":1})"});
  config()->requestConfig("1.2.3", "77");
  ASSERT_TRUE(WaitForAllAnswers());
  EXPECT_EQ(config()->getPayModel(), "web");
  EXPECT_FALSE(config()->needReloadConfig());

  // Loaded: the start scene's next call sends nothing; after a logout it loads again.
  config()->requestConfig("1.2.3", "77");
  ASSERT_TRUE(WaitForAllAnswers());
  PostLogout();
  config()->requestConfig("1.2.4", "77");
  ASSERT_TRUE(WaitForAllAnswers());
  EXPECT_EQ(Targets(), (std::vector<std::string>{"getconfig?version=1.2.3&channelID=77",
                                                 "getconfig?version=1.2.4&channelID=77"}));
}

TEST_F(CGameConfigRequestTest, LoginBonusRoundTrip) {
  PostedRecorder ready({EN_NOTIFY_LOGIN_BONUS_READY});
  server_->SetReply("getloginbonusstatus", {200, R"({"ErrorCode":0,"Data":"3|5"})"});
  server_->SetReply("getloginbonus",
                    {200, R"({"ErrorCode":0,"Chips":123,"Credit":4,"RemainCount":1,
                              "Data":{"Index":0,"BonusItems":[{"Name":"gold"}]}})"});

  // Nothing left yet: ready (0) at once and nothing sent.
  config()->requestLoginBonusConfig();
  ASSERT_EQ(ready.posted.size(), 1u);
  EXPECT_EQ(ready.posted[0].second, 0u);
  EXPECT_TRUE(CHTTPRequest::getInstance()->GetUnansweredRequests().empty());

  config()->requestLoginBonusStatus();
  ASSERT_TRUE(WaitForAllAnswers());
  EXPECT_EQ(config()->getLoginBonusCount(), 2);
  config()->requestLoginBonusConfig();
  ASSERT_TRUE(WaitForAllAnswers());
  EXPECT_EQ(CGamePlayer::getInstance()->m_lGold, 123);
  ASSERT_EQ(ready.posted.size(), 3u);
  EXPECT_EQ(ready.posted[1].second, 1u);
  EXPECT_EQ(ready.posted[2].second, 2u);
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{
                "getloginbonusstatus?userID=4321&sessionID=illegal&kindID=203",
                "getloginbonus?userID=4321&sessionID=illegal&kindID=203"}));
}

// Without a current room the server id is 0; with one, that room's server id.
TEST_F(CGameConfigRequestTest, GameBonusNamesTheRoomAndIsSilentInGuideMode) {
  config()->setGuideMode(true);
  config()->requestGameBonusStatus(203);
  config()->requestGameBonus(203);
  EXPECT_TRUE(CHTTPRequest::getInstance()->GetUnansweredRequests().empty());

  config()->setGuideMode(false);
  config()->requestGameBonusStatus(2001);
  ASSERT_TRUE(WaitForAllAnswers());
  config()->requestGameBonus(203);
  ASSERT_TRUE(WaitForAllAnswers());

  // Two rooms listed; the second one is current.
  CLandlordGame* game = CLandlordGame::Game();
  tagGameServer room{};
  room.wKindID = 203;
  room.wServerID = 31;
  game->AppendGameServer(room);
  room.wServerID = 57;
  game->AppendGameServer(room);
  game->m_wCurServerID = 57;
  ASSERT_NE(game->CurRoom(), nullptr);
  config()->requestGameBonusStatus(203);
  ASSERT_TRUE(WaitForAllAnswers());
  config()->requestGameBonus(203);
  ASSERT_TRUE(WaitForAllAnswers());
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{
                "getgamebonusstatus?userID=4321&sessionID=illegal&serverid=0&kindID=2001",
                "getgamebonus?userID=4321&sessionID=illegal&serverid=0&kindID=203",
                "getgamebonusstatus?userID=4321&sessionID=illegal&serverid=57&kindID=203",
                "getgamebonus?userID=4321&sessionID=illegal&serverid=57&kindID=203"}));
}

}  // namespace
}  // namespace webdata_test
