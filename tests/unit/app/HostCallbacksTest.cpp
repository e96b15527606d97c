/*
 * Checks that results reported by the host, also from a thread of its own, are held back until the
 * director steps a frame and then take effect once, in the order reported. Notifications and
 * handler calls land in one shared events list, so a single comparison covers both content and
 * relative order, while calls back to the device appear in host->calls. A test therefore reports
 * first, steps one frame and then compares. Handlers are optional: a result without one is logged
 * without its text.
 */
#include <thread>

#include "AppFixture.h"
#include "engine/core/Log.h"

namespace {

class HostCallbacksTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    monitor = std::make_unique<RecordingMonitor>(&events);
    monitor->Listen(EN_NOTIFY_THIRD_LOGIN_FINISHED);
    monitor->Listen(EN_NOTIFY_WEBVIEW_CLOSED);
  }
  void TearDown() override {
    // The monitor unregisters in its destructor, so it goes before the base teardown resets the
    // message center.
    monitor.reset();
    AppFixture::TearDown();
  }
  // Installs a handler that records into the shared event list.
  void Record(CHostCallbacks::Handler which, const std::string& name) {
    callbacks->SetHandler(
        which, [this, name](const std::string& text) { events.push_back(name + " " + text); });
  }
  // The host calls on a thread of its own.
  static void FromHostThread(const std::function<void()>& calls) {
    std::thread host(calls);
    // Joining before returning keeps the unlocked reads of events in the test free of races, and
    // makes an empty list proof that the reports themselves ran nothing.
    host.join();
  }

  CHostCallbacks* callbacks = CHostCallbacks::getInstance();
  std::vector<std::string> events;
  std::unique_ptr<RecordingMonitor> monitor;
  const std::string loginFinished =
      "notify " + std::to_string(EN_NOTIFY_THIRD_LOGIN_FINISHED) + " size 0 nodata";
  const std::string webClosed =
      "notify " + std::to_string(EN_NOTIFY_WEBVIEW_CLOSED) + " size 0 nodata";
};

TEST_F(HostCallbacksTest, ResultsTakeEffectAtTheNextFrameInTheOrderReported) {
  Record(CHostCallbacks::Handler::KeepLoginText, "keep");
  Record(CHostCallbacks::Handler::ThirdLogout, "logout");
  Record(CHostCallbacks::Handler::ShareSucceeded, "share");
  Record(CHostCallbacks::Handler::PayFinished, "pay");

  FromHostThread([this] {
    callbacks->OnWebClosed();
    callbacks->OnThirdLoginFinished("uid|token|x");
    callbacks->OnThirdLogoutFinished("bye");
    callbacks->OnShareSucceeded("wx");
    callbacks->OnPayFinished("order-7");
    callbacks->OnUCLoginNum("4321");
    callbacks->OnDatingLoginFinished("acc|pw");
  });
  EXPECT_TRUE(events.empty()) << "nothing may happen on the host's thread";
  EXPECT_TRUE(host->calls.empty());

  engine::Director::getInstance()->stepFrames(1);
  // Seven reports give seven events, but not one each: the login number goes only to the device as
  // setnumcont, and the dating login gives two, the announcement and then the kept text. The text
  // of the third login appears nowhere in the list.
  const std::vector<std::string> expected = {
      webClosed,     loginFinished, "logout bye",  "share wx",
      "pay order-7", loginFinished, "keep acc|pw",
  };
  EXPECT_EQ(events, expected);
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(host->calls[0], std::make_pair(std::string("setnumcont"), std::string("4321")));

  engine::Director::getInstance()->stepFrames(1);
  EXPECT_EQ(events.size(), expected.size()) << "each result takes effect once";
}

TEST_F(HostCallbacksTest, LoginIsAnnouncedBeforeTheSessionHandlerRuns) {
  // The session's handler also sees whether the announcement has gone out already.
  callbacks->SetHandler(CHostCallbacks::Handler::KeepLoginText, [this](const std::string&) {
    events.push_back(events.empty() ? "session before announcement" : "session");
  });
  callbacks->OnDatingLoginFinished("acc|pw");
  engine::Director::getInstance()->stepFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{loginFinished, "session"}));
}

TEST_F(HostCallbacksTest, MissingHandlerIsLoggedWithoutTheTextAndNothingElseStops) {
  engine::LogCapture capture;
  callbacks->OnDatingLoginFinished("account|secret-password");
  callbacks->OnThirdLogoutFinished("secret-logout");
  callbacks->OnWebClosed();
  engine::Director::getInstance()->stepFrames(1);

  EXPECT_EQ(events, (std::vector<std::string>{loginFinished, webClosed}));
  EXPECT_TRUE(capture.contains("dating login: no handler installed"));
  EXPECT_TRUE(capture.contains("third logout: no handler installed"));
  // Both texts hold the word secret, so one search covers the login and the logout.
  EXPECT_FALSE(capture.contains("secret"));
}

}  // namespace
