// The command line of the desktop program `ddz`.
//
// Threads: any (pure parsing).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CommandLine.h"

enum class WindowChoice {
  Auto,       // a window when a display exists, offscreen otherwise
  Windowed,   // a window, or an error
  Offscreen,  // no window
};

// How the 800 x 480 design fills a window of another shape.
enum class WindowFit {
  Letterbox,  // the aspect kept, black bars on the spare sides (the desktop's default)
  Stretch,    // stretched on each axis to fill the window
};

enum class AutoPlayMode {
  Hints,    // the local seat asks for a hint and plays it, or passes
  Trustee,  // the local seat switches trustee on and lets the server play
};

// The game the autoplay enters from the lobby.
enum class AutoPlayKind {
  Classic,   // a classic room (kind 203), through "item2" or quick start
  Wildcard,  // a wildcard room (kind 2001), through "item1"
};

// "classic" or "wildcard", for log and progress lines.
const char* AutoPlayKindName(AutoPlayKind kind);

struct DesktopOptions {
  ServerAddresses servers;

  std::string dataDir;    // empty: the user's data folder
  std::string resources;  // empty: the program's default
  WindowChoice window = WindowChoice::Auto;
  WindowFit fit = WindowFit::Letterbox;
  int windowWidth = 800;  // the surface's first size, in pixels
  int windowHeight = 480;
  bool traceSounds = false;  // a log line per music or effect played
  double seconds = 0;       // 0: until the window closes or the program is interrupted
  std::string screenshots;  // empty: no screenshots
  std::map<std::string, std::string> device;

  bool autoplay = false;
  int hands = 3;
  int timeoutSeconds = 300;
  AutoPlayMode mode = AutoPlayMode::Hints;
  AutoPlayKind kind = AutoPlayKind::Classic;

  bool help = false;
};

// Fills `options` from the arguments after the program name. False with a message in
// `error` when the command line is not usable.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options,
                         std::string& error);

// The usage text, for --help and after an error.
std::string DesktopUsage(const std::string& program);
