// The version check against ddz-server's "CheckVersion" with the version, address and
// upgrade way set on its command line: no upgrade, an optional one and a required one, the
// player's two answers, and an upgrade address that is not a web address. Then the check
// without an answer, and an answer that comes after the wait.
#include <rapidjson/document.h>

#include "StartSceneFixture.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "engine/core/Director.h"
#include "engine/core/Json.h"
#include "lobby/CLobbyScene.h"
#include "dialogs/DialogTags.h"
#include "lobby/VersionName.h"

namespace starttest {
namespace {

std::string Text(const char* key) { return CGlobal::getInstance()->GetText(key); }

TEST(VersionName, ComparesTheInstalledVersionWithTheOfferedOne) {
  struct Case {
    const char* installed;
    const char* remote;
    int expected;
  };
  const Case cases[] = {
      {"1.2.3", "1.2.4", kVersionUpgradeRequired},  // a higher third number
      {"1.2.3", "1.3.3", kVersionUpgradeOptional},
      {"1.2.3", "1.3.2", kVersionUpgradeOptional},
      {"1.2.3", "1.3.4", kVersionUpgradeRequired},
      {"1.2.3", "2.0.0", kVersionUpgradeRequired},
      {"1.2.3", "0.9.9", kVersionCurrent},
      {"1.3.0", "1.2.9", kVersionCurrent},  // older, though its third number is higher
      {"1.2.3", "1.2.3", kVersionCurrent},
      {"1.2.3", "1.3", kVersionCurrent},
      {"1.2", "1.3.0", kVersionCurrent},
      {"1.2.3", "1.2.3.4", kVersionCurrent},
      {"1.2.3", "1x.3.0", kVersionUpgradeOptional},  // the leading digits count: 1.3.0
      {"1.2.3", "", kVersionCurrent},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChackVersionName(c.installed, c.remote), c.expected)
        << c.installed << " against " << c.remote;
  }
}

TEST(VersionName, UpgradeAddressMustBeAWebAddress) {
  EXPECT_TRUE(IsUsableUpgradeAddress("http://127.0.0.1:9180/download/ddz.apk"));
  EXPECT_TRUE(IsUsableUpgradeAddress("HTTPS://example.org/a"));
  for (const char* bad : {"", "file:///data/evil.apk", "javascript:alert(1)", "http://",
                          "http:///x", "intent://x#Intent;end", "http://a b/", "ftp://h/x"}) {
    EXPECT_FALSE(IsUsableUpgradeAddress(bad)) << bad;
  }
  EXPECT_FALSE(IsUsableUpgradeAddress("http://h/" + std::string(1100, 'a')));
}

struct UpgradeCase {
  const char* name;
  std::vector<std::string> serverArgs;
  int state;             // the version state after the answer
  const char* press;     // the dialog's button pressed, or null when none shows
  bool reachesLobby;     // the login goes on to the lobby
  bool ends;             // the application ends
  const char* hostCall;  // the device host call made, or null
};

void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class StartVersion : public StartSceneTest, public ::testing::WithParamInterface<UpgradeCase> {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = StartSceneTest::Options();
    o.extraArgs = GetParam().serverArgs;
    return o;
  }
};

TEST_P(StartVersion, AnswerAndChoiceDecideTheWayOn) {
  const UpgradeCase& c = GetParam();
  TestHost& host = StartClient("device");
  LaunchStartScene();
  ASSERT_NE(RunningLayer<CStartScene>(), nullptr);
  // Kept alive to be asked after the lobby has replaced it.
  auto start =
      std::static_pointer_cast<CStartScene>(RunningLayer<CStartScene>()->shared_from_this());
  ASSERT_TRUE(RunUntil(
      [] { return Dialog(dialog::kTagNotificationLayer) != nullptr || SettledOn<CLobbyScene>(); }));
  if (c.press == nullptr) {
    EXPECT_EQ(start->GetVersionState(), c.state);
    EXPECT_EQ(Dialog(dialog::kTagNotificationLayer), nullptr);
    EXPECT_TRUE(SettledOn<CLobbyScene>() || RunUntil([] { return SettledOn<CLobbyScene>(); }));
    return;
  }
  EXPECT_EQ(start->GetVersionState(), c.state);
  ASSERT_EQ(RunningLayer<CLobbyScene>(), nullptr);
  driver_.step(0.3f);
  ASSERT_TRUE(driver_.tap(c.press, Dialog(dialog::kTagNotificationLayer)));
  driver_.step(0.1f);

  if (c.hostCall) {
    ASSERT_FALSE(host.VoidCalls().empty());
    EXPECT_EQ(host.VoidCalls().back(), c.hostCall);
  } else {
    EXPECT_TRUE(host.VoidCalls().empty());
  }
  EXPECT_EQ(engine::Director::getInstance()->isEnding(), c.ends);
  if (c.ends) return;
  EXPECT_EQ(Dialog(dialog::kTagNotificationLayer), nullptr) << "the dialog is closed";
  if (c.reachesLobby) {
    ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
    return;
  }
  // A required upgrade: the scene waits; a login attempt only says the version is too old.
  RunUntil([] { return false; }, 2.0);
  EXPECT_FALSE(start->IsLogonInProgress());
  ASSERT_TRUE(driver_.tap("btnstart"));
  EXPECT_EQ(ToastText(), Text("SS_OutOfDateVer"));
  EXPECT_FALSE(start->IsLogonInProgress());
  EXPECT_EQ(CGamePlayer::getInstance()->CurrentUserID(), 0u);
}

