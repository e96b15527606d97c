// ddz-server: the local reference server. Parses its options, opens its store, starts
// the web API and the TCP services, prints the ports it got on its first line of output
// ("ddz-server login_port=N web_port=N") and runs until SIGINT or SIGTERM.
// The login service, the gateway and the rooms run on one asio thread; the web API on its own.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "server/net/DdzServices.h"
#include "server/net/RoomCatalog.h"
#include "server/store/CServerStore.h"
#include "server/web/CWebActions.h"
#include "server/web/CWebService.h"

namespace {

// Carries the settings from parseOptions, which checks the values, to main, which copies them into
// the web and service settings. A field whose option is absent keeps the value written here. Where
// -1 stands, main either works out a default itself or leaves the services' own one in place.
struct Options {
  int loginPort = 0;
  int webPort = 0;
  std::string bind = "127.0.0.1";
  std::string db;
  // Feeds two limits in main: the robots at one table, capped at 2, and the robots overall. With 0
  // both become zero.
  int robots = 2;
  int robotDelayMs = 600;
  int turnTimeoutS = 20;
  int readyTimeoutMs = -1;  // -1: the services' default
  int tablesPerRoom = -1;   // -1: the services' default
  std::vector<ddzserver::RoomInfo> rooms = ddzserver::DefaultRooms();  // --room-kinds
  int randomTaskPercent = 100;  // the chance of a random task with a hand
  // Wider than the seed itself, so that -1 can stand beside the full 32-bit range 0 to 4294967295.
  long long seed = -1;  // -1: a fresh seed every run
  bool testHooks = false;  // the tests' web actions that drop a connection or fix a deal
  std::string voicePacks = DDZ_VOICE_PACK_DIR;  // the folder of "1.zip" and "2.zip"
  std::string prizePictures = DDZ_PRIZE_PICTURE_DIR;  // the folder of "<prop id>.png"
  std::string latestVersion;  // empty: every client is told it is current
  std::string upgradeUrl;
  int upgradeWay = 0;  // 0: the device host downloads the package, 1: a browser opens
  bool help = false;
  int codeLifetimeS = 300;  // a phone code expires after this
  int codeIntervalS = 60;   // between two code requests of one number
  int goldBoxHands = 2;     // hands of one game kind that earn a gold box
  int goldBoxesPerDay = 3;  // gold boxes of one game kind a player may open a day
  // Limits of the TCP services (see kUsage); -1: not given.
  int maxConnections = -1;
  int maxPerAddress = 64;
  int packetTimeoutMs = 10000;
  int keepAliveMs = 5000;
  int idleTimeoutMs = 30000;
  int maxPacketsPerSecond = 200;
  // main multiplies this by 1024, so the default of 4096 allows 4194304 bytes.
  int maxSendQueueKb = 4096;
  ddzserver::MatchClock matches;
  int reliefThreshold = 1000;  // gold below this may claim the relief
  int reliefPerDay = 3;
  int reliefGold = 3000;
};

// Descriptors kept back from the connection cap for the store, the web API and the rest.
int descriptorReserve(long long openFiles) { return static_cast<int>(std::min(64LL, openFiles / 2)); }

// Goes to stderr with exit status 2 after a bad option, and to stdout with status 0 for --help.
// The defaults quoted in the text are plain words, so when an initial value in Options changes,
// the text has to be changed with it.
const char kUsage[] =
    "usage: ddz-server [--login-port N] [--web-port N] [--bind ADDRESS] [--db FILE]\n"
    "                  [--robots N] [--robot-delay-ms N] [--turn-timeout-s N] [--seed N]\n"
    "                  [--ready-timeout-ms N] [--tables-per-room N] [--random-task-percent N]\n"
    "                  [--room-kinds both|classic|wildcard]\n"
    "                  [--latest-version X.Y.Z] [--upgrade-url URL] [--upgrade-way 0|1]\n"
    "                  [--voice-packs DIR] [--prize-pictures DIR] [--test-hooks] [--help]\n"
    "                  [--code-lifetime-s N] [--code-interval-s N]\n"
    "                  [--gold-box-hands N] [--gold-boxes-per-day N]\n"
    "                  [--max-connections N] [--max-connections-per-address N]\n"
    "                  [--packet-timeout-ms N] [--keep-alive-ms N] [--idle-timeout-ms N]\n"
    "                  [--max-packets-per-second N] [--max-send-queue-kb N]\n"
    "                  [--matches 0|1] [--match-players N] [--match-fill-ms N]\n"
    "                  [--match-start-ms N] [--match-every-ms N] [--match-come-ms N]\n"
    "                  [--match-hands N]\n"
    "                  [--relief-threshold N] [--relief-per-day N] [--relief-gold N]\n"
    "  ports: 0 picks a free port; --bind defaults to 127.0.0.1 (loopback only)\n"
    "  --room-kinds: the kinds of rooms listed (default both); a new player's guide\n"
    "                hand is played at the wildcard table when only wildcard rooms are\n"
    "                listed\n"
    "  --voice-packs: the folder whose 1.zip and 2.zip are served as /voice/N.zip\n"
    "  --prize-pictures: the folder whose <prop id>.png files are served as /res/prop/<id>.png\n"
    "  --ready-timeout-ms: a seated player who is not ready this long leaves the table\n"
    "                (0: never; default 20000, above the client's own 15 s)\n"
    "  --test-hooks: the web action testdropconnection?userID=N closes that user's\n"
    "                connections, testsetdeal?userID=N&hands=H&wildcard=R&first=C\n"
    "                [&robots=bombs][&task=K] fixes the next deal at that user's table\n"
    "                (and its random task: number K of the server's task list)\n"
    "                testlastpin?mobile=N answers the last unused phone code of N\n"
    "                (tests only; refused unless bound to loopback)\n"
    "  --random-task-percent: the chance that a hand comes with a random task (default\n"
    "                100: every hand; 0: none)\n"
    "  --code-lifetime-s: a phone code expires after this (default 300); --code-interval-s:\n"
    "                the least time between two code requests of one number (default 60)\n"
    "  --gold-box-hands: hands of one game kind that earn the table's gold box (default 2);\n"
    "                --gold-boxes-per-day: boxes of one kind a player may open a day (default 3)\n"
    "  --latest-version: the version CheckVersion announces (default: the client's own,\n"
    "                so no upgrade is offered); --upgrade-url: the address it gives;\n"
    "                --upgrade-way: how the client is told to upgrade\n"
    "  limits of the login service and the rooms (a connection over one is closed):\n"
    "  --max-connections: connections open at once (default 1000, lowered to leave up to 64\n"
    "                descriptors of the process's limit to the store and the web API)\n"
    "  --max-connections-per-address: from one address (default 64)\n"
    "  --packet-timeout-ms: a packet begun must be whole within this (default 10000)\n"
    "  --keep-alive-ms: the keep-alive interval (default 5000); --idle-timeout-ms:\n"
    "                no whole packet for this long closes the connection (default 30000)\n"
    "  --max-packets-per-second: more from one connection is a flood (default 200)\n"
    "  --max-send-queue-kb: memory for the unsent packets of a client that does not\n"
    "                read (default 4096)\n"
    "  matches (rooms 301 quick, 302 free, 303 scheduled; robots fill the field):\n"
    "  --matches: 0 runs none (default 1); --match-players: the field, a multiple of 3\n"
    "                (default 6); --match-fill-ms: robots fill a quick match this long after\n"
    "                its first sign-up (default 30000); --match-start-ms: the scheduled\n"
    "                match begins this long after the server's start (default 600000) and\n"
    "                again every --match-every-ms (default 3600000); --match-come-ms: the\n"
    "                players signed up are called this long before (default 30000);\n"
    "                --match-hands: hands per stage (default 2)\n"
    "  --relief-threshold: gold below which a player may claim the relief (default 1000);\n"
    "                --relief-per-day: reliefs per player and day (default 3);\n"
    "                --relief-gold: the gold one relief pays (default 3000)\n";

// Accepts a whole decimal number from low to high, both included, and writes out only on success.
// The end pointer must have reached the closing zero, so "12" passes and "12x" fails. Empty text
// is refused first, because strtoll would give 0 for it with the end pointer already at the
// closing zero.
bool parseNumber(const std::string& text, long long low, long long high, long long& out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would get a good number refused.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

// Goes through a long long because int64_t may be a different type of the same size, to which
// parseNumber's reference could not bind.
bool parseMs(const std::string& text, long long low, long long high, int64_t& out) {
  long long value = 0;
  if (!parseNumber(text, low, high, value)) return false;
  out = static_cast<int64_t>(value);
  return true;
}

// The cast checks nothing, so callers must pass bounds that fit an int. The largest used below is
// 1000000000, under the 2147483647 of a 32-bit int.
bool parseInt(const std::string& text, long long low, long long high, int& out) {
  long long value = 0;
  if (!parseNumber(text, low, high, value)) return false;
  out = static_cast<int>(value);
  return true;
}

// Digits and dots, at most 32 characters (the answer carries it as given).
bool isVersionName(const std::string& text) {
  if (text.empty() || text.size() > 32) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// Walks the arguments once, left to right, so a repeated option overrides the earlier one. On the
// first bad argument it prints one line naming it and returns false; options read before that are
// already stored, so the caller must not go on with o after a failure.
bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--test-hooks") {
      o.testHooks = true;
      continue;
    }
    if (name == "--help") {
      o.help = true;
      continue;
    }
    // The two options without a value are dealt with above, so they may come last. This test
    // precedes the lookup of the name, so an unknown option at the very end is reported as lacking
    // its value.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "ddz-server: %s needs a value\n", name.c_str());
      return false;
    }
    // The next argument is taken as the value whatever it looks like: "--db --help" names a
    // database file "--help" and shows no help.
    const std::string value = argv[++i];
    bool ok = true;
    // Each branch stores and checks in one expression; the text options assign first and then test
    // the result. Some bounds protect casts in main: ports end at 65535 because the login port
    // becomes a uint16_t, and the seed ends at 0xFFFFFFFF because it becomes a uint32_t.
    if (name == "--login-port") ok = parseInt(value, 0, 65535, o.loginPort);
    else if (name == "--web-port") ok = parseInt(value, 0, 65535, o.webPort);
    else if (name == "--bind") ok = !(o.bind = value).empty();
    else if (name == "--db") ok = !(o.db = value).empty();
    else if (name == "--robots") ok = parseInt(value, 0, 1000, o.robots);
    else if (name == "--robot-delay-ms") ok = parseInt(value, 0, 60000, o.robotDelayMs);
    else if (name == "--turn-timeout-s") ok = parseInt(value, 1, 3600, o.turnTimeoutS);
    else if (name == "--seed") ok = parseNumber(value, 0, 0xFFFFFFFFLL, o.seed);
    else if (name == "--ready-timeout-ms") ok = parseInt(value, 0, 3600000, o.readyTimeoutMs);
    else if (name == "--tables-per-room") ok = parseInt(value, 1, 1000, o.tablesPerRoom);
    else if (name == "--room-kinds") ok = ddzserver::RoomsOfKinds(value, o.rooms);
    else if (name == "--random-task-percent") ok = parseInt(value, 0, 100, o.randomTaskPercent);
    else if (name == "--code-lifetime-s") ok = parseInt(value, 1, 86400, o.codeLifetimeS);
    else if (name == "--code-interval-s") ok = parseInt(value, 0, 86400, o.codeIntervalS);
    else if (name == "--gold-box-hands") ok = parseInt(value, 1, 1000, o.goldBoxHands);
    else if (name == "--gold-boxes-per-day") ok = parseInt(value, 0, 1000, o.goldBoxesPerDay);
    else if (name == "--voice-packs") ok = !(o.voicePacks = value).empty();
    else if (name == "--prize-pictures") ok = !(o.prizePictures = value).empty();
    else if (name == "--latest-version") ok = isVersionName(o.latestVersion = value);
    else if (name == "--upgrade-url") ok = !(o.upgradeUrl = value).empty() && value.size() <= 512;
    else if (name == "--upgrade-way") ok = parseInt(value, 0, 1, o.upgradeWay);
    else if (name == "--max-connections") ok = parseInt(value, 1, 1000000, o.maxConnections);
    else if (name == "--max-connections-per-address")
      ok = parseInt(value, 1, 1000000, o.maxPerAddress);
    else if (name == "--packet-timeout-ms") ok = parseInt(value, 10, 3600000, o.packetTimeoutMs);
    else if (name == "--keep-alive-ms") ok = parseInt(value, 10, 3600000, o.keepAliveMs);
    else if (name == "--idle-timeout-ms") ok = parseInt(value, 10, 3600000, o.idleTimeoutMs);
    else if (name == "--max-packets-per-second")
      ok = parseInt(value, 1, 1000000, o.maxPacketsPerSecond);
    else if (name == "--max-send-queue-kb") ok = parseInt(value, 16, 1048576, o.maxSendQueueKb);
    else if (name == "--matches") {
      // The switch is a bool in MatchClock, so the number is read into a local first. If parsing
      // fails, on stays 1, but the check after the chain then ends the parsing anyway.
      int on = 1;
      ok = parseInt(value, 0, 1, on);
      o.matches.enabled = on == 1;
    } else if (name == "--match-players") ok = parseInt(value, 3, 300, o.matches.fieldPlayers);
    else if (name == "--match-fill-ms")
      ok = parseMs(value, 0, 86400000, o.matches.fillAfterMs);
    else if (name == "--match-start-ms")
      ok = parseMs(value, 0, 86400000, o.matches.scheduledStartMs);
    else if (name == "--match-every-ms")
      ok = parseMs(value, 1000, 86400000, o.matches.scheduledEveryMs);
    else if (name == "--match-come-ms")
      ok = parseMs(value, 0, 86400000, o.matches.comeAheadMs);
    else if (name == "--match-hands") ok = parseInt(value, 1, 100, o.matches.handsPerStage);
    else if (name == "--relief-threshold") ok = parseInt(value, 0, 1000000000, o.reliefThreshold);
    else if (name == "--relief-per-day") ok = parseInt(value, 0, 1000, o.reliefPerDay);
    else if (name == "--relief-gold") ok = parseInt(value, 1, 1000000000, o.reliefGold);
    else {
      std::fprintf(stderr, "ddz-server: unknown option %s\n", name.c_str());
      return false;
    }
    if (!ok) {
      std::fprintf(stderr, "ddz-server: bad value for %s\n", name.c_str());
      return false;
    }
  }
  return true;
}

