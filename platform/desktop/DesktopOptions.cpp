/*
 * Turns the argument list into DesktopOptions and supplies the matching help text. The parser
 * takes one option at a time from a CommandLineCursor, offers it to the shared address parsing
 * first and then compares it with the program's own options. Flags record which options were
 * given, since a field's value alone cannot tell a default from an explicit choice. Rules between
 * options are checked once the loop is done.
 */
#include "DesktopOptions.h"

#include <cerrno>
#include <cstdlib>

const char* AutoPlayKindName(AutoPlayKind kind) {
  return kind == AutoPlayKind::Wildcard ? "wildcard" : "classic";
}

// Fields are filled in as the options are met, so after a false return `options` may hold part of
// the command line and should not be used. Repeating an option is allowed and the later value
// wins, except that the two window choices exclude each other.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options,
                         std::string& error) {
  bool windowGiven = false, secondsGiven = false;
  bool handsGiven = false, timeoutGiven = false, modeGiven = false, kindGiven = false;
  CommandLineCursor cursor(args);
  while (!cursor.Done()) {
    const std::string& arg = cursor.Take();
    auto value = [&](std::string& out) { return cursor.Value(out, error); };
    // Reads into a long and narrows it afterwards; the limits passed below, 86400 at most, fit an
    // int. `out` keeps its former value when the number is refused.
    auto number = [&](long low, long high, int& out) {
      long n = 0;
      if (!cursor.Number(low, high, n, error)) return false;
      out = static_cast<int>(n);
      return true;
    };
    auto window = [&](WindowChoice choice) {
      // Only a differing second choice is an error; giving --offscreen twice is accepted.
      if (windowGiven && options.window != choice) {
        error = "give --offscreen or --windowed, not both";
        return false;
      }
      windowGiven = true;
      options.window = choice;
      return true;
    };
    // Comes before the comparisons below because an address option would otherwise end as unknown.
    // On NotThis the cursor has not moved, so the branches can still read the option's value.
    const auto address = cursor.TakeServerAddress(options.servers, error);
    if (address == CommandLineCursor::Match::Refused) return false;
    if (address == CommandLineCursor::Match::Taken) continue;
    std::string text;
    if (arg == "--help") {
      // Parsing goes on after --help, so a bad option elsewhere on the line still makes the whole
      // call fail.
      options.help = true;
    } else if (arg == "--offscreen") {
      if (!window(WindowChoice::Offscreen)) return false;
    } else if (arg == "--windowed") {
      if (!window(WindowChoice::Windowed)) return false;
    } else if (arg == "--fit") {
      if (!value(text)) return false;
      if (text == "letterbox") {
        options.fit = WindowFit::Letterbox;
      } else if (text == "stretch") {
        options.fit = WindowFit::Stretch;
      } else {
        error = "--fit is letterbox or stretch, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--window-size") {
      if (!value(text)) return false;
      const size_t x = text.find('x');
      long width = 0, height = 0;
      // The split is at the first 'x': "800x480" gives 800 and 480, while "800x480x2" leaves
      // "480x2", which is refused because it is not all digits.
      if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), 100, 8192, width) ||
          !ParseWholeNumber(text.substr(x + 1), 100, 8192, height)) {
        error = "--window-size needs WIDTHxHEIGHT, each from 100 to 8192, not \"" + text + "\"";
        return false;
      }
      options.windowWidth = static_cast<int>(width);
      options.windowHeight = static_cast<int>(height);
    } else if (arg == "--trace-sounds") {
      options.traceSounds = true;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--resources") {
      if (!value(options.resources)) return false;
    } else if (arg == "--screenshots") {
      if (!value(options.screenshots)) return false;
    } else if (arg == "--seconds") {
      if (!value(text)) return false;
      char* end = nullptr;
      errno = 0;
      const double seconds = std::strtod(text.c_str(), &end);
      // Each part stops a different input: no number at all, text left after the number such as
      // "5s", and a value out of double's range. Writing !(seconds > 0) instead of seconds <= 0
      // also refuses "nan", for which every ordered comparison is false; "inf" fails the upper
      // limit.
      if (end == text.c_str() || *end != '\0' || errno != 0 || !(seconds > 0) || seconds > 86400) {
        error = "--seconds needs a number above 0 and at most 86400, not \"" + text + "\"";
        return false;
      }
      options.seconds = seconds;
      secondsGiven = true;
    } else if (arg == "--device") {
      if (!value(text)) return false;
      const size_t eq = text.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--device needs METHOD=VALUE, not \"" + text + "\"";
        return false;
      }
      // Only the first '=' separates, so "A=b=c" sets A to "b=c". The value may be empty, but an
      // empty method name was refused above. Giving the same method again replaces its value.
      options.device[text.substr(0, eq)] = text.substr(eq + 1);
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--hands") {
      if (!number(1, 1000, options.hands)) return false;
      handsGiven = true;
    } else if (arg == "--timeout-s") {
      if (!number(1, 86400, options.timeoutSeconds)) return false;
      timeoutGiven = true;
    } else if (arg == "--autoplay-mode") {
      if (!value(text)) return false;
      if (text == "hints") {
        options.mode = AutoPlayMode::Hints;
      } else if (text == "trustee") {
        options.mode = AutoPlayMode::Trustee;
      } else {
        error = "--autoplay-mode is hints or trustee, not \"" + text + "\"";
        return false;
      }
      modeGiven = true;
    } else if (arg == "--kind") {
      if (!value(text)) return false;
      if (text == "classic") {
        options.kind = AutoPlayKind::Classic;
      } else if (text == "wildcard") {
        options.kind = AutoPlayKind::Wildcard;
      } else {
        error = "--kind is classic or wildcard, not \"" + text + "\"";
        return false;
      }
      kindGiven = true;
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // Checked after the loop so that the order does not matter: "--hands 5 --autoplay" is as good as
  // the reverse. The given flags are needed here because "--hands 3" would look the same as the
  // default.
  if (!options.autoplay && (handsGiven || timeoutGiven || modeGiven || kindGiven)) {
    error = "--hands, --timeout-s, --autoplay-mode and --kind go with --autoplay";
    return false;
  }
  // Autoplay has its own end conditions, so a run length given with it is refused rather than
  // silently ignored.
  if (options.autoplay && secondsGiven) {
    error = "--autoplay ends after its hands or --timeout-s; --seconds does not apply";
    return false;
  }
  return true;
}

