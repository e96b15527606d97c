// The real desktop program against the real server: `ddz --offscreen --autoplay` logs in
// from the start scene, enters a classic (or, with --kind wildcard, a wildcard) room from
// the lobby and plays whole hands at the table scene by touching the scenes' buttons. Its
// progress lines are checked against what the server stored, and its pictures of the
// scenes and hands must exist.
//
// A further case opens a real window on a virtual X display.
//
// While a scene is still a stand-in without its layout, `ddz` says so and exits with
// status 3; the test is then skipped with that line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BotProcess.h"
#include "ServerDatabase.h"
#include "ServerProcess.h"

namespace e2e {
namespace {

constexpr int kExitPlaceholder = 3;
const int kAutoplaySeconds = static_cast<int>(180 * kSlowdown);

int ExitCode(int status) { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

struct Hand {
  std::string kind;
  int index = 0;
  int of = 0;
  int landlord = -1;
  long long result = 0;
};

// "ddz: <kind> hand <i> of <n>: landlord chair <c>, result <+r>"
std::vector<Hand> ParseProgress(const std::string& text) {
  std::vector<Hand> hands;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    Hand h;
    char kind[16] = {};
    if (std::sscanf(line.c_str(), "ddz: %15[a-z] hand %d of %d: landlord chair %d, result %lld",
                    kind, &h.index, &h.of, &h.landlord, &h.result) == 5) {
      h.kind = kind;
      hands.push_back(h);
    }
  }
  return hands;
}

bool IsPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[8] = {};
  in.read(head, sizeof(head));
  return in.gcount() == 8 && std::string(head + 1, 3) == "PNG";
}

struct ClientRun {
  int code = -1;
  bool timedOut = false;
  std::string out;
  std::string err;
};

ClientRun RunClient(const std::vector<std::string>& args, const std::string& prefix, double bound) {
  ClientRun run;
  BotProcess client;
  std::string error;
  if (!client.Start(DDZ_CLIENT_BIN, args, prefix, error)) {
    ADD_FAILURE() << error;
    return run;
  }
  client.Wait(bound);
  run.code = ExitCode(client.Status());
  run.timedOut = client.TimedOut();
  run.out = client.Stdout();
  run.err = client.Stderr();
  EXPECT_FALSE(HasSanitizerReport(run.err)) << Tail(run.err);
  return run;
}

// Runs `ddz --autoplay` for `hands` hands of `kind` against a fresh server and checks the
// exit, the progress lines against the server's stored hands and scores, and the pictures.
void PlayHandsAgainstTheServer(const std::string& kind, int kindId, int hands,
                               const std::string& shotFolder,
                               const std::vector<std::string>& handPictures) {
  TempFolder folder;
  ServerProcess server;
  ServerOptions options;
  options.robotDelayMs = 150;
  options.turnTimeoutS = 30;  // the autoplay waits for each scene as a player would
  options.testHooks = false;
  std::string error;
  ASSERT_TRUE(server.Start(DDZ_SERVER_BIN, folder.path(), options, error)) << error;

  const std::filesystem::path shots =
      std::filesystem::path(DDZ_BUILD_DIR) / "screenshots" / shotFolder;
  std::filesystem::remove_all(shots);
  const std::string login = "127.0.0.1:" + std::to_string(server.LoginPort());
  const std::string web = "127.0.0.1:" + std::to_string(server.WebPort());
  const ClientRun run =
      RunClient({"--offscreen", "--autoplay", "--kind", kind, "--hands", std::to_string(hands),
                 "--timeout-s", std::to_string(kAutoplaySeconds), "--login", login, "--web", web,
                 "--data-dir", folder.path() + "/client", "--screenshots", shots.string()},
                folder.path() + "/ddz", kAutoplaySeconds + 30);
  const int serverStatus = server.Stop();
  EXPECT_TRUE(ExitedCleanly(serverStatus)) << DescribeStatus(serverStatus);
  ASSERT_NE(run.code, kExitPlaceholder) << "a scene is missing: " << Tail(run.err, 300);
  ASSERT_FALSE(run.timedOut) << Tail(run.err);
  ASSERT_EQ(run.code, 0) << "stdout:\n"
                         << run.out << "\nstderr (tail):\n"
                         << Tail(run.err) << "\nserver log (tail):\n"
                         << server.LogTail();

  const std::vector<Hand> played = ParseProgress(run.out);
  ASSERT_EQ(played.size(), static_cast<size_t>(hands)) << run.out;
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].kind, kind);
    EXPECT_EQ(played[i].index, static_cast<int>(i) + 1);
    EXPECT_EQ(played[i].of, hands);
    EXPECT_GE(played[i].landlord, 0);
    EXPECT_LE(played[i].landlord, 2);
  }
  EXPECT_NE(run.out.find("ddz: autoplay done: " + std::to_string(hands) + " " + kind +
                        (hands == 1 ? " hand," : " hands,")),
            std::string::npos)
      << run.out;

  // The results the client reported are the scores the server stored for its player, in
  // hands of the wanted kind.
  ServerDatabase db(server.DatabasePath());
  ASSERT_TRUE(db.IsOpen()) << db.OpenError();
  const auto scores = db.Query(
      "SELECT score, kind_id FROM hand_chairs JOIN hands USING (hand_id) "
      "JOIN accounts USING (user_id) WHERE robot = 0 ORDER BY hand_id",
      {}, error);
  ASSERT_EQ(scores.size(), played.size()) << error;
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(scores[i][0], std::to_string(played[i].result)) << "hand " << i + 1;
    EXPECT_EQ(scores[i][1], std::to_string(kindId)) << "hand " << i + 1;
  }

  std::vector<std::string> pictures = {"start", "lobby", "table"};
  for (int i = 1; i <= hands; ++i) {
    for (const std::string& what : handPictures) {
      pictures.push_back("hand" + std::to_string(i) + "_" + what);
    }
  }
  for (const std::string& name : pictures) {
    EXPECT_TRUE(IsPng(shots / (name + ".png"))) << (shots / (name + ".png")).string();
  }
}

