// One client connection of the login service and the rooms behind its gateway: the shared
// framing and cipher in the server's direction, the bytes queued to write, the keep-alive
// the server sends, and the limits that close a connection sending bad input (a malformed
// head, a failed check code, a stream overflow, a flood, silence, a packet trickled in too
// slowly, a reader too slow to take what it is sent).
//
// Packets queued while one write is under way, or within one handler, go out together in
// the next write; the memory they hold is what counts against the slow-reader limit.
//
// Threads: the io_context thread only.
#pragma once

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/net/CNetCrypto.h"
#include "base/net/CSocketBuf.h"
#include "server/net/ServicesOptions.h"

namespace ddzserver {

class CServerSession;

// Receives what a session reads and learns when it is closed.
class ISessionOwner {
 public:
  virtual ~ISessionOwner() = default;
  virtual void OnPacket(CServerSession& session, uint16_t main, uint16_t sub,
                        const uint8_t* body, size_t len) = 0;
  virtual void OnSessionClosed(CServerSession& session) = 0;
};

// Where the conversation of a connection stands.
enum class SessionStage {
  Fresh,        // nothing accepted yet: only a logon or a registration may come
  Plaza,        // logged on at the login service
  RoomPending,  // routed to a room by the gateway, the room logon not yet accepted
  InRoom,       // logged on to a room
};

class CServerSession : public std::enable_shared_from_this<CServerSession> {
 public:
  // `address` is the peer's address without the port (what the per-address cap counts).
  CServerSession(asio::ip::tcp::socket socket, uint32_t id, std::string address,
                 const ServicesOptions& options, ISessionOwner& owner);
  CServerSession(const CServerSession&) = delete;
  CServerSession& operator=(const CServerSession&) = delete;

  void Start();
  // Enciphers and queues one packet; false (logged) when it cannot be sent.
  bool Send(uint16_t main, uint16_t sub, const void* body, size_t len);
  template <typename T>
  bool SendRecord(uint16_t main, uint16_t sub, const T& record) {
    return Send(main, sub, &record, sizeof(T));
  }
  bool SendEmpty(uint16_t main, uint16_t sub) { return Send(main, sub, nullptr, 0); }
  // Closes the connection with a log line naming the reason; the owner hears of it once.
  void Close(const std::string& reason);
  bool IsOpen() const { return open_; }

  uint32_t Id() const { return id_; }
  const std::string& Peer() const { return peer_; }
  const std::string& Address() const { return address_; }
  // Bytes of memory the unsent packets hold (what the slow-reader limit counts).
  size_t HeldBytes() const { return queued_.capacity() + inFlight_.capacity(); }

  // The conversation's state, kept by the services.
  SessionStage stage = SessionStage::Fresh;
  uint32_t userId = 0;
  std::string verifiedDigest;  // the password digest the login service checked
  uint16_t roomId = 0;         // the room the gateway routed to
  int failedLogons = 0;

 private:
  void ReadMore();
  void OnRead(const asio::error_code& ec, size_t n);
  int CutPackets();  // the number of whole packets taken
  void WatchUnfinishedPacket(bool tookPackets);
  void ArmPacketDeadline(std::chrono::milliseconds wait);
  void OnPacketDeadline();
  void ScheduleFlush();
  void Flush();
  void OnWritten(const asio::error_code& ec);
  void ArmKeepAlive();
  void OnKeepAlive();
  bool CountPacket();  // false when the connection floods

  asio::ip::tcp::socket socket_;
  asio::steady_timer keepAlive_;
  asio::steady_timer packetDeadline_;
  uint32_t id_;
  std::string address_;
  std::string peer_;
  const ServicesOptions& options_;
  ISessionOwner& owner_;

  CSocketBuf stream_;
  CNetCrypto crypto_{CNetCrypto::Role::Server};
  std::vector<uint8_t> queued_;    // enciphered packets waiting for the next write
  std::vector<uint8_t> inFlight_;  // the bytes of the write under way
  bool writing_ = false;
  bool flushPosted_ = false;
  bool open_ = true;

  std::chrono::steady_clock::time_point lastReceived_;  // the last whole packet
  bool packetUnfinished_ = false;  // unread bytes wait for the rest of their packet
  std::chrono::steady_clock::time_point unfinishedSince_;
  std::chrono::steady_clock::time_point floodWindow_;
  int packetsInWindow_ = 0;
};

}  // namespace ddzserver
