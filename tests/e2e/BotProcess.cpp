/*
 * Starts a child program with fork and execv, sends its output to two files and later reads its
 * results from their text. A positive pid_ means a child not yet reaped; Poll() records its end
 * and sets pid_ back to -1, and the waiting and killing code builds on Poll(). Start() comes
 * first, and the output files are read from disk on each call, so their text is only final once
 * the child has ended.
 */
#include "BotProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kTermGrace = std::chrono::seconds(5);

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace

BotProcess::~BotProcess() { Kill(); }

// True means only that the fork worked. A binary that cannot be executed shows up later, as a
// child that ended with exit status 127.
bool BotProcess::Start(const std::string& binary, const std::vector<std::string>& args,
                       const std::string& outputPrefix, std::string& error) {
  outPath_ = outputPrefix + ".out";
  errPath_ = outputPrefix + ".err";
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;  // built before fork: the child only calls async-signal-safe functions
  // The pointers lead into the strings of `all`, so that vector must stay unchanged until execv;
  // execv also needs the closing null.
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);

  const int outFd = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errFd = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (outFd < 0 || errFd < 0) {
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    error = "cannot create the output files " + outputPrefix + ".*";
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(outFd, STDOUT_FILENO);  // dup2 clears close-on-exec on the new descriptors
    dup2(errFd, STDERR_FILENO);
    execv(binary.c_str(), argv.data());
    // _exit skips the exit handlers and the stdio buffers that fork copied from the test process,
    // which would otherwise run or be written twice.
    _exit(127);
  }
  close(outFd);
  close(errFd);
  if (pid_ < 0) {
    error = "fork failed";
    return false;
  }
  ended_ = false;
  timedOut_ = false;
  status_ = -1;
  return true;
}

bool BotProcess::Poll() {
  // The pid check matters: waitpid(-1) would reap any child and so take the status of another
  // BotProcess.
  if (ended_ || pid_ <= 0) return ended_;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  // 0 from waitpid means the child still runs. An error counts as ended with status -1, so that
  // waiting loops do not spin on a child that cannot be waited for.
  if (r == pid_ || r < 0) {
    status_ = r == pid_ ? status : -1;
    ended_ = true;
    pid_ = -1;
  }
  return ended_;
}

bool BotProcess::Wait(double seconds) { return WaitAll({this}, seconds); }

void BotProcess::Kill() {
  // A child that has already ended is only reaped here. The pid check also keeps kill() from
  // getting -1, which would signal every process the user may signal.
  if (Poll() || pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + kTermGrace;
  while (!Poll() && Clock::now() < deadline) std::this_thread::sleep_for(kPollInterval);
  if (ended_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // This wait may block, since SIGKILL can be neither caught nor ignored.
  waitpid(pid_, &status, 0);
  status_ = status;
  ended_ = true;
  pid_ = -1;
}

void BotProcess::KillAfterTimeOut() {
  // A child that ended just before this call is not marked as timed out.
  if (Poll()) return;
  timedOut_ = true;
  Kill();
}

std::string BotProcess::Stdout() const { return ReadFile(outPath_); }

std::string BotProcess::Stderr() const { return ReadFile(errPath_); }

bool WaitAll(const std::vector<BotProcess*>& processes, double seconds) {
  const auto deadline = After(seconds);
  while (true) {
    bool allEnded = true;
    // Poll() stands left of && so that each child is polled and reaped in every round, even after
    // one was found running.
    for (BotProcess* p : processes) allEnded = p->Poll() && allEnded;
    if (allEnded) return true;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  // The children are killed one after another, each with its own grace period: three that ignore
  // SIGTERM take about 15 seconds.
  for (BotProcess* p : processes) {
    if (p->Poll()) continue;
    p->KillAfterTimeOut();
  }
  return false;
}

std::vector<BotHand> ParseHands(const std::string& text) {
  std::vector<BotHand> hands;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    BotHand h;
    // sscanf returns the number of fields it filled, so a line that breaks off before the seventh
    // is skipped.
    if (std::sscanf(line.c_str(), "hand %d: room %d kind %d chair %d landlord %d score %lld gold %lld",
                    &h.index, &h.room, &h.kind, &h.chair, &h.landlord, &h.score, &h.gold) == 7) {
      hands.push_back(h);
    }
  }
  return hands;
}

// The first line with all six fields wins. A partial match may already have written into `s`, so
// its values count only when this returns true.
bool ParseSummary(const std::string& text, BotSummary& s) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned user = 0;
    if (std::sscanf(line.c_str(), "summary: user %u hands %d wins %d losses %d gold %lld maxwait_ms %lld",
                    &user, &s.hands, &s.wins, &s.losses, &s.gold, &s.maxWaitMs) == 6) {
      s.user = user;
      return true;
    }
  }
  return false;
}

bool HasSanitizerReport(const std::string& text) {
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                           "SUMMARY: UndefinedBehaviorSanitizer"}) {
    if (text.find(mark) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> BotArguments(int loginPort, int webPort, const std::string& dataDir,
                                      int hands, int timeoutSeconds) {
  return {"--login-host", "127.0.0.1",
          "--login-port", std::to_string(loginPort),
          "--web-host",   "127.0.0.1",
          "--web-port",   std::to_string(webPort),
          "--data-dir",   dataDir,
          "--hands",      std::to_string(hands),
          "--timeout-s",  std::to_string(timeoutSeconds)};
}

// With 5000 bytes and a limit of 3000 the result starts at byte 2000, which may be in the middle
// of a line or of a UTF-8 character.
std::string Tail(const std::string& text, size_t maxBytes) {
  return text.size() > maxBytes ? text.substr(text.size() - maxBytes) : text;
}

}  // namespace e2e
