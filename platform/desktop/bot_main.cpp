// The headless player `ddz-bot`: the client core without a window. It sets up the files
// and the desktop device host as `ddz` does, points the configuration at the servers of
// the command line, and runs the director in real time until the player is done, fails,
// is interrupted or runs out of time.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BotOptions.h"
#include "CBotController.h"
#include "CDesktopDeviceHost.h"
#include "DesktopAddresses.h"
#include "base/net/CNetProxy.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 480;

// The signal handler's whole work is this store; the frame callback in main() reads the flag and
// ends the director from ordinary code.
std::atomic<bool> g_stopRequested{false};

void RequestStop(int) { g_stopRequested = true; }

// Gives "res/" for both "res" and "res/"; an empty path stays empty instead of turning into the
// root folder.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

void PrintLine(const std::string& line) {
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
}

void PrintError(const std::string& text) {
  std::fprintf(stderr, "ddz-bot: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  BotOptions options;
  std::string error;
  if (!ParseBotOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    PrintError(error);
    std::fputs(BotUsage(argv[0]).c_str(), stderr);
    return CBotController::kExitFailed;
  }
  if (options.help) {
    std::fputs(BotUsage(argv[0]).c_str(), stdout);
    return 0;
  }
  // The log sink is replaced before the first use of the engine's files. Progress and error lines
  // bypass it through PrintLine and PrintError, so a quiet run still reports.
  if (options.quiet) engine::setLogSink([](const std::string&) {});
  if (options.resources.empty()) options.resources = DDZ_DEFAULT_RESOURCES;

  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({WithSlash(options.resources)});
  if (!files->isFileExist("config/main_config.xml")) {
    PrintError("no config/main_config.xml under " + options.resources);
    return CBotController::kExitFailed;
  }
  // An empty dataDir skips the call and keeps the default folder. getWritablePath() is read
  // afterwards, so the device host gets whichever folder is in force.
  if (!options.dataDir.empty() && !files->setWritablePath(WithSlash(options.dataDir))) {
    PrintError("cannot use " + options.dataDir + " as the writable folder");
    return CBotController::kExitFailed;
  }
  const std::string writable = files->getWritablePath();
  SetDeviceHost(std::make_unique<CDesktopDeviceHost>(writable, std::map<std::string, std::string>{}));
  // There is no window to take a size from, so the constant 800 x 480 stands in as the surface.
  AppDelegate::SurfaceCreated(kFrameWidth, kFrameHeight);

  engine::log("ddz-bot: writable folder %s", writable.c_str());
  ApplyServerAddresses(options.servers, "ddz-bot");

  BotSettings settings;
  settings.account = options.account;
  settings.password = options.password;
  settings.room = options.room;
  settings.kind = options.kind;
  settings.hands = options.hands;
  settings.trustee = options.trustee;
  settings.match = options.match;
  settings.collect = options.collect;
  settings.stallSeconds = options.stallSeconds;
  CBotController bot(settings, PrintLine);

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  engine::Director* director = engine::Director::getInstance();
  // Only the address matters: it is the key that ties scheduleUpdate to the unscheduleUpdate after
  // the run.
  static const int frameKey = 0;
  // The callback holds `bot` and `director` by reference, so it must be unscheduled before main()
  // returns. The bot updates first, so a run that finishes in the frame of a signal still counts
  // as finished.
  director->getScheduler().scheduleUpdate(&frameKey, 0, [&](float dt) {
    bot.Update(dt);
    if (bot.GetState() != CBotController::State::Running || g_stopRequested) director->end();
  });

  bot.Start();
  // The wall clock, not game time, bounds the run.
  const auto started = std::chrono::steady_clock::now();
  director->run(options.timeoutSeconds);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  director->getScheduler().unscheduleUpdate(&frameKey);

  // The bot's own code stands when it is done or failed. A bot still Running here was cut short,
  // by a signal or the time limit, and the code becomes kExitFailed. The cast drops the fraction,
  // so 300.9 s prints as 300.
  int code = bot.ExitCode();
  if (bot.GetState() == CBotController::State::Failed) {
    PrintError(bot.FailureReason());
  } else if (bot.GetState() == CBotController::State::Running) {
    code = CBotController::kExitFailed;
    PrintError(std::string(g_stopRequested ? "interrupted" : "timed out") + " after " +
               std::to_string(static_cast<int>(elapsed)) + " s while " + bot.Describe() + " (" +
               std::to_string(bot.HandsReported()) + " of " + std::to_string(options.hands) +
               " hands settled)");
  }
  CNetProxy::getInstance()->StopNet();
  return code;
}
