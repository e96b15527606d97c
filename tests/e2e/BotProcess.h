// A child program for the end-to-end tests, mostly ddz-bot: started with an argument
// vector (no shell), its stdout and stderr written to files in a folder of the test, waited
// for within a bound and killed when the bound passes. The bot's result lines are parsed
// here too.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// Sanitized builds run the server and the bots several times slower.
#ifdef DDZ_E2E_SANITIZED
constexpr double kSlowdown = 4.0;
#else
constexpr double kSlowdown = 1.0;
#endif

class BotProcess {
 public:
  BotProcess() = default;
  ~BotProcess();  // a child still running is killed and reaped
  BotProcess(const BotProcess&) = delete;
  BotProcess& operator=(const BotProcess&) = delete;

  // Runs `binary` with `args` (without the program name); output goes to
  // `outputPrefix`.out and `outputPrefix`.err. False with `error` set when nothing started.
  bool Start(const std::string& binary, const std::vector<std::string>& args,
             const std::string& outputPrefix, std::string& error);
  // Reaps the child if it has ended; true once it has.
  bool Poll();
  // Waits up to `seconds`; past that the child gets SIGTERM, then SIGKILL. True when it
  // ended by itself within the bound.
  bool Wait(double seconds);
  // SIGTERM, then SIGKILL after a few seconds; reaps the child.
  void Kill();
  // Kill() for a child that outlived its bound: TimedOut() says so afterwards.
  void KillAfterTimeOut();

  bool Ended() const { return ended_; }
  bool TimedOut() const { return timedOut_; }
  // The waitpid status once ended, else -1.
  int Status() const { return ended_ ? status_ : -1; }
  std::string Stdout() const;
  std::string Stderr() const;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  bool timedOut_ = false;
  int status_ = -1;
  std::string outPath_;
  std::string errPath_;
};

// Waits for every process together within one bound; those still running at the end are
// killed. True when all ended by themselves.
bool WaitAll(const std::vector<BotProcess*>& processes, double seconds);

// "hand <i>: room <serverId> kind <kindId> chair <c> landlord <l> score <s> gold <g>"
struct BotHand {
  int index = 0;
  int room = 0;
  int kind = 0;
  int chair = 0;
  int landlord = 0;
  long long score = 0;
  long long gold = 0;
};

// "summary: user <id> hands <n> wins <w> losses <l> gold <g> maxwait_ms <m>"
struct BotSummary {
  uint32_t user = 0;
  int hands = 0;
  int wins = 0;
  int losses = 0;
  long long gold = 0;
  long long maxWaitMs = -1;
};

std::vector<BotHand> ParseHands(const std::string& stdoutText);
// False when no complete summary line is in the text.
bool ParseSummary(const std::string& stdoutText, BotSummary& summary);

// True when the text holds a report of AddressSanitizer, LeakSanitizer or UBSan.
bool HasSanitizerReport(const std::string& text);

// The bot's options for a server on loopback, playing `hands` hands from `dataDir`.
std::vector<std::string> BotArguments(int loginPort, int webPort, const std::string& dataDir,
                                      int hands, int timeoutSeconds);

// The last `maxBytes` of a text, for failure messages.
std::string Tail(const std::string& text, size_t maxBytes = 3000);

}  // namespace e2e
