/*
 * Plays the server end of a real loopback connection for the tests. Accept takes a client and
 * gives it a fresh cipher and an empty receive buffer; ReadPacket collects bytes in that buffer
 * until a whole packet can be cut and deciphered, and Encipher uses the same cipher object. The
 * client's first packet has to be read before anything is enciphered, because it brings the key.
 */
#include "TestPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/net/CNetMsg.h"

// Numbers are stored low byte first: with sub 999 (0x03E7) bytes 6 and 7 are 0xE7 and 0x03. Bytes
// 2 and 3 stay zero.
Bytes MakePlainPacket(uint16_t main, uint16_t sub, const Bytes& body) {
  const size_t size = 8 + body.size();
  Bytes p(size, 0);
  p[0] = static_cast<uint8_t>(size);
  p[1] = static_cast<uint8_t>(size >> 8);
  p[4] = static_cast<uint8_t>(main);
  p[5] = static_cast<uint8_t>(main >> 8);
  p[6] = static_cast<uint8_t>(sub);
  p[7] = static_cast<uint8_t>(sub >> 8);
  for (size_t i = 0; i < body.size(); ++i) p[8 + i] = body[i];
  return p;
}

namespace {

// Also true when the other side has closed, so the recv that follows has to tell data from the
// end.
bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

int ListenOn(unsigned short& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads the choice back.
  a.sin_port = 0;
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

unsigned short UnusedLoopbackPort() {
  unsigned short port = 0;
  int fd = ListenOn(port);
  ::close(fd);
  return port;
}

TestPeer::TestPeer() { listen_ = ListenOn(port_); }

TestPeer::~TestPeer() {
  CloseClient();
  if (listen_ >= 0) ::close(listen_);
}

bool TestPeer::Accept(int ms) {
  if (!WaitReadable(listen_, ms)) return false;
  int fd = ::accept(listen_, nullptr, nullptr);
  if (fd < 0) return false;
  // Closed only now, so a failed wait keeps the earlier client.
  CloseClient();
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  client_ = fd;
  ++accepted_;
  pending_.clear();
  crypto_.reset(new CNetCrypto(CNetCrypto::Role::Server));
  return true;
}

bool TestPeer::ReadPacket(Bytes& plain, int ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (true) {
    if (pending_.size() >= 2) {
      size_t size = pending_[0] | (pending_[1] << 8);
      // A size under 8 is never cut, so such a call ends at the deadline or with the connection.
      if (size >= 8 && pending_.size() >= size) {
        Bytes packet(pending_.begin(), pending_.begin() + static_cast<long>(size));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(size));
        packet.resize(size + 4);
        unsigned short n =
            crypto_->CrevasseBuffer(packet.data(), static_cast<unsigned short>(size));
        if (n == 0) return false;
        packet.resize(n);
        plain = packet;
        return true;
      }
    }
    // Recomputed each round, so a client that trickles bytes cannot stretch the total: after 1200
    // of 3000 ms, 1800 are left.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (client_ < 0 || left <= 0 || !WaitReadable(client_, left)) return false;
    uint8_t chunk[4096];
    ssize_t got = ::recv(client_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    pending_.insert(pending_.end(), chunk, chunk + got);
  }
}

Bytes TestPeer::Encipher(const Bytes& plain) {
  Bytes buf(plain);
  // Gives the cipher room to grow the packet in place. If it returns 0 the result is empty, which
  // SendPacket treats as failure.
  buf.resize(CNetMsg::kPacketBufferSize);
  unsigned short n = crypto_->EncryptBuffer(buf.data(), static_cast<unsigned short>(plain.size()),
                                            static_cast<unsigned short>(buf.size()));
  buf.resize(n);
  return buf;
}

bool TestPeer::SendPacket(const Bytes& plain, bool byteByByte) {
  Bytes wire = Encipher(plain);
  return !wire.empty() && SendRaw(wire, byteByByte);
}

bool TestPeer::SendRaw(const Bytes& wire, bool byteByByte) {
  if (client_ < 0) return false;
  if (!byteByByte) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE; a
    // partial send counts as failure.
    return ::send(client_, wire.data(), wire.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(wire.size());
  }
  for (uint8_t b : wire) {
    if (::send(client_, &b, 1, MSG_NOSIGNAL) != 1) return false;
    // Gives the client's reads a chance to end between two bytes.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

bool TestPeer::WaitClosedByClient(int ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (client_ >= 0) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0 || !WaitReadable(client_, left)) return false;
    uint8_t chunk[4096];
    // Data still arriving is thrown away; an end of stream or an error counts as closed.
    if (::recv(client_, chunk, sizeof chunk, 0) <= 0) return true;
  }
  return true;
}

void TestPeer::CloseClient() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
}
