// A real ddz-server process for the end-to-end tests: started on free ports with its own
// database in a temporary folder, its ports read from its first line of output, stopped
// with SIGTERM (SIGKILL after a bound). Its log goes to a file in the folder, printed
// when a test fails to help reading the failure.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// A fresh folder under the test temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct ServerOptions {
  int robots = 2;
  int robotDelayMs = 0;
  int turnTimeoutS = 2;
  long long seed = 7;
  bool testHooks = true;
  int maxOpenFiles = 0;  // > 0: the server runs under this descriptor limit
  // Further options, appended as given (e.g. {"--latest-version", "1.2.0"}).
  std::vector<std::string> extraArgs;
};

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the binary and waits (bounded) for its first line; false with `error` set.
  bool Start(const std::string& binary, const std::string& folder, const ServerOptions& options,
             std::string& error);
  // SIGTERM, then SIGKILL after `boundSeconds`; the exit status as waitpid gave it, or -1
  // when nothing was running.
  int Stop(double boundSeconds = 20.0);
  bool Running() const { return pid_ > 0; }
  // Sends `signal` (e.g. SIGSTOP, SIGCONT) to the running server; false when none runs.
  bool Signal(int signal) const;
  pid_t Pid() const { return pid_; }

  int LoginPort() const { return loginPort_; }
  int WebPort() const { return webPort_; }
  const std::string& DatabasePath() const { return dbPath_; }
  // The last `maxBytes` of the server's log.
  std::string LogTail(size_t maxBytes = 4000) const;

 private:
  pid_t pid_ = -1;
  int loginPort_ = 0;
  int webPort_ = 0;
  std::string dbPath_;
  std::string logPath_;
};

// True when the waitpid status is a normal exit with code 0.
bool ExitedCleanly(int status);
std::string DescribeStatus(int status);

}  // namespace e2e
