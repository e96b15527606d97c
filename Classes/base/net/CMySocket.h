// The client's TCP socket: address resolution (IPv4, or IPv6-only networks), blocking
// connect, sending, and a bounded readiness wait before each read into the stream buffer.
//
// Connection states: 0 never used, 1 closed, 2 (re)connect requested, 4 connected. A
// requested connection stays 2 through every attempt (a failed one too) until it is made or
// closed, so a reader never mistakes an attempt in progress for a closed connection.
//
// Threads: the network thread creates, connects, sends and reads. Any thread may read the
// state and call Close(); a Close() from another thread shuts the connection down at once
// and leaves the descriptor to the network thread, which closes it at its next pass, so a
// descriptor is never closed under a read that is still using it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "base/net/CSocketBuf.h"

class CMySocket {
 public:
  enum State { kNeverUsed = 0, kClosed = 1, kConnectRequested = 2, kConnected = 4 };
  // The longest readiness wait of one read, in milliseconds.
  static constexpr int kReadWaitMs = 10;

  CMySocket() = default;
  ~CMySocket();
  CMySocket(const CMySocket&) = delete;
  CMySocket& operator=(const CMySocket&) = delete;

  bool Create(int family, int type, int protocol);
  // A stream socket for IPv6 when `ipv6`, else for IPv4. Where no IPv6 socket can be made
  // (a kernel without IPv6) it falls back to IPv4, so the connection still works.
  bool CreateStream(bool ipv6);
  // The address family of the socket last created (AF_INET or AF_INET6), 0 before.
  int Family() const { return family_; }
  bool Connect(const char* host, unsigned short port);
  // Sends all `len` bytes: `len`, -1 when a send call fails, 0 when there is no socket.
  int Send(const char* data, int len, int flags);
  // Waits up to `waitMs` for data and reads what fits into the stream buffer: 0 or a
  // positive count, -1 when the connection broke (it is closed then).
  int Recv(int waitMs = kReadWaitMs);
  void Close();
  // Closes as Close() does but leaves the state as it is: a reconnection drops the old
  // connection while its state keeps saying "(re)connect requested".
  void CloseKeepingState();

  // True when resolving `probeHost` gives any IPv6 address: the network is IPv6-only.
  bool isIPV6Net(const char* probeHost);
  // The numeric address of `host` for the socket's family; empty when it cannot be resolved.
  std::string domainToIP(const char* host);
  // The first IPv4 address of `name` as "%u.%u.%u.%u" into `out` (16 bytes at least).
  static bool DnsParse(const char* name, char* out);

  // The network thread names itself; Close() from it (or with no thread named) closes the
  // descriptor at once.
  void SetOwnerThread(std::thread::id id);
  // Closes a descriptor left by a Close() from another thread. Owner thread only.
  void FinishPendingClose();

  int GetState() const { return state_.load(); }
  void SetState(int state) { state_.store(state); }
  bool IsConnected() const { return connected_.load(); }
  bool HasSocket() const;
  CSocketBuf& StreamBuffer() { return stream_; }
  const char* Host() const { return host_; }
  unsigned short Port() const { return port_; }

 private:
  bool OnOwnerThread() const;

  std::atomic<int> state_{kNeverUsed};
  std::atomic<bool> connected_{false};
  bool ipv6_ = false;
  int family_ = 0;
  CSocketBuf stream_;
  char host_[32] = {0};
  unsigned short port_ = 0;

  mutable std::mutex fdMutex_;
  int fd_ = -1;
  bool closePending_ = false;
  std::thread::id owner_;
};
