// Cuts the web server's connections that stay open longer than a limit. The HTTP library
// bounds each single read and write, but a client that sends one byte just before every
// read time-out would hold its worker for as long as it likes. The reaper looks at the
// process's open sockets a few times a second, notes when it first saw each accepted
// connection of the web port, and shuts down those older than the limit; the worker then
// reads the end of the stream and closes the connection itself.
//
// Linux only (/proc/self/fd). A socket is known by its inode, so a descriptor number
// reused by a newer connection is never taken for the old one.
//
// Threads: start() and stop() from the owning thread; the reaper runs on its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace ddzserver {

class CConnectionReaper {
 public:
  CConnectionReaper() = default;
  ~CConnectionReaper();
  CConnectionReaper(const CConnectionReaper&) = delete;
  CConnectionReaper& operator=(const CConnectionReaper&) = delete;

  // Watches the connections accepted on local TCP port `port`.
  void start(int port, std::chrono::milliseconds limit);
  void stop();

  // How many connections it has cut so far.
  int cut() const;

 private:
  void run();
  void sweep(std::chrono::steady_clock::time_point now);

  int port_ = 0;
  std::chrono::milliseconds limit_{0};
  std::chrono::milliseconds interval_{0};
  struct Seen {
    std::chrono::steady_clock::time_point first;
    bool cut = false;
  };
  std::map<ino_t, Seen> seen_;  // the sockets of the last look
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  int cut_ = 0;
  std::thread thread_;
};

}  // namespace ddzserver
