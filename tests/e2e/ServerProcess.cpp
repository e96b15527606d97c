/*
 * Launches a server binary in a child process, learns its two ports from its standard output, and
 * ends and reaps it later. Start builds the arguments, forks, and reads a pipe until a line
 * arrives, the stream ends or the bound passes; when no usable ports come, it calls Stop itself.
 * The child's pid is the shared state: Signal and Stop act only while it is positive. The log file
 * outlives the process, so LogTail still works after Stop.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace e2e {

TempFolder::TempFolder() {
  // mkdtemp replaces the six X characters in place, so the string becomes the real path. On
  // failure path_ stays empty and the destructor removes nothing.
  std::string pattern = ::testing::TempDir() + "ddz_e2e_XXXXXX";
  if (mkdtemp(&pattern[0]) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ServerProcess::~ServerProcess() { Stop(); }

bool ServerProcess::Start(const std::string& binary, const std::string& folder,
                          const ServerOptions& o, std::string& error) {
  dbPath_ = folder + "/server.db";
  logPath_ = folder + "/server.log";
  std::vector<std::string> args = {binary,
                                   "--login-port", "0",
                                   "--web-port", "0",
                                   "--db", dbPath_,
                                   "--robots", std::to_string(o.robots),
                                   "--robot-delay-ms", std::to_string(o.robotDelayMs),
                                   "--turn-timeout-s", std::to_string(o.turnTimeoutS),
                                   "--seed", std::to_string(o.seed)};
  if (o.testHooks) args.push_back("--test-hooks");
  args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());

  std::vector<char*> argv;  // built before fork: the child only calls async-signal-safe functions
  // These pointers reach into the strings of args, so args must not change from here to execv.
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) {
    error = "pipe failed";
    return false;
  }
  const int logFd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_ = fork();
  if (pid_ == 0) {
    if (o.maxOpenFiles > 0) {
      // The limit is set before execv because it carries over into the new program.
      const rlimit limit{static_cast<rlim_t>(o.maxOpenFiles), static_cast<rlim_t>(o.maxOpenFiles)};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    dup2(out[1], STDOUT_FILENO);
    if (logFd >= 0) dup2(logFd, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
  }
  // The parent must drop its write end, or read would not report end of stream when the child dies
  // early.
  close(out[1]);
  if (logFd >= 0) close(logFd);
  if (pid_ < 0) {
    close(out[0]);
    error = "fork failed";
    return false;
  }

  // The first line names the ports; sanitized builds start slowly, hence the bound.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof(buf));
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);  // later output goes nowhere (the server ignores SIGPIPE)
  // Both numbers must parse and be positive: "ddz-server login_port=4001 web_port=4002" passes, a
  // zero port fails.
  if (std::sscanf(line.c_str(), "ddz-server login_port=%d web_port=%d", &loginPort_,
                  &webPort_) != 2 ||
      loginPort_ <= 0 || webPort_ <= 0) {
    error = "no port line from the server: \"" + line + "\"\n" + LogTail();
    Stop();
    return false;
  }
  return true;
}

bool ServerProcess::Signal(int signal) const { return pid_ > 0 && ::kill(pid_, signal) == 0; }

int ServerProcess::Stop(double boundSeconds) {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long>(boundSeconds * 1000));
  while (true) {
    // With WNOHANG the result is 0 while the child still runs, which leads on to the deadline
    // check.
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (r < 0) {
      status = -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // SIGKILL cannot be caught and also ends a process halted by SIGSTOP, so the blocking wait
      // that follows finishes.
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Once reaped, the pid may be reused by the system; clearing it makes a second Stop return -1
  // without signalling.
  pid_ = -1;
  return status;
}

std::string ServerProcess::LogTail(size_t maxBytes) const {
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // With a 10000-byte log and a limit of 4000, the text starts at byte 6000.
  return all.size() > maxBytes ? all.substr(all.size() - maxBytes) : all;
}

bool ExitedCleanly(int status) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string DescribeStatus(int status) {
  if (status < 0) return "not waited for";
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace e2e
