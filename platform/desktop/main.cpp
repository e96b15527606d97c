// The desktop program `ddz`: sets up the files and the device host, opens the window (or
// an offscreen surface), points the client at the servers of the command line, wires the
// client runtime, launches the application as the Android host would on its first
// surface (the start scene runs), and runs the frame loop. With --autoplay the local
// seat plays by itself until the wanted hands are played.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "SceneRouter.h"
#include "CAutoPlayer.h"
#include "CDesktopDeviceHost.h"
#include "CDesktopInput.h"
#include "CDesktopLoop.h"
#include "CScreenshotSaver.h"
#include "CStartupTimer.h"
#include "DesktopAddresses.h"
#include "DesktopOptions.h"
#include "base/net/CNetProxy.h"
#include "engine/core/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/gfx/Window.h"
#include "engine/gfx/audio/MixerAudioEngine.h"
#include "engine/ui/UiInput.h"
#include "lobby/ClientRuntime.h"

namespace {

// Exit codes.
constexpr int kExitDone = 0;
// The usage text in DesktopOptions.cpp lists these numbers for the user; keep the two in step.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitPlaceholder = 3;

// Set by the signal handler and read by the loop's stop check, hence atomic.
std::atomic<bool> g_stopRequested{false};

void RequestStop(int) { g_stopRequested = true; }

std::string WithSlash(std::string path) {
  // The empty path is left alone, because a lone slash would mean the root folder.
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

void PrintLine(const std::string& line) {
  std::fprintf(stdout, "%s\n", line.c_str());
  // Makes each progress line visible at once when the output goes to a pipe or a file.
  std::fflush(stdout);
}

void PrintError(const std::string& text) {
  std::fprintf(stderr, "ddz: %s\n", text.c_str());
  std::fflush(stderr);
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as no display. Only the environment is looked at, so
    // opening a window can still fail after this returns true.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::unique_ptr<engine::Window> OpenSurface(WindowChoice choice, int width, int height) {
  engine::Window::Options window;
  window.title = "斗地主";
  window.width = width;
  window.height = height;
  window.offscreen =
      choice == WindowChoice::Offscreen || (choice == WindowChoice::Auto && !HasDisplay());
  if (choice == WindowChoice::Windowed && !HasDisplay()) {
    engine::log("ddz: no display is set (DISPLAY, WAYLAND_DISPLAY): the window may not be seen");
  }
  std::unique_ptr<engine::Window> surface = engine::Window::create(window);
  if (!surface && !window.offscreen && choice == WindowChoice::Auto) {
    engine::log("ddz: no window could be opened; running offscreen");
    window.offscreen = true;
    surface = engine::Window::create(window);
  }
  return surface;
}

// The result of an autoplay run as an exit code, with its message. `limitReached`: the
// loop ran out of time; otherwise it ended on a signal or because the program was ended
// (the window closed, or a scene ended the application).
int AutoPlayExit(const CAutoPlayer& player, double elapsed, bool limitReached) {
  // The player's own state comes first: if it finished in the very frame in which the time ran
  // out, the run still counts as done. The reasons below apply only to a player that was cut off.
  switch (player.GetState()) {
    case CAutoPlayer::State::Done:
      return kExitDone;
    case CAutoPlayer::State::Placeholder:
      PrintError("autoplay stopped: " + player.StopReason());
      return kExitPlaceholder;
    case CAutoPlayer::State::Failed:
      PrintError("autoplay failed: " + player.StopReason());
      return kExitFailed;
    case CAutoPlayer::State::Running:
      break;
  }
  // The time limit is named first when a signal arrived as well.
  const char* how = limitReached      ? "timed out"
                    : g_stopRequested ? "interrupted"
                                      : "ended by the program (window closed or the scene quit)";
  // Adding 0.5 rounds to the nearest second: 12.6 becomes 13.
  PrintError(std::string("autoplay ") + how + " after " +
             std::to_string(static_cast<int>(elapsed + 0.5)) + " s " + player.Describe());
  return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const CStartupTimer::Clock::time_point mainEntered = CStartupTimer::Clock::now();
  DesktopOptions options;
  std::string error;
  if (!ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    PrintError(error);
    std::fputs(DesktopUsage(argv[0]).c_str(), stderr);
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(DesktopUsage(argv[0]).c_str(), stdout);
    return kExitDone;
  }
  if (options.resources.empty()) options.resources = DDZ_DEFAULT_RESOURCES;

  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({WithSlash(options.resources)});
  if (!files->isFileExist("config/main_config.xml")) {
    PrintError("no config/main_config.xml under " + options.resources);
    return kExitFailed;
  }
  if (!options.dataDir.empty() && !files->setWritablePath(WithSlash(options.dataDir))) {
    PrintError("cannot use " + options.dataDir + " as the writable folder");
    return kExitFailed;
  }
  const std::string writable = files->getWritablePath();
  engine::log("ddz: resources %s, writable folder %s", options.resources.c_str(), writable.c_str());
  SetDeviceHost(std::make_unique<CDesktopDeviceHost>(writable, options.device));

  std::unique_ptr<engine::Window> window =
      OpenSurface(options.window, options.windowWidth, options.windowHeight);
  if (!window) {
    PrintError("cannot open a window or an offscreen surface (see the log above)");
    return kExitFailed;
  }
  window->attachToDirector();  // the frame size the configuration scales by
  CDesktopInput input;
  window->setInputSink(&input);
  if (!window->isOffscreen()) window->setTextInputEnabled(true);
  const char* fitName = options.fit == WindowFit::Letterbox ? "letterbox" : "stretch";
  if (window->isOffscreen()) {
    engine::log("ddz: offscreen %d x %d (fit: %s)", options.windowWidth, options.windowHeight,
                fitName);
  } else {
    engine::log("ddz: window %d x %d (fit: %s)", options.windowWidth, options.windowHeight,
                fitName);
  }

  ApplyServerAddresses(options.servers, "ddz");
  engine::ui::UiInput::install();
  // Offscreen runs are unattended: their sound plays into SDL's dummy driver unless
  // SDL_AUDIODRIVER asks for another (the tests use "disk").
  StartClientRuntime(window->isOffscreen() ? "dummy" : "");
  if (auto* mixer = dynamic_cast<engine::MixerAudioEngine*>(engine::AudioEngine::getInstance())) {
    mixer->setTraceEnabled(options.traceSounds);
  }
  SceneRouter::InstallStartScene();
  AppDelegate::SurfaceCreated(options.windowWidth, options.windowHeight);
  // The application asks for its design's exact fit; a desktop window may keep the
  // aspect instead. Set before the first frame, so no picture is drawn the other way.
  engine::Director::getInstance()->setResolutionPolicy(options.fit == WindowFit::Letterbox
                                                           ? engine::ResolutionPolicy::Letterbox
                                                           : engine::ResolutionPolicy::ExactFit);

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);

  CScreenshotSaver shots(options.screenshots);
  CStartupTimer startup(mainEntered);
  std::unique_ptr<CAutoPlayer> player;
  if (options.autoplay) {
    player =
        std::make_unique<CAutoPlayer>(options.hands, options.mode, options.kind, &shots, PrintLine);
    engine::log("ddz: autoplay of %d %s hands (%s), giving up after %d s", options.hands,
                AutoPlayKindName(options.kind),
                options.mode == AutoPlayMode::Hints ? "hints" : "trustee", options.timeoutSeconds);
  } else if (options.seconds > 0) {
    engine::log("ddz: running for %.1f s", options.seconds);
  }

  auto afterFrame = [&](float dt) {
    startup.AfterFrame();
    shots.WatchScenes(dt);
    if (player) player->Update(dt);
  };
  auto stop = [&] {
    return g_stopRequested.load() || (player && player->GetState() != CAutoPlayer::State::Running);
  };
  const double limit = player ? options.timeoutSeconds : options.seconds;
  const double elapsed = CDesktopLoop::Run(limit, afterFrame, stop);

  const bool limitReached = limit > 0 && elapsed >= limit;
  const int code = player ? AutoPlayExit(*player, elapsed, limitReached) : kExitDone;
  engine::log("ddz: stopped after %.1f s", elapsed);
  player.reset();
  CNetProxy::getInstance()->StopNet();
  engine::AudioEngine::setInstance(nullptr);  // closes the audio device before SDL goes
  return code;
}
