/*
 * Checks how command lines become option structs and how the server addresses in them reach the
 * running configuration. Most cases are rows of local tables that a loop feeds to a parser, with
 * the joined command line printed on failure so that a broken row can be found. The desktop and
 * bot parsers are run on the same address rows and must agree in result and in message. The last
 * test carries parsed addresses on into the global configuration singletons, which it resets
 * before and after use because the changes would otherwise outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BotOptions.h"
#include "DesktopAddresses.h"
#include "DesktopOptions.h"
#include "base/CGlobal.h"
#include "database/CGameConfigFlags.h"
#include "engine/core/FileUtils.h"

namespace {

using Args = std::vector<std::string>;

TEST(DesktopOptionsTest, AcceptsGoodCommandLines) {
  {
    // Each block has its own options and error, so a value set by one command line cannot satisfy
    // the expectations of the next. The empty list pins the defaults.
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(ParseDesktopOptions({}, o, error)) << error;
    EXPECT_EQ(o.window, WindowChoice::Auto);
    EXPECT_FALSE(o.autoplay);
    EXPECT_TRUE(o.servers.loginHost.empty());
    EXPECT_EQ(o.hands, 3);
    EXPECT_EQ(o.timeoutSeconds, 300);
    EXPECT_EQ(o.kind, AutoPlayKind::Classic);
    EXPECT_EQ(o.fit, WindowFit::Letterbox);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 480);
  }
  {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(ParseDesktopOptions(
        {"--login",         "127.0.0.1:9100", "--web",  "Game-1.example:80", "--offscreen",
         "--autoplay",      "--hands",        "2",      "--timeout-s",       "90",
         "--autoplay-mode", "trustee",        "--kind", "wildcard",          "--screenshots",
         "out/shots",       "--data-dir",     "out/d",  "--device",          "A=b=c"},
        o, error))
        << error;
    EXPECT_EQ(o.servers.loginHost, "127.0.0.1");
    EXPECT_EQ(o.servers.loginPort, 9100);
    EXPECT_EQ(o.servers.webHost, "Game-1.example");
    EXPECT_EQ(o.servers.webPort, 80);
    EXPECT_EQ(o.window, WindowChoice::Offscreen);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.hands, 2);
    EXPECT_EQ(o.timeoutSeconds, 90);
    EXPECT_EQ(o.mode, AutoPlayMode::Trustee);
    EXPECT_EQ(o.kind, AutoPlayKind::Wildcard);
    EXPECT_EQ(o.screenshots, "out/shots");
    EXPECT_EQ(o.dataDir, "out/d");
    // The device argument is split at its first equals sign: "A=b=c" gives the key "A" and the
    // value "b=c", so a value may itself contain equals signs.
    EXPECT_EQ(o.device.at("A"), "b=c");
  }
  {
    DesktopOptions o;
    std::string error;
    // Giving --windowed twice is accepted, since a repeated choice does not contradict itself;
    // only the mix with --offscreen is refused, in the next test.
    ASSERT_TRUE(ParseDesktopOptions({"--windowed", "--seconds", "2.5", "--windowed", "--fit",
                                     "stretch", "--window-size", "1000x480"},
                                    o, error))
        << error;
    EXPECT_EQ(o.window, WindowChoice::Windowed);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fit, WindowFit::Stretch);
    EXPECT_EQ(o.windowWidth, 1000);
    EXPECT_EQ(o.windowHeight, 480);
  }
}

TEST(DesktopOptionsTest, RefusesBadCommandLinesWithAReason) {
  struct Case {
    Args args;
    const char* reason;  // a piece of the message
  };
  // The numeric rows sit on the edges: ports 0 and 65536 are just outside the range, "80x" and
  // "+80" show that nothing but digits may stand there, and 99999999999 does not fit in 32 bits,
  // so it must be refused rather than wrapped. "nan" compares false with every number, so a plain
  // "not above 0" test written as <= 0 would let it through. Rows about the range of --hands
  // include --autoplay, because without it the message is the "go with --autoplay" one.
  const Case cases[] = {
      {{"--login"}, "needs a value"},
      {{"--login", "127.0.0.1"}, "not HOST:PORT"},
      {{"--login", "127.0.0.1:0"}, "port from 1 to 65535"},
      {{"--login", "127.0.0.1:65536"}, "port from 1 to 65535"},
      {{"--login", "127.0.0.1:80x"}, "port from 1 to 65535"},
      {{"--login", "127.0.0.1:+80"}, "port from 1 to 65535"},
      {{"--login", ":9100"}, "not a host name"},
      {{"--web", "::1:9180"}, "not a host name"},
      {{"--web", "a b:9180"}, "not a host name"},
      {{"--web", "host;rm -rf:9180"}, "not a host name"},
      {{"--web", "-x:9180"}, "not a host name"},
      {{"--web", "a..b:9180"}, "not a host name"},
      {{"--data-dir", ""}, "not empty"},
      {{"--seconds", "0"}, "above 0"},
      {{"--seconds", "nan"}, "above 0"},
      {{"--seconds", "3s"}, "above 0"},
      {{"--offscreen", "--windowed"}, "not both"},
      {{"--autoplay", "--hands", "0"}, "from 1 to 1000"},
      {{"--autoplay", "--hands", "-1"}, "from 1 to 1000"},
      {{"--autoplay", "--timeout-s", "99999999999"}, "from 1 to 86400"},
      {{"--autoplay", "--autoplay-mode", "smart"}, "hints or trustee"},
      {{"--hands", "2"}, "go with --autoplay"},
      {{"--autoplay-mode", "hints"}, "go with --autoplay"},
      {{"--kind", "wildcard"}, "go with --autoplay"},
      {{"--autoplay", "--kind", "2001"}, "classic or wildcard"},
      {{"--autoplay", "--kind"}, "needs a value"},
      {{"--autoplay", "--seconds", "5"}, "does not apply"},
      {{"--device", "=x"}, "METHOD=VALUE"},
      {{"--fit", "contain"}, "letterbox or stretch"},
      {{"--window-size", "1000"}, "WIDTHxHEIGHT"},
      {{"--window-size", "1000x"}, "WIDTHxHEIGHT"},
      {{"--window-size", "99x480"}, "WIDTHxHEIGHT"},
      {{"--window-size", "1000x480x2"}, "WIDTHxHEIGHT"},
      {{"--fast"}, "unknown option"},
  };
  for (const Case& c : cases) {
    DesktopOptions o;
    std::string error;
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    // These are EXPECTs so that one bad row does not hide the rows after it. The reason is
    // searched for as a substring, which leaves the rest of the wording free to change.
    EXPECT_FALSE(ParseDesktopOptions(c.args, o, error)) << joined;
    EXPECT_NE(error.find(c.reason), std::string::npos) << joined << "-> " << error;
  }
}

// Both programs take the server addresses through one parser: either form, the same checks
// and the same messages.
TEST(DesktopOptionsTest, BothProgramsTakeServerAddressesInEitherForm) {
  struct Case {
    Args args;
    ServerAddresses expected;  // when `reason` is null
    const char* reason;        // a piece of the message
  };
  const Case cases[] = {
      {{"--login", "127.0.0.1:9100", "--web", "h.example:80"}, {"127.0.0.1", 9100, "h.example", 80}, nullptr},
      {{"--login-host", "10.0.0.1", "--login-port", "9100", "--web-host", "w", "--web-port", "81"},
       {"10.0.0.1", 9100, "w", 81}, nullptr},
      {{"--login-port", "9200"}, {"", 9200, "", 0}, nullptr},
      {{"--web-host", "w2"}, {"", 0, "w2", 0}, nullptr},
      {{"--login", "a:1", "--login-port", "2"}, {"a", 2, "", 0}, nullptr},
      {{"--login-port", "70000"}, {}, "--login-port: \"70000\" is not a port from 1 to 65535"},
      {{"--web-port", "9x"}, {}, "--web-port: \"9x\" is not a port from 1 to 65535"},
      {{"--web", "127.0.0.1:9x"}, {}, "--web: \"9x\" is not a port from 1 to 65535"},
      {{"--login-host", "a b"}, {}, "--login-host: \"a b\" is not a host name"},
      {{"--login", "a b:1"}, {}, "--login: \"a b\" is not a host name"},
      {{"--web-host", "::1"}, {}, "not a host name"},
      {{"--login-host", ""}, {}, "--login-host needs a value that is not empty"},
      {{"--web-port"}, {}, "--web-port needs a value"},
      {{"--webport", "1"}, {}, "unknown option \"--webport\""},
      {{"--w"}, {}, "unknown option"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    DesktopOptions desktop;
    BotOptions bot;
    std::string desktopError, botError;
    const bool desktopOk = ParseDesktopOptions(c.args, desktop, desktopError);
    const bool botOk = ParseBotOptions(c.args, bot, botError);
    // Compared for accepted rows too. Because the texts must be identical, this table can hold
    // only arguments that both programs treat alike.
    EXPECT_EQ(desktopError, botError) << joined;
    if (c.reason == nullptr) {
      ASSERT_TRUE(desktopOk && botOk) << joined << "-> " << desktopError << botError;
      for (const ServerAddresses* got : {&desktop.servers, &bot.servers}) {
        EXPECT_EQ(got->loginHost, c.expected.loginHost) << joined;
        EXPECT_EQ(got->loginPort, c.expected.loginPort) << joined;
        EXPECT_EQ(got->webHost, c.expected.webHost) << joined;
        EXPECT_EQ(got->webPort, c.expected.webPort) << joined;
      }
    } else {
      // Neither parser may accept the row. Searching the desktop message is enough, as the bot's
      // was already compared with it.
      EXPECT_FALSE(desktopOk || botOk) << joined;
      EXPECT_NE(desktopError.find(c.reason), std::string::npos) << joined << "-> " << desktopError;
    }
  }
  for (const std::string& usage : {DesktopUsage("ddz"), BotUsage("ddz-bot")}) {
    EXPECT_NE(usage.find("--login HOST:PORT"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--web-host HOST --web-port PORT"), std::string::npos) << usage;
  }
}

TEST(DesktopOptionsTest, MovesOnlyUrlsOfTheOldAuthority) {
  struct Case {
    const char* url;
    const char* expected;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9180/voice/", "http://10.1.2.3:81/voice/"},
      {"http://LOCALHOST:9180?x=1", "http://10.1.2.3:81?x=1"},
      {"http://127.0.0.1:9180", "http://10.1.2.3:81"},
      {"http://127.0.0.1:91800/voice/", "http://127.0.0.1:91800/voice/"},
      {"http://cdn.example:9180/voice/", "http://cdn.example:9180/voice/"},
      {"no scheme", "no scheme"},
  };
  for (const Case& c : cases) {
    // The old authority is lower case for the LOCALHOST row, which is what makes that row a test
    // of case.
    const std::string from = std::string(c.url).find("LOCALHOST") != std::string::npos
                                 ? "localhost:9180"
                                 : "127.0.0.1:9180";
    EXPECT_EQ(MoveUrlAuthority(c.url, from, "10.1.2.3:81"), c.expected) << c.url;
  }
}

TEST(DesktopOptionsTest, AddressesReachTheConfigurationAndTheSession) {
  engine::FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
  CGlobal::ResetForTests();
  CGameConfigFlags::getInstance()->ResetForTests();
  CGlobal* global = CGlobal::getInstance();
  // The web address before any change. The two assertions below are preconditions: if the served
  // URLs did not start with it, the later checks that they move along would mean nothing. A find
  // result of 0 means "starts with", and the closing slash keeps a longer port from matching.
  const std::string web =
      global->GetMainConfig("webservice_ip") + ":" + global->GetMainConfig("webservice_port");
  ASSERT_EQ(global->GetMainConfig("voice_pack_url").find("http://" + web + "/"), 0u)
      << "the shipped voice pack address is served by the shipped web address";
  ASSERT_EQ(global->GetText("NL_TurnTable_ImageURL").find("http://" + web + "/"), 0u)
      << "the shipped prize picture address is served by the shipped web address";

  DesktopOptions options;
  std::string error;
  ASSERT_TRUE(ParseDesktopOptions({"--login", "127.0.0.2:4000", "--web", "127.0.0.3:5000"}, options,
                                  error));
  ApplyServerAddresses(options.servers, "ddz");
  EXPECT_EQ(global->GetMainConfig("login_ip"), "127.0.0.2");
  EXPECT_EQ(global->GetMainConfig("login_port"), "4000");
  EXPECT_EQ(CGameConfigFlags::getInstance()->getLoginSvrAddrPort(), "127.0.0.2:4000");
  EXPECT_EQ(global->GetMainConfig("webservice_ip"), "127.0.0.3");
  EXPECT_EQ(global->GetMainConfig("webservice_url"), "127.0.0.3");
  EXPECT_EQ(global->GetMainConfig("webservice_port"), "5000");
  EXPECT_EQ(global->GetMainConfig("voice_pack_url").find("http://127.0.0.3:5000/"), 0u);
  // The whole string is compared here, so the %d placeholder must come through the move untouched.
  EXPECT_EQ(global->GetText("NL_TurnTable_ImageURL"), "http://127.0.0.3:5000/res/prop/%d.png");

  // A port alone keeps the host given before, and the served addresses follow again.
  BotOptions bot;
  ASSERT_TRUE(ParseBotOptions({"--login-port", "4001", "--web-port", "5001"}, bot, error));
  ApplyServerAddresses(bot.servers, "ddz-bot");
  EXPECT_EQ(CGameConfigFlags::getInstance()->getLoginSvrAddrPort(), "127.0.0.2:4001");
  EXPECT_EQ(global->GetMainConfig("webservice_ip"), "127.0.0.3");
  EXPECT_EQ(global->GetMainConfig("voice_pack_url").find("http://127.0.0.3:5001/"), 0u);
  EXPECT_EQ(global->GetText("NL_TurnTable_ImageURL"), "http://127.0.0.3:5001/res/prop/%d.png");

  CGlobal::ResetForTests();
  CGameConfigFlags::getInstance()->ResetForTests();
  engine::FileUtils::resetForTests();
}

}  // namespace
