/*
 * Wraps one TCP descriptor for a network thread that may be interrupted by a close from elsewhere.
 * A stream socket is created first, then Connect resolves the host for that socket's family and
 * blocks until the attempt ends; Send and Recv follow. Received bytes land in the stream buffer,
 * from which the caller takes them. The descriptor, the pending-close flag and the owner id share
 * one mutex, while state and connected flag are atomics. Blocking calls work on a copy of the
 * descriptor, taken under the mutex and used after its release.
 */
#include "base/net/CMySocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/net/NetLog.h"
#include "engine/core/Log.h"

CMySocket::~CMySocket() {
  std::lock_guard<std::mutex> lock(fdMutex_);
  if (fd_ >= 0) ::close(fd_);
}

// Reads the owner id without locking, so the caller must hold fdMutex_; locking here would
// deadlock CloseKeepingState, since the mutex is not recursive. A default id means no thread was
// named, and then any caller counts as the owner.
bool CMySocket::OnOwnerThread() const {
  return owner_ == std::thread::id() || owner_ == std::this_thread::get_id();
}

void CMySocket::SetOwnerThread(std::thread::id id) {
  std::lock_guard<std::mutex> lock(fdMutex_);
  owner_ = id;
}

bool CMySocket::HasSocket() const {
  std::lock_guard<std::mutex> lock(fdMutex_);
  // A descriptor waiting for its deferred close is still open but already counts as gone.
  return fd_ >= 0 && !closePending_;
}

void CMySocket::FinishPendingClose() {
  std::lock_guard<std::mutex> lock(fdMutex_);
  if (closePending_ && fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  closePending_ = false;
}

// Prepares the new descriptor completely before touching the members, so a failure leaves the
// previous socket, family and state as they were.
bool CMySocket::Create(int family, int type, int protocol) {
  int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    engine::log("%s:%d->create soket error err:%s", NET_SRC, __LINE__, std::strerror(errno));
    return false;
  }
  int on = 1;
  if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
    engine::log("%s:%d->set soket reuse error err:%s", NET_SRC, __LINE__, std::strerror(errno));
    ::close(fd);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(fdMutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    // The old descriptor was closed just above, pending or not. A flag left set would make the
    // next FinishPendingClose close the new one.
    closePending_ = false;
  }
  family_ = family;
  // A requested reconnect must stay visible while its socket is being made, so only other states
  // become closed.
  if (state_.load() != kConnectRequested) state_.store(kClosed);
  return true;
}

bool CMySocket::CreateStream(bool ipv6) {
  if (ipv6) {
    if (Create(AF_INET6, SOCK_STREAM, 0)) return true;
    engine::log("%s:%d->no IPv6 socket can be made here, connecting over IPv4", NET_SRC,
                __LINE__);
  }
  // After a fallback family_ is AF_INET, and Connect goes by that, not by the `ipv6` asked for
  // here.
  return Create(AF_INET, SOCK_STREAM, 0);
}

std::string CMySocket::domainToIP(const char* host) {
  if (host == nullptr || *host == '\0') return "";
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  if (ipv6_) {
    hints.ai_family = AF_INET6;
    // Lets a host with only IPv4 addresses resolve to an IPv4-mapped IPv6 address, which an
    // AF_INET6 socket address can hold.
    hints.ai_flags = AI_V4MAPPED;
  } else {
    hints.ai_family = AF_INET;
  }
  addrinfo* result = nullptr;
  if (::getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr) return "";
  std::string text;
  if (ipv6_) {
    char buf[INET6_ADDRSTRLEN] = {0};
    auto* a = reinterpret_cast<sockaddr_in6*>(result->ai_addr);
    if (::inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf) != nullptr) text = buf;
    engine::log("domainToIP addrStr:%s", text.c_str());
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(result->ai_addr);
    // s_addr is in network byte order, so its bytes in memory are already in dotted order on any
    // host.
    const auto* b = reinterpret_cast<const unsigned char*>(&a->sin_addr.s_addr);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    text = buf;
  }
  ::freeaddrinfo(result);
  return text;
}