TEST(DesktopAutoplayTest, PlaysTwoHandsThroughTheScenesAgainstTheServer) {
  PlayHandsAgainstTheServer("classic", 203, 2, "desktop_autoplay", {"deal", "result"});
}

// The wildcard table: entered through the lobby's wildcard list, the reveal pictured, and
// any play that reads several ways answered through the reading choice.
TEST(DesktopAutoplayTest, PlaysAWildcardHandThroughTheScenesAgainstTheServer) {
  PlayHandsAgainstTheServer("wildcard", 2001, 1, "desktop_autoplay_wildcard",
                            {"deal", "reveal", "result"});
}

// The sound of a hand: `ddz` plays through the SDL2_mixer engine, here into SDL's disk
// driver, whose output file must hold more than silence. Every card played is heard (the
// deal's card sound, a voice line per play), and every sound key a scene asked for named a
// file that loaded.
TEST(DesktopAutoplayTest, PlaysTheSoundsOfAHandThroughTheMixer) {
  TempFolder folder;
  ServerProcess server;
  ServerOptions options;
  options.robotDelayMs = 150;
  options.turnTimeoutS = 30;
  std::string error;
  ASSERT_TRUE(server.Start(DDZ_SERVER_BIN, folder.path(), options, error)) << error;
  const std::string raw = folder.path() + "/audio.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  const ClientRun run =
      RunClient({"--offscreen", "--autoplay", "--hands", "1", "--trace-sounds", "--timeout-s",
                 std::to_string(kAutoplaySeconds), "--login",
                 "127.0.0.1:" + std::to_string(server.LoginPort()), "--web",
                 "127.0.0.1:" + std::to_string(server.WebPort()), "--data-dir",
                 folder.path() + "/client"},
                folder.path() + "/ddz", kAutoplaySeconds + 30);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  server.Stop();
  if (run.code == kExitPlaceholder) GTEST_SKIP() << Tail(run.err, 300);
  ASSERT_EQ(run.code, 0) << Tail(run.err);
  EXPECT_NE(run.err.find("audio: SDL2_mixer on the \"disk\" driver"), std::string::npos)
      << Tail(run.err);

  int dealt = 0, spokenPlays = 0;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    if (line == "audio: effect sound/effect/send_card.ogg") ++dealt;
    for (const char* play : {"/single_", "/pair_", "/three", "/straight", "/bomb", "/missile",
                             "/airplane", "/four_with_two"}) {
      if (line.rfind("audio: effect sound/voice/", 0) == 0 &&
          line.find(play) != std::string::npos) {
        ++spokenPlays;
      }
    }
  }
  EXPECT_GE(dealt, 1) << Tail(run.err);
  // A hand has at least two plays (the landlord's first, someone's last).
  EXPECT_GE(spokenPlays, 2) << Tail(run.err);
  for (const char* fault : {"not find sound effect", "audio: no effect file",
                            "audio: no music file", "audio: cannot"}) {
    EXPECT_EQ(run.err.find(fault), std::string::npos) << fault << "\n" << Tail(run.err);
  }

  // What the mixer wrote: signed 16-bit samples, not all of them silence.
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44100u * 4) << "less than a second of output";
  EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
}

