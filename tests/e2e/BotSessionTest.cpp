// ddz-bot processes against the real server: a guest account registered on the first run
// and remembered by the next run from the same data folder, typed accounts refused with
// the server's text and exit status 1; ddz-server's own command line.
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BotProcess.h"
#include "ServerDatabase.h"
#include "ServerProcess.h"

namespace e2e {
namespace {

// 90 seconds, or 360 in a sanitized build. The bot gets this as its own --timeout-s, while RunBot
// waits 30 seconds longer before it kills.
const double kBotSeconds = 90 * kSlowdown;

// What remains of a run after its BotProcess is gone. The status stays -1 when the bot could not
// be started.
struct BotResult {
  int status = -1;
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Turns a waitpid status into the exit code. -1 stands for a child with no status or one ended by
// a signal, so it never equals a real exit code, which lies between 0 and 255.
int ExitCode(int status) { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// GoogleTest builds a new fixture for each test, so each has its own folder, server and account
// store, and the counts of PeopleInStore() start afresh.
class BotSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    ServerOptions options;
    options.robotDelayMs = 0;
    options.testHooks = false;
    std::string error;
    // A fatal failure here skips the test body, but TearDown() still runs.
    ASSERT_TRUE(server_.Start(DDZ_SERVER_BIN, folder_.path(), options, error)) << error;
  }

  void TearDown() override {
    // The server is stopped before its log is read, so that reports written during shutdown, such
    // as those of LeakSanitizer, are looked at too.
    const int status = server_.Stop();
    EXPECT_TRUE(ExitedCleanly(status)) << "ddz-server ended with " << DescribeStatus(status);
    const std::string log = server_.LogTail(static_cast<size_t>(-1));
    EXPECT_FALSE(HasSanitizerReport(log)) << Tail(log);
    if (HasFailure()) std::cout << "---- ddz-server log (tail) ----\n" << Tail(log) << "\n";
  }

  // One bot run from the data folder `name` (kept between runs), with `extra` options.
  BotResult RunBot(const std::string& name, const std::vector<std::string>& extra) {
    const std::string dataDir = folder_.path() + "/" + name;
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> args = BotArguments(server_.LoginPort(), server_.WebPort(), dataDir,
                                                 1, static_cast<int>(kBotSeconds));
    args.insert(args.end(), extra.begin(), extra.end());
    BotProcess bot;
    std::string error;
    BotResult result;
    // The run number keeps the output files of two runs from the same data folder apart:
    // "run1.out", then "run2.out".
    const std::string prefix = dataDir + "/run" + std::to_string(++runs_);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // BotResult, hence ADD_FAILURE and an explicit return.
    if (!bot.Start(DDZ_BOT_BIN, args, prefix, error)) {
      ADD_FAILURE() << error;
      return result;
    }
    // The result is not needed here: a bot that had to be killed is reported through timedOut.
    bot.Wait(kBotSeconds + 30);
    result.status = bot.Status();
    result.timedOut = bot.TimedOut();
    result.out = bot.Stdout();
    result.err = bot.Stderr();
    EXPECT_FALSE(HasSanitizerReport(result.err)) << Tail(result.err);
    return result;
  }

  long long PeopleInStore() {
    ServerDatabase db(server_.DatabasePath());
    EXPECT_TRUE(db.IsOpen()) << db.OpenError();
    // Rows marked as robots are left out, so the number covers only accounts registered by
    // clients.
    return db.Number("SELECT COUNT(*) FROM accounts WHERE robot = 0", {});
  }