bool CMySocket::Connect(const char* host, unsigned short port) {
  std::snprintf(host_, sizeof host_, "%s", host != nullptr ? host : "");
  port_ = port;
  // The socket's family overrides what isIPV6Net stored, so the address built below matches the
  // descriptor. It must be set before domainToIP, which reads it.
  ipv6_ = family_ == AF_INET6;
  // A failed lookup gives an empty string, which inet_pton rejects; addressOk then stays false and
  // no connect is tried.
  const std::string ip = domainToIP(host_);

  sockaddr_storage address{};
  socklen_t addressLen = 0;
  bool addressOk = false;
  if (ipv6_) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&address);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(port);
    addressOk = ::inet_pton(AF_INET6, ip.c_str(), &a->sin6_addr) == 1;
    addressLen = sizeof(sockaddr_in6);
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&address);
    a->sin_family = AF_INET;
    a->sin_port = htons(port);
    addressOk = ::inet_pton(AF_INET, ip.c_str(), &a->sin_addr) == 1;
    addressLen = sizeof(sockaddr_in);
  }

  int fd;
  {
    std::lock_guard<std::mutex> lock(fdMutex_);
    // The lock is not held during the blocking connect, so Close from another thread can get in
    // and shut the descriptor down.
    fd = fd_;
  }
  int rc = -1;
  // Reported when the address is unusable and connect never ran, as errno would then say nothing
  // about the cause.
  int error = EDESTADDRREQ;
  if (fd >= 0 && addressOk) {
    do {
      rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), addressLen);
    } while (rc != 0 && errno == EINTR);
    error = errno;
  } else if (fd < 0) {
    error = EBADF;
  }
  if (rc != 0) {
    engine::log(">>>>>>>>>>%s:%d->connect to %s:%d error, err:%s", NET_SRC, __LINE__, host_, port_,
                std::strerror(error));
    if (state_.load() != kConnectRequested) state_.store(kClosed);
    return false;
  }
  state_.store(kConnected);
  connected_.store(true);
  engine::log("%s->net state is :%d!", NET_SRC, state_.load());
  engine::log("%s:%d->connect to %s:%d successed!", NET_SRC, __LINE__, host_, port_);
  return true;
}

