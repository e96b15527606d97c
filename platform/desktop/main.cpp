// The desktop program: sets up the files and the device host, launches the application
// as the Android host would on its first surface, and runs the frame loop.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "CDesktopDeviceHost.h"
#include "base/CGlobal.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

struct Options {
  std::string dataDir;
  std::string resources = DDZ_DEFAULT_RESOURCES;
  bool offscreen = false;
  double seconds = 0;  // 0: until interrupted
  std::map<std::string, std::string> device;
};

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 480;

std::atomic<bool> g_stopRequested{false};

void RequestStop(int) { g_stopRequested = true; }

void PrintUsage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [options]\n"
               "  --data-dir DIR       writable folder (default: the user's data folder)\n"
               "  --resources DIR      the Resources folder (default: the source tree's)\n"
               "  --offscreen          run without a window\n"
               "  --seconds N          run N seconds of real time, then exit\n"
               "  --device METHOD=VAL  answer of a device host method (repeatable),\n"
               "                       e.g. --device GetChannelId=12\n"
               "  --help               this text\n",
               program);
}

// False (after a message) when the command line is not usable.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help") {
      PrintUsage(argv[0]);
      std::exit(0);
    } else if (arg == "--offscreen") {
      options.offscreen = true;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--resources") {
      if (!value(options.resources)) return false;
    } else if (arg == "--seconds") {
      if (!value(text)) return false;
      char* end = nullptr;
      options.seconds = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || !(options.seconds > 0)) {
        std::fprintf(stderr, "--seconds needs a positive number, not \"%s\"\n", text.c_str());
        return false;
      }
    } else if (arg == "--device") {
      if (!value(text)) return false;
      const size_t eq = text.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "--device needs METHOD=VALUE, not \"%s\"\n", text.c_str());
        return false;
      }
      options.device[text.substr(0, eq)] = text.substr(eq + 1);
    } else {
      std::fprintf(stderr, "unknown option \"%s\"\n", arg.c_str());
      return false;
    }
  }
  return true;
}

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage(argv[0]);
    return 2;
  }

  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({WithSlash(options.resources)});
  if (!files->isFileExist("config/main_config.xml")) {
    engine::log("ddz: no config/main_config.xml under %s", options.resources.c_str());
  }
  if (!options.dataDir.empty() && !files->setWritablePath(WithSlash(options.dataDir))) {
    std::fprintf(stderr, "cannot use %s as the writable folder\n", options.dataDir.c_str());
    return 1;
  }
  const std::string writable = files->getWritablePath();
  engine::log("ddz: resources %s, writable folder %s", options.resources.c_str(), writable.c_str());
  SetDeviceHost(std::make_unique<CDesktopDeviceHost>(writable, options.device));

  if (!options.offscreen) {
    engine::log("ddz: there is no window yet; running offscreen");
  }
  AppDelegate::SurfaceCreated(kFrameWidth, kFrameHeight);

  CGlobal* global = CGlobal::getInstance();
  engine::log("ddz: configuration loaded: login server %s:%s, web API %s:%s",
              global->GetMainConfig("login_ip").c_str(),
              global->GetMainConfig("login_port").c_str(),
              global->GetMainConfig("webservice_ip").c_str(),
              global->GetMainConfig("webservice_port").c_str());

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  engine::Director* director = engine::Director::getInstance();
  static const int stopWatcher = 0;
  director->getScheduler().scheduleUpdate(&stopWatcher, 0, [director](float) {
    if (g_stopRequested) director->end();
  });

  if (options.seconds > 0) {
    engine::log("ddz: running for %.1f s", options.seconds);
  } else {
    engine::log("ddz: running until interrupted");
  }
  director->run(options.seconds);
  engine::log("ddz: stopped after %llu frames",
              static_cast<unsigned long long>(director->getTotalFrames()));
  return 0;
}
