// ddz-bot and a server that falls silent: the server is stopped (SIGSTOP) before it could
// send its first keep-alive, the bot closes the silent connection once the stall time has
// passed since the connection was made, and after the server goes on (SIGCONT) the bot
// logs in again and plays its hand.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "BotProcess.h"
#include "ServerProcess.h"

namespace e2e {
namespace {

// Longer than the server's keep-alive interval (5 s), so a live server never trips it.
constexpr int kStallSeconds = 8;
const double kBotSeconds = 120 * kSlowdown;

// Waits up to `seconds` for `needle` in the bot's log.
bool WaitForLog(const BotProcess& bot, const std::string& needle, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (bot.Stderr().find(needle) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(BotStall, ASilentServerIsNoticedFromTheConnectionsStartAndTheBotComesBack) {
  TempFolder folder;
  ServerProcess server;
  ServerOptions options;
  options.testHooks = false;
  std::string error;
  ASSERT_TRUE(server.Start(DDZ_SERVER_BIN, folder.path(), options, error)) << error;

  const std::string dataDir = folder.path() + "/bot";
  std::filesystem::create_directories(dataDir);
  std::vector<std::string> args = BotArguments(server.LoginPort(), server.WebPort(), dataDir, 1,
                                               static_cast<int>(kBotSeconds));
  args.insert(args.end(), {"--stall-s", std::to_string(kStallSeconds)});

  // Stopped before the bot connects: the kernel still accepts the connection, but no
  // keep-alive (nor any answer) ever comes on it.
  ASSERT_TRUE(server.Signal(SIGSTOP));
  BotProcess bot;
  ASSERT_TRUE(bot.Start(DDZ_BOT_BIN, args, dataDir + "/run", error)) << error;
  const auto stopped = std::chrono::steady_clock::now();
  const bool noticed = WaitForLog(bot, "heart break is timeout close socket",
                                  kStallSeconds + 20 * kSlowdown);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
  const bool reconnecting =
      noticed && WaitForLog(bot, "connection down (state 1), logging in again", 10 * kSlowdown);
  server.Signal(SIGCONT);
  EXPECT_TRUE(noticed) << "the bot never closed the silent connection\n" << Tail(bot.Stderr());
  EXPECT_GE(waited, kStallSeconds - 1) << "closed before the stall time";
  EXPECT_TRUE(reconnecting) << "the closed connection was not logged in again\n"
                            << Tail(bot.Stderr());

  // The server goes on: the session's watchdog logs in again and the hand is played.
  ASSERT_TRUE(bot.Wait(kBotSeconds + 30)) << Tail(bot.Stderr());
  EXPECT_TRUE(WIFEXITED(bot.Status()) && WEXITSTATUS(bot.Status()) == 0)
      << DescribeStatus(bot.Status()) << "\n" << Tail(bot.Stderr());
  BotSummary summary;
  ASSERT_TRUE(ParseSummary(bot.Stdout(), summary)) << bot.Stdout() << Tail(bot.Stderr());
  EXPECT_EQ(summary.hands, 1);
  EXPECT_FALSE(HasSanitizerReport(bot.Stderr())) << Tail(bot.Stderr());

  const int status = server.Stop();
  EXPECT_TRUE(ExitedCleanly(status)) << DescribeStatus(status) << "\n" << server.LogTail();
}

}  // namespace
}  // namespace e2e
