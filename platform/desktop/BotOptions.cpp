#include "BotOptions.h"

bool ParseBotOptions(const std::vector<std::string>& args, BotOptions& options,
                     std::string& error) {
  bool accountGiven = false, passwordGiven = false, roomGiven = false, kindGiven = false;
  CommandLineCursor cursor(args);
  while (!cursor.Done()) {
    const std::string& arg = cursor.Take();
    auto value = [&](std::string& out) { return cursor.Value(out, error); };
    long n = 0;
    auto number = [&](long low, long high) { return cursor.Number(low, high, n, error); };
    const auto address = cursor.TakeServerAddress(options.servers, error);
    if (address == CommandLineCursor::Match::Refused) return false;
    if (address == CommandLineCursor::Match::Taken) continue;
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--trustee") {
      options.trustee = true;
    } else if (arg == "--collect") {
      options.collect = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--resources") {
      if (!value(options.resources)) return false;
    } else if (arg == "--account") {
      if (!value(options.account)) return false;
      accountGiven = true;
    } else if (arg == "--password") {
      if (!cursor.Value(options.password, error, true)) return false;
      passwordGiven = true;
    } else if (arg == "--room") {
      if (!number(1, 65535)) return false;
      options.room = static_cast<uint16_t>(n);
      roomGiven = true;
    } else if (arg == "--kind") {
      if (!number(0, 65535)) return false;
      if (n != 203 && n != 2001) {
        error = "--kind is 203 (classic) or 2001 (wildcard), not " + std::to_string(n);
        return false;
      }
      options.kind = static_cast<uint16_t>(n);
      kindGiven = true;
    } else if (arg == "--hands") {
      if (!number(1, 100000)) return false;
      options.hands = static_cast<int>(n);
    } else if (arg == "--match") {
      if (!number(1, 65535)) return false;
      options.match = static_cast<uint32_t>(n);
    } else if (arg == "--timeout-s") {
      if (!number(1, 86400)) return false;
      options.timeoutSeconds = static_cast<int>(n);
    } else if (arg == "--stall-s") {
      if (!number(1, 3600)) return false;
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
  if (options.match != 0 && !roomGiven) {
    error = "--match needs the --room of the match";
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
         " [options]\n" +
         ServerAddressUsage() +
         "  --data-dir DIR       writable folder; each bot process needs its own\n"
         "  --resources DIR      the Resources folder (default: the source tree's)\n"
         "  --account NAME --password PW    log in with this account (default: the\n"
         "                       remembered account, or a new guest account)\n"
         "  --room SERVERID      enter this room, or\n"
         "  --kind 203|2001      the first room of this kind (default 203, classic)\n"
         "  --hands N            hands to play (default 3)\n"
         "  --trustee            let the server play the hands\n"
         "  --match ID           sign up for match ID in --room and play it to its end\n"
         "  --collect            after the hands, take the fulfilled tasks' rewards and spin\n"
         "                       the lucky wheel\n"
         "  --timeout-s N        give up after N seconds (default 300)\n"
         "  --stall-s N          close a connection the server has been silent on for N\n"
         "                       seconds (no keep-alive since it was made or since the last\n"
         "                       one) and log in again (default 40)\n"
         "  --quiet              no console log, only the results\n"
         "  --help               this text\n"
         "exit status: 0 done, 1 logon refused, 2 time-out or other failure\n";
}