const char kApk[] = "http://127.0.0.1:1/ddz-1.3.0.apk";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartVersion,
    ::testing::Values(
        UpgradeCase{"Current", {}, kVersionCurrent, nullptr, true, false, nullptr},
        UpgradeCase{"OlderRemote",
                    {"--latest-version", "1.1.9"},
                    kVersionCurrent,
                    nullptr,
                    true,
                    false,
                    nullptr},
        UpgradeCase{"OptionalLater",
                    {"--latest-version", "1.3.0"},
                    kVersionUpgradeOptional,
                    "btn_upgradenext",
                    true,
                    false,
                    nullptr},
        UpgradeCase{"OptionalNow",
                    {"--latest-version", "1.3.0", "--upgrade-url", kApk},
                    kVersionUpgradeOptional,
                    "btn_upgradenow",
                    true,
                    false,
                    "downloadAPK(http://127.0.0.1:1/ddz-1.3.0.apk)"},
        UpgradeCase{"RequiredLater",
                    {"--latest-version", "2.0.0"},
                    kVersionUpgradeRequired,
                    "btn_upgradenext",
                    false,
                    true,
                    nullptr},
        UpgradeCase{"RequiredNow",
                    {"--latest-version", "1.2.4", "--upgrade-url", kApk},
                    kVersionUpgradeRequired,
                    "btn_upgradenow",
                    false,
                    false,
                    "downloadAPK(http://127.0.0.1:1/ddz-1.3.0.apk)"},
        UpgradeCase{"RequiredInTheBrowser",
                    {"--latest-version", "2.0.0", "--upgrade-url", kApk, "--upgrade-way", "1"},
                    kVersionUpgradeRequired,
                    "btn_upgradenow",
                    false,
                    true,
                    "openURL(http://127.0.0.1:1/ddz-1.3.0.apk)"},
        // An address that is not a web address is never handed on; the default is.
        UpgradeCase{"LocalFileAddress",
                    {"--latest-version", "1.3.0", "--upgrade-url", "file:///data/evil.apk"},
                    kVersionUpgradeOptional,
                    "btn_upgradenow",
                    true,
                    false,
                    "downloadAPK(http://127.0.0.1:9180/download/)"}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return info.param.name; });

// No web service: the answer never comes.
class StartVersionUnanswered : public StartSceneTest {
 protected:
  bool WithServer() const override { return false; }
};

TEST_F(StartVersionUnanswered, TheWaitEndsAfter20SecondsAndALateAnswerIsIgnored) {
  StartClient("device");
  // No login server either: the logon stays pending instead of failing on a refused port.
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort("no-address");
  LaunchStartScene();
  CStartScene* start = RunningLayer<CStartScene>();
  ASSERT_NE(start, nullptr);
  driver_.step(19.5f);
  EXPECT_NE(Dialog(dialog::kTagLoadingLayer), nullptr) << "still waiting";
  EXPECT_EQ(ToastText(), "");
  driver_.step(1.0f);
  EXPECT_EQ(ToastText(), Text("SS_CheckUpdateError"));
  // The login goes on: the automatic login waits behind the overlay, then logs in.
  EXPECT_NE(Dialog(dialog::kTagLoadingLayer), nullptr);
  driver_.step(1.2f);
  EXPECT_TRUE(start->IsLogonInProgress());
  ASSERT_NE(Dialog(dialog::kTagLoadingLayer), nullptr);

  auto late = engine::parseJson(R"({"ErrorCode":0,"Version":"9.0.0","URL":"http://h/x.apk"})");
  ASSERT_TRUE(late);
  CMessageCenter::SendNotify(
      CNotification::Create(EN_NOTIFY_WEB_CHECK_VERSION, late.release(), true, 0));
  driver_.step(0.1f);
  EXPECT_EQ(start->GetVersionState(), kVersionCurrent);
  EXPECT_EQ(Dialog(dialog::kTagNotificationLayer), nullptr) << "no upgrade offered late";
  EXPECT_NE(Dialog(dialog::kTagLoadingLayer), nullptr) << "the logon's overlay stays";
  EXPECT_TRUE(start->IsLogonInProgress());
  EXPECT_EQ(start->GetUpgradeAddress(), CGlobal::getInstance()->GetMainConfig("upgrade_url"));
}

}  // namespace
}  // namespace starttest
