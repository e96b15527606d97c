#include "BotOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A whole decimal number within [low, high].
bool ParseNumber(const std::string& text, long low, long high, long& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseBotOptions(const std::vector<std::string>& args, BotOptions& options,
                     std::string& error) {
  bool accountGiven = false, passwordGiven = false, roomGiven = false, kindGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](long low, long high, long& out) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseNumber(text, low, high, out)) {
        error = arg + " needs a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not \"" + text + "\"";
        return false;
      }
      return true;
    };
    long n = 0;
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--trustee") {
      options.trustee = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--login-host") {
      if (!value(options.loginHost)) return false;
    } else if (arg == "--login-port") {
      if (!number(1, 65535, n)) return false;
      options.loginPort = std::to_string(n);
    } else if (arg == "--web-host") {
      if (!value(options.webHost)) return false;
    } else if (arg == "--web-port") {
      if (!number(1, 65535, n)) return false;
      options.webPort = std::to_string(n);
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--resources") {
      if (!value(options.resources)) return false;
    } else if (arg == "--account") {
      if (!value(options.account)) return false;
      accountGiven = true;
    } else if (arg == "--password") {
      if (!value(options.password)) return false;
      passwordGiven = true;
    } else if (arg == "--room") {
      if (!number(1, 65535, n)) return false;
      options.room = static_cast<uint16_t>(n);
      roomGiven = true;
    } else if (arg == "--kind") {
      if (!number(0, 65535, n)) return false;
      if (n != 203 && n != 2001) {
        error = "--kind is 203 (classic) or 2001 (wildcard), not " + std::to_string(n);
        return false;
      }
      options.kind = static_cast<uint16_t>(n);
      kindGiven = true;
    } else if (arg == "--hands") {
      if (!number(1, 100000, n)) return false;
      options.hands = static_cast<int>(n);
    } else if (arg == "--timeout-s") {
      if (!number(1, 86400, n)) return false;
      options.timeoutSeconds = static_cast<int>(n);
    } else if (arg == "--stall-s") {
      if (!number(1, 3600, n)) return false;
      options.stallSeconds = static_cast<int>(n);
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  if (accountGiven != passwordGiven || (accountGiven && options.account.empty())) {
    error = "--account and --password go together";
    return false;
  }
  if (roomGiven && kindGiven) {
    error = "give --room or --kind, not both";
    return false;
  }
  return true;
}

std::string BotUsage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  --login-host H --login-port P   the login server (default: main configuration)\n"
         "  --web-host H --web-port P       the web service (default: main configuration)\n"
         "  --data-dir DIR      writable folder; each bot process needs its own\n"
         "  --resources DIR     the Resources folder (default: the source tree's)\n"
         "  --account NAME --password PW    log in with this account (default: the\n"
         "                      remembered account, or a new guest account)\n"
         "  --room SERVERID     enter this room, or\n"
         "  --kind 203|2001     the first room of this kind (default 203, classic)\n"
         "  --hands N           hands to play (default 3)\n"
         "  --trustee           let the server play the hands\n"
         "  --timeout-s N       give up after N seconds (default 300)\n"
         "  --stall-s N         close a connection the server has been silent on for N\n"
         "                      seconds (no keep-alive since it was made or since the last\n"
         "                      one) and log in again (default 40)\n"
         "  --quiet             no console log, only the results\n"
         "  --help              this text\n"
         "exit status: 0 done, 1 logon refused, 2 time-out or other failure\n";
}