// Loops because one send may take only part: of 1000 bytes, if 600 go first, the next call sends
// 400 from offset 600. On -1 some bytes may already have left, and the socket is not closed here.
int CMySocket::Send(const char* data, int len, int flags) {
  int fd;
  {
    std::lock_guard<std::mutex> lock(fdMutex_);
    fd = closePending_ ? -1 : fd_;
  }
  // Connecting belongs to the reconnect step, which also renews the cipher.
  if (fd < 0) return 0;
  int sent = 0;
  while (sent < len) {
    // MSG_NOSIGNAL turns a write to a broken connection into an error return instead of a SIGPIPE
    // that would end the process.
    ssize_t n = ::send(fd, data + sent, static_cast<size_t>(len - sent), flags | MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    sent += static_cast<int>(n);
  }
  return len;
}

int CMySocket::Recv(int waitMs) {
  int fd;
  {
    std::lock_guard<std::mutex> lock(fdMutex_);
    fd = closePending_ ? -1 : fd_;
  }
  if (fd < 0) return -1;

  pollfd waiter{fd, POLLIN, 0};
  // poll takes a negative timeout as endless, so a negative wait becomes an immediate check.
  int ready = ::poll(&waiter, 1, waitMs < 0 ? 0 : waitMs);
  if (ready < 0) {
    if (errno == EINTR) return 0;
    int error = errno;
    engine::log("%s:%d->select fd:%d error:%d->%s", NET_SRC, __LINE__, fd, error,
                std::strerror(error));
    netlog::File("%s:%d->select fd:%d error:%d->%s", NET_SRC, __LINE__, fd, error,
                 std::strerror(error));
    Close();
    return -1;
  }
  // Hang-up and error events pass this test too; the recv below then tells how the connection
  // ended.
  if (ready == 0 || waiter.revents == 0) return 0;

  // Make room before reading rather than overflow a healthy stream: compact when the taken
  // bytes are many, and read only what the buffer can hold.
  if (stream_.ReadPos() > 0 &&
      (stream_.Unread() == 0 || stream_.FreeSpace() < CSocketBuf::kCapacity / 4)) {
    stream_.Refresh();
  }
  int space = stream_.FreeSpace();
  // With a full buffer the data stays in the kernel, and reading resumes once the caller has
  // consumed some of the stream.
  if (space <= 0) return 0;

  ssize_t n;
  do {
    n = ::recv(fd, stream_.WritePos(), static_cast<size_t>(space), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK) return 0;
    engine::log("iRcvLen < 0  %s:%d->recv from fd:%d error:%d->%s", NET_SRC, __LINE__, fd, error,
                std::strerror(error));
    Close();
    return -1;
  }
  // Zero means the peer ended its sending side, or another thread's Close shut the socket down.
  if (n == 0) {
    int error = errno;
    netlog::File("iRcvLen=0, %s:%d->recv from fd:%d error:%d->%s", NET_SRC, __LINE__, fd, error,
                 std::strerror(error));
    Close();
    return -1;
  }
  if (stream_.OnRecvNewData(static_cast<int>(n)) < 0) {
    engine::log("%s:%d->rcv datalen:%d is so long, socket is bad closed", NET_SRC, __LINE__,
                static_cast<int>(n));
    Close();
    stream_.Init();
    // The positive count sets this case apart from a broken connection, though the socket is
    // closed here as well.
    return static_cast<int>(n);
  }
  return 0;
}

void CMySocket::Close() {
  state_.store(kClosed);
  CloseKeepingState();
}

void CMySocket::CloseKeepingState() {
  // Cleared before the descriptor check, so the flag drops even when there is no socket.
  connected_.store(false);
  std::lock_guard<std::mutex> lock(fdMutex_);
  if (fd_ < 0) return;
  if (OnOwnerThread()) {
    ::close(fd_);
    fd_ = -1;
    closePending_ = false;
  } else {
    // Wakes a read or send in progress on the network thread; it closes the descriptor.
    ::shutdown(fd_, SHUT_RDWR);
    // From here Send and Recv find no socket, until FinishPendingClose or a new Create clears the
    // flag.
    closePending_ = true;
  }
}

bool CMySocket::isIPV6Net(const char* probeHost) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  bool ipv6 = false;
  if (probeHost != nullptr && ::getaddrinfo(probeHost, nullptr, &hints, &result) == 0) {
    for (addrinfo* a = result; a != nullptr; a = a->ai_next) {
      if (a->ai_family == AF_INET6) ipv6 = true;
    }
    ::freeaddrinfo(result);
  }
  // Steers domainToIP until the next Connect sets it again from the socket's family. A null host
  // or failed lookup stores false.
  ipv6_ = ipv6;
  return ipv6;
}

bool CMySocket::DnsParse(const char* name, char* out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  // A null name gets a resolver error code of its own, so the failure path can log it like a
  // failed lookup; `out` is left untouched there.
  int rc = name != nullptr ? ::getaddrinfo(name, nullptr, &hints, &result) : EAI_NONAME;
  if (rc != 0 || result == nullptr) {
    engine::log("%s:%d->gethostbyname(%s) error:errno:%d,errstr:%s", NET_SRC, __LINE__,
                name != nullptr ? name : "", rc, ::gai_strerror(rc));
    return false;
  }
  auto* a = reinterpret_cast<sockaddr_in*>(result->ai_addr);
  const auto* b = reinterpret_cast<const unsigned char*>(&a->sin_addr.s_addr);
  // The longest text, four three-digit numbers and three dots, is 15 characters, so 16 bytes hold
  // it with its terminator.
  std::snprintf(out, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  ::freeaddrinfo(result);
  engine::log("%s:%d->get ip:%s from domain:%s", NET_SRC, __LINE__, out, name);
  return true;
}