TEST(DesktopAutoplayTest, GivesUpWithAClearMessageWhenNoServerAnswers) {
  TempFolder folder;
  // Nothing listens on port 1 of the loopback address.
  const ClientRun run =
      RunClient({"--offscreen", "--autoplay", "--hands", "1", "--timeout-s", "6", "--login",
                 "127.0.0.1:1", "--web", "127.0.0.1:1", "--data-dir", folder.path() + "/client"},
                folder.path() + "/ddz", 60 * kSlowdown);
  ASSERT_NE(run.code, kExitPlaceholder) << "a scene is missing: " << Tail(run.err, 300);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.code, 1) << Tail(run.err);
  EXPECT_NE(run.err.find("ddz: autoplay timed out after 6 s"), std::string::npos) << Tail(run.err);
  EXPECT_NE(run.err.find("0 of 1 hands played"), std::string::npos) << Tail(run.err);
  EXPECT_EQ(run.out.find("ddz: hand"), std::string::npos) << run.out;
}

// The window path: a virtual X display (Xvfb picks a free display number and writes it
// to its standard output), `ddz --windowed` on it, and the pictures read back from the
// window's renderer.
TEST(DesktopAutoplayTest, OpensARealWindowOnADisplay) {
  const char* xvfb = "/usr/bin/Xvfb";
  ASSERT_TRUE(std::filesystem::exists(xvfb)) << "no Xvfb (tools/install-deps.sh installs it)";
  TempFolder folder;
  BotProcess display;
  std::string error;
  ASSERT_TRUE(display.Start(xvfb,
                            {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                            folder.path() + "/xvfb", error))
      << error;
  std::string number;
  for (int i = 0; i < 200 && number.empty() && !display.Poll(); ++i) {
    std::istringstream out(display.Stdout());
    std::getline(out, number);
    if (number.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(number.empty()) << "Xvfb gave no display: " << Tail(display.Stderr());
  setenv("DISPLAY", (":" + number).c_str(), 1);
  // SDL opens the X11 client libraries with dlopen and closes them with the window, so
  // the leak checker meets their process-lifetime allocations without a library name to
  // suppress. Address and undefined-behaviour checks stay on; the offscreen runs above
  // check our own code for leaks.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const bool hadAsanOptions = asan != nullptr;
  const std::string asanBefore = hadAsanOptions ? asan : "";
  setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "detect_leaks=0").c_str(),
         1);
  const std::filesystem::path shots =
      std::filesystem::path(DDZ_BUILD_DIR) / "screenshots" / "desktop_window";
  std::filesystem::remove_all(shots);
  const ClientRun run = RunClient({"--windowed", "--seconds", "3", "--data-dir",
                                   folder.path() + "/client", "--screenshots", shots.string()},
                                  folder.path() + "/ddz", 60 * kSlowdown);
  unsetenv("DISPLAY");
  if (hadAsanOptions) {
    setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
  display.Kill();
  EXPECT_EQ(run.code, 0) << Tail(run.err);
  EXPECT_NE(run.err.find("ddz: window 800 x 480"), std::string::npos) << Tail(run.err);
  EXPECT_NE(run.err.find("ddz: start scene shown after"), std::string::npos) << Tail(run.err);
  // A drawn start scene, not an empty frame: a black 800 x 480 picture packs to a few KB.
  ASSERT_TRUE(IsPng(shots / "start.png"));
  EXPECT_GT(std::filesystem::file_size(shots / "start.png"), 20000u);
}

TEST(DesktopAutoplayTest, RefusesABadCommandLineWithStatusTwo) {
  TempFolder folder;
  const ClientRun run =
      RunClient({"--offscreen", "--login", "127.0.0.1"}, folder.path() + "/ddz", 30);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("--login: \"127.0.0.1\" is not HOST:PORT"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace e2e