  TempFolder folder_;
  ServerProcess server_;
  int runs_ = 0;
};

// Only the bot process is restarted; the server runs on through all three runs. The user id in the
// summary shows which account was used, and the store's count shows whether a new one was made.
TEST_F(BotSession, GuestRegistersAndTheRememberedAccountLogsInAgainAfterARestart) {
  const BotResult first = RunBot("device", {"--quiet"});
  ASSERT_EQ(ExitCode(first.status), 0) << DescribeStatus(first.status) << "\n" << Tail(first.err);
  BotSummary one;
  ASSERT_TRUE(ParseSummary(first.out, one)) << first.out;
  EXPECT_NE(one.user, 0u);
  EXPECT_EQ(one.hands, 1);
  EXPECT_EQ(ParseHands(first.out).size(), 1u);
  EXPECT_EQ(PeopleInStore(), 1) << "the first run registered one guest";

  // The same data folder again: the remembered account, no second guest.
  const BotResult second = RunBot("device", {"--quiet"});
  ASSERT_EQ(ExitCode(second.status), 0) << DescribeStatus(second.status) << "\n"
                                        << Tail(second.err);
  BotSummary two;
  ASSERT_TRUE(ParseSummary(second.out, two)) << second.out;
  EXPECT_EQ(two.user, one.user);
  EXPECT_EQ(PeopleInStore(), 1);

  // Another data folder is another device: a new guest.
  const BotResult other = RunBot("other-device", {"--quiet"});
  ASSERT_EQ(ExitCode(other.status), 0) << Tail(other.err);
  BotSummary three;
  ASSERT_TRUE(ParseSummary(other.out, three)) << other.out;
  EXPECT_NE(three.user, one.user);
  EXPECT_EQ(PeopleInStore(), 2);
}

// A guest is registered first so that its account name, read from the store, is known to exist.
// The first case then fails on the password alone, the second on the name.
TEST_F(BotSession, TypedAccountWithAWrongPasswordOrUnknownIsRefusedWithTheServersText) {
  const BotResult owner = RunBot("owner", {"--quiet"});
  ASSERT_EQ(ExitCode(owner.status), 0) << Tail(owner.err);
  BotSummary summary;
  ASSERT_TRUE(ParseSummary(owner.out, summary)) << owner.out;
  std::string account;
  {
    ServerDatabase db(server_.DatabasePath());
    std::string error;
    const auto rows = db.Query("SELECT account FROM accounts WHERE user_id = ?1",
                               {std::to_string(summary.user)}, error);
    ASSERT_EQ(rows.size(), 1u) << error;
    account = rows[0][0];
  }
  ASSERT_FALSE(account.empty());

  struct Case {
    const char* name;
    std::string account;
    const char* text;
  };
  // The unknown name ends in the owner's user id: for user 7 it is "nobody_here_7".
  const Case cases[] = {
      {"wrong password", account, "密码错误，请重新输入"},
      {"unknown account", "nobody_here_" + std::to_string(summary.user), "账号不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a data folder of its own, so no account remembered by an earlier run can be
    // used. The space in the folder name does no harm, as no shell splits the arguments.
    const BotResult refused =
        RunBot(std::string("typed-") + c.name,
               {"--quiet", "--account", c.account, "--password", "not-the-password"});
    EXPECT_FALSE(refused.timedOut);
    // Exactly 1 tells a refusal from a crash, which gives -1, and from a binary that could not be
    // executed, which gives 127.
    EXPECT_EQ(ExitCode(refused.status), 1) << DescribeStatus(refused.status);
    EXPECT_NE(refused.err.find(c.text), std::string::npos) << refused.err;
    BotSummary none;
    EXPECT_FALSE(ParseSummary(refused.out, none)) << refused.out;
    EXPECT_TRUE(ParseHands(refused.out).empty());
  }
  EXPECT_EQ(PeopleInStore(), 1) << "a refused logon registers nobody";
}

// Uses BotProcess to run the server binary itself, without the fixture, as each of these command
// lines must make it exit at once.
TEST(ServerCommandLine, HelpGoesToStdoutAndAMissingValueIsAnError) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    bool usageOnStdout;
  };
  // --help counts even after another valid option. An option without its value and an unknown
  // option both end with status 2 and the usage text on stderr.
  const Case cases[] = {
      {{"--help"}, 0, true},
      {{"--seed", "1", "--help"}, 0, true},
      {{"--robots"}, 2, false},
      {{"--no-such-option", "1"}, 2, false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    BotProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(DDZ_SERVER_BIN, c.args, folder.path() + "/run" + std::to_string(++run),
                             error))
        << error;
    // Wait() is true only when the process ended by itself, so a server that began serving instead
    // would fail here once the bound passed.
    ASSERT_TRUE(server.Wait(30 * kSlowdown));
    EXPECT_EQ(ExitCode(server.Status()), c.exitCode) << DescribeStatus(server.Status());
    const std::string out = server.Stdout();
    const std::string err = server.Stderr();
    // `usage` is the stream that must hold the help text and `quiet` the one that must not, so the
    // same checks serve both kinds of case.
    const std::string& usage = c.usageOnStdout ? out : err;
    const std::string& quiet = c.usageOnStdout ? err : out;
    EXPECT_NE(usage.find("usage: ddz-server"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_EQ(quiet.find("usage:"), std::string::npos) << quiet;
    EXPECT_EQ(out.find("login_port="), std::string::npos) << "no server was started";
  }
}

}  // namespace
}  // namespace e2e