// The defaults and exit statuses are literal text and do not follow the option fields, so a
// changed default has to be edited here as well. The address lines come from ServerAddressUsage,
// placed between the literals.
std::string DesktopUsage(const std::string& program) {
  return "usage: " + program +
         " [options]\n" +
         ServerAddressUsage() +
         "  --data-dir DIR       writable folder (default: the user's data folder)\n"
         "  --resources DIR      the Resources folder (default: the source tree's)\n"
         "  --windowed           open a window (the default when a display exists)\n"
         "  --offscreen          run without a window\n"
         "  --window-size WxH    the window's first size in pixels (default 800x480)\n"
         "  --fit F              a window of another shape than 5:3: letterbox (keep the\n"
         "                       aspect between black bars, the default) or stretch\n"
         "  --seconds N          run N seconds of real time, then exit\n"
         "  --trace-sounds       log every music and effect played\n"
         "  --screenshots DIR    save a picture of each scene shown (and of each hand in\n"
         "                       autoplay) into DIR\n"
         "  --autoplay           the local seat plays by itself: log in, enter a room and\n"
         "                       play\n"
         "  --kind K             autoplay: classic (the default) or wildcard rooms\n"
         "  --hands N            autoplay: stop after N hands (default 3)\n"
         "  --timeout-s N        autoplay: give up after N seconds (default 300)\n"
         "  --autoplay-mode M    autoplay: hints (ask for a hint and play it, the default)\n"
         "                       or trustee (let the server play the hands)\n"
         "  --device METHOD=VAL  answer of a device host method (repeatable),\n"
         "                       e.g. --device GetChannelId=12\n"
         "  --help               this text\n"
         "exit status: 0 done, 1 failure or time-out, 2 bad command line,\n"
         "             3 autoplay stopped at a scene that is not built yet\n";
}