// $XDG_DATA_HOME/ddz-server/ddz-server.db, else ~/.local/share/ddz-server/ddz-server.db.
std::string defaultDatabasePath() {
  // A variable that is set but empty counts as unset. With neither variable usable the path is
  // relative, "./ddz-server/ddz-server.db", and so depends on the directory the server was started
  // in.
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && *xdg) base = xdg;
  else if (home && *home) base = std::filesystem::path(home) / ".local" / "share";
  else base = ".";
  return (base / "ddz-server" / "ddz-server.db").string();
}

// Creates the missing folders above the database file, parents included; a folder that already
// exists is no error. A bare file name such as "test.db" has an empty parent path, so there is
// nothing to create.
bool prepareFolder(const std::string& file) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) return true;
  // With an error_code the call reports a failure here instead of throwing, so main can log it and
  // exit with status 1.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    engine::log("ddz-server: cannot create the data folder: %s", ec.message().c_str());
    return false;
  }
  return true;
}

// The connection cap: as given, or the default lowered to what the descriptor limit allows.
int connectionCap(int given) {
  rlimit limit{};
  // An unknown or unlimited descriptor limit is replaced by 1048576. RLIM_INFINITY itself must not
  // reach the arithmetic below, where it would not be a usable signed number.
  const bool known = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  const long long openFiles = known ? static_cast<long long>(limit.rlim_cur) : 1LL << 20;
  // With a limit of 1024 the reserve is 64, which leaves 960, so the default cap drops from 1000
  // to 960. With a limit of 100 the reserve is half, 50, and the cap is 50. The lower bound of 1
  // matters when the limit is 0.
  const long long room = std::max(1LL, openFiles - descriptorReserve(openFiles));
  if (given < 0) return static_cast<int>(std::min(1000LL, room));
  // A cap given on the command line is kept even when it exceeds the room; only the log tells of
  // it.
  if (given > room) {
    engine::log("ddz-server: --max-connections %d leaves too few of the %lld descriptors the "
                "process may open; accepting may fail under load",
                given, openFiles);
  }
  return given;
}

