#include "server/web/CConnectionReaper.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"

namespace ddzserver {
namespace {

// The local port of an accepted (not listening) TCP socket, or 0.
int acceptedPort(int fd) {
  int listening = 0;
  socklen_t size = sizeof listening;
  if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening) return 0;
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  if (local.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
  if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
  return 0;
}

// "socket:[<inode>]" is what a socket's entry in /proc/self/fd links to.
bool socketLinkInode(int number, ino_t& inode) {
  char path[64];
  char link[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", number);
  const ssize_t n = readlink(path, link, sizeof link - 1);
  if (n <= 0) return false;
  link[n] = '\0';
  unsigned long long value = 0;
  if (std::sscanf(link, "socket:[%llu]", &value) != 1) return false;
  inode = static_cast<ino_t>(value);
  return true;
}

bool socketInode(int fd, ino_t& inode) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
  inode = st.st_ino;
  return true;
}

}  // namespace

CConnectionReaper::~CConnectionReaper() { stop(); }

void CConnectionReaper::start(int port, std::chrono::milliseconds limit) {
  if (thread_.joinable() || port <= 0 || limit.count() <= 0) return;
  port_ = port;
  limit_ = limit;
  // A few looks per limit, but not busier than every 20 ms nor lazier than every 250 ms.
  interval_ = std::clamp(limit / 4, std::chrono::milliseconds(20), std::chrono::milliseconds(250));
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
}

void CConnectionReaper::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  seen_.clear();
}

int CConnectionReaper::cut() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cut_;
}

void CConnectionReaper::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    sweep(std::chrono::steady_clock::now());
    lock.lock();
    wake_.wait_for(lock, interval_, [this] { return stopping_; });
  }
}

void CConnectionReaper::sweep(std::chrono::steady_clock::time_point now) {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return;
  const int own = dirfd(dir);
  std::set<ino_t> present;
  int cutNow = 0;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    const long number = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || number == own) continue;
    // Only sockets are duplicated: closing a duplicate of a file would drop the process's
    // record locks on it (the store's database).
    ino_t linked = 0;
    if (!socketLinkInode(static_cast<int>(number), linked)) continue;
    // A descriptor of our own for the socket: the number may be closed and reused at any
    // time, the duplicate stays this socket until we close it.
    const int fd = fcntl(static_cast<int>(number), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) continue;
    ino_t inode = 0;
    if (socketInode(fd, inode) && inode == linked && acceptedPort(fd) == port_) {
      present.insert(inode);
      Seen& seen = seen_.emplace(inode, Seen{now}).first->second;
      if (!seen.cut && now - seen.first > limit_) {
        ::shutdown(fd, SHUT_RDWR);
        seen.cut = true;
        ++cutNow;
      }
    }
    ::close(fd);
  }
  closedir(dir);
  for (auto it = seen_.begin(); it != seen_.end();) {
    it = present.count(it->first) ? std::next(it) : seen_.erase(it);
  }
  if (cutNow > 0) {
    engine::log("ddz-server web: %d connection(s) open longer than %lld ms were cut", cutNow,
                static_cast<long long>(limit_.count()));
    std::lock_guard<std::mutex> lock(mutex_);
    cut_ += cutNow;
  }
}

}  // namespace ddzserver