// Only a numeric address can pass. A host name such as "localhost" does not parse as an address,
// so the answer for it is false.
bool isLoopback(const std::string& address) {
  asio::error_code ec;
  const asio::ip::address parsed = asio::ip::make_address(address, ec);
  return !ec && parsed.is_loopback();
}

}  // namespace

// Brings the parts up in a fixed order: options, signal mask, store, web API, TCP services, io
// thread. It then waits for a stop signal and takes the running parts down. The exit status is 2
// for bad options, 1 when a part cannot start and 0 after a stop by signal.
int main(int argc, char** argv) {
  Options o;
  if (!parseOptions(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Empty can only mean that --db was not given, since parseOptions refuses an empty value for it.
  if (o.db.empty()) o.db = defaultDatabasePath();
  // The hooks let a web request close a user's connections and choose a deal, so they are tied to
  // an address that only this machine can reach.
  if (o.testHooks && !isLoopback(o.bind)) {
    std::fprintf(stderr, "ddz-server: --test-hooks needs a loopback --bind address\n");
    return 2;
  }

  // SIGINT and SIGTERM are taken by sigwait below; every thread started from here on
  // inherits the blocked mask, so none of them is interrupted by the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // An ignored signal would be discarded before sigwait sees it (a background job's
  // inherited SIGINT), so both get a handler that is never run while they are blocked.
  signal(SIGINT, [](int) {});
  signal(SIGTERM, [](int) {});
  // By default, writing to a socket whose peer has closed would end the process with SIGPIPE.
  // Ignored, the write fails with an error that the caller can handle.
  signal(SIGPIPE, SIG_IGN);

  // Declared before the web actions and the services that are handed this store, so it is
  // destroyed after them. Keep that order when moving declarations.
  ddzserver::CServerStore store;
  // The folder comes first: the && keeps the store from being opened when its folder could not be
  // made.
  if (!prepareFolder(o.db) || !store.open(o.db)) {
    engine::log("ddz-server: cannot open the database");
    return 1;
  }

  // The lobby's room descriptions come from the same catalog the login service lists.
  ddzserver::WebSettings webSettings;
  webSettings.latestVersion = o.latestVersion;
  webSettings.upgradeUrl = o.upgradeUrl;
  webSettings.upgradeWay = o.upgradeWay;
  webSettings.goldBox.handsPerBox = o.goldBoxHands;
  webSettings.goldBox.boxesPerDay = o.goldBoxesPerDay;
  webSettings.phoneCodes.lifetimeSeconds = o.codeLifetimeS;
  webSettings.phoneCodes.intervalSeconds = o.codeIntervalS;
  for (const ddzserver::RoomInfo& room : o.rooms) {
    webSettings.rooms.push_back({room.serverId, room.name, ""});
  }
  ddzserver::CWebActions actions(store, webSettings);
  ddzserver::CWebService web(actions);
  web.setVoicePackFolder(o.voicePacks);
  web.setPrizePictureFolder(o.prizePictures);
  if (!web.start(o.bind, o.webPort)) return 1;

  // The TCP services (login service, gateway, rooms) run on one io_context thread.
  ddzserver::ServicesOptions netOptions;
  netOptions.bindAddress = o.bind;
  // The cast loses nothing, as parseOptions holds the port to 0..65535.
  netOptions.loginPort = static_cast<uint16_t>(o.loginPort);
  // A table has three chairs, so at most two go to robots. --robots 5 gives 2 per table and an
  // overall limit of at least 5, --robots 1 gives 1 per table and leaves the services' overall
  // default unless that is lower, and --robots 0 sets both to 0.
  netOptions.robotsPerTable = std::min(o.robots, 2);
  netOptions.maxRobots = o.robots > 0 ? std::max(o.robots, netOptions.maxRobots) : 0;
  netOptions.robotDelayMs = o.robotDelayMs;
  netOptions.turnTimeoutMs = static_cast<int64_t>(o.turnTimeoutS) * 1000;
  // Here 0 is a real setting, meaning never, so only a negative value leaves the default. The
  // table count below starts at 1, which is why its test is for more than 0.
  if (o.readyTimeoutMs >= 0) netOptions.readyTimeoutMs = o.readyTimeoutMs;
  if (o.tablesPerRoom > 0) netOptions.tablesPerRoom = o.tablesPerRoom;
  netOptions.randomTaskPercent = o.randomTaskPercent;
  // A given seed is passed on unchanged; random_device is asked only when there is none.
  netOptions.seed = o.seed >= 0 ? static_cast<uint32_t>(o.seed) : std::random_device{}();
  netOptions.maxConnections = connectionCap(o.maxConnections);
  netOptions.maxConnectionsPerAddress = o.maxPerAddress;
  netOptions.packetTimeoutMs = o.packetTimeoutMs;
  netOptions.keepAliveMs = o.keepAliveMs;
  netOptions.idleTimeoutMs = o.idleTimeoutMs;
  netOptions.maxPacketsPerSecond = o.maxPacketsPerSecond;
  netOptions.maxPendingBytes = static_cast<size_t>(o.maxSendQueueKb) * 1024;
  netOptions.matches = o.matches;
  netOptions.relief.threshold = o.reliefThreshold;
  netOptions.relief.perDay = o.reliefPerDay;
  netOptions.relief.gold = o.reliefGold;
  // Declared before the services that are built on it, so it outlives them during destruction.
  asio::io_context io;
  ddzserver::DdzServices services(io, store, netOptions, o.rooms);
  if (!services.Start()) {
    // The web API is already running at this point, so it has to be stopped before main leaves.
    web.stop();
    return 1;
  }
  // With --login-port 0 the system picks the port, so it is known only after Start. The web
  // actions were built earlier and get the address now.
  const int loginPort = services.LoginPort();
  actions.setLoginAddress(o.bind + ":" + std::to_string(loginPort));
  if (o.testHooks) {
    // The web thread waits (bounded) for the io thread, which owns the sessions.
    actions.setDropConnectionHook([&io, &services](uint32_t userId) {
      // The promise is shared because the wait below may give up first; the posted handler then
      // still has a live promise to set. The shared pointer also keeps the handler copyable, which
      // a std::promise by itself is not.
      auto done = std::make_shared<std::promise<int>>();
      std::future<int> closed = done->get_future();
      asio::post(io, [&services, userId, done] {
        done->set_value(services.DropUserConnections(userId));
      });
      // -1 means no answer within five seconds. It does not withdraw the request: the posted
      // handler can still close the connections later.
      if (closed.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return -1;
      return closed.get();
    });
    // The cards are checked here; the io thread keeps the deal for the user's table.
    actions.setFixDealHook([&io, &services](const ddzserver::CWebActions::DealRequest& r) {
      // FromCards returns null when the cards are good and a text when they are not. Checking on
      // the calling thread means a bad request is answered without troubling the io thread.
      ddzserver::FixedDeal deal;
      if (const char* bad = CDealer::FromCards(r.cards, static_cast<uint16_t>(r.firstChair),
                                               static_cast<uint8_t>(r.wildcardRank), deal.cards))
        return std::string(bad);
      deal.robots = r.bombingRobots ? RobotStyle::BombsOnly : RobotStyle::Normal;
      // A negative number leaves the task unfixed. Valid numbers run from 0 to Count() - 1.
      if (r.task >= 0) {
        if (r.task >= ddzserver::random_task::Count()) return std::string("no such random task");
        deal.taskFixed = true;
        deal.task = ddzserver::random_task::Pick(r.task);
      }
      auto done = std::make_shared<std::promise<void>>();
      std::future<void> taken = done->get_future();
      // The deal is captured by value because this function may time out and return before the io
      // thread runs the handler.
      asio::post(io, [&services, userId = r.userId, deal, done] {
        services.FixNextDeal(userId, deal);
        done->set_value();
      });
      // An empty string reports success and any other text the reason for a refusal. After this
      // time-out the deal may still be fixed once the io thread gets to it.
      if (taken.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        return std::string("the server is busy");
      return std::string();
    });
    actions.phoneAccounts().setTestHookEnabled(true);
    engine::log("ddz-server: test hooks are on");
  }
  // Without the guard io.run() would return, and the io thread end, as soon as no handler was
  // pending.
  auto work = asio::make_work_guard(io);
  std::thread netThread([&io] { io.run(); });

  // Printed only after both servers have started, so the ports shown are the real ones even when 0
  // was asked for.
  std::printf("ddz-server login_port=%d web_port=%d\n", loginPort, web.port());
  // Output to a pipe is buffered in full, so without the flush a program waiting for this line
  // could wait for as long as the server runs.
  std::fflush(stdout);
  engine::log("ddz-server: serving on %s (robots %d, robot delay %d ms, turn time-out %d s)",
              o.bind.c_str(), o.robots, o.robotDelayMs, o.turnTimeoutS);

  int signalNumber = 0;
  // Holds the main thread here until SIGINT or SIGTERM is pending; the blocked mask set above is
  // what leaves the signal to this call.
  sigwait(&stopSignals, &signalNumber);
  engine::log("ddz-server: stopping (signal %d)", signalNumber);
  asio::post(io, [&services] { services.Stop(); });
  work.reset();
  io.stop();
  // The io thread must have ended before main returns: its handlers use the services and the store
  // on this stack, and destroying a std::thread that is still joinable terminates the process.
  netThread.join();
  web.stop();
  return 0;
}
