// One client connection of the login service and the rooms behind its gateway: the shared
// framing and cipher in the server's direction, a queue of packets to write, the keep-alive
// the server sends, and the limits that close a connection sending bad input (a malformed
// head, a failed check code, a stream overflow, a flood, silence, a reader too slow).
//
// Threads: the io_context thread only.
#pragma once

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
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
  CServerSession(asio::ip::tcp::socket socket, uint32_t id, const ServicesOptions& options,
                 ISessionOwner& owner);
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

  // The conversation's state, kept by the services.
  SessionStage stage = SessionStage::Fresh;
  uint32_t userId = 0;
  std::string verifiedDigest;  // the password digest the login service checked
  uint16_t roomId = 0;         // the room the gateway routed to
  int failedLogons = 0;

 private:
  void ReadMore();
  void OnRead(const asio::error_code& ec, size_t n);
  void CutPackets();
  void WriteNext();
  void ArmKeepAlive();
  void OnKeepAlive();
  bool CountPacket();  // false when the connection floods

  asio::ip::tcp::socket socket_;
  asio::steady_timer keepAlive_;
  uint32_t id_;
  std::string peer_;
  const ServicesOptions& options_;
  ISessionOwner& owner_;

  CSocketBuf stream_;
  CNetCrypto crypto_{CNetCrypto::Role::Server};
  std::unique_ptr<unsigned char[]> packet_;
  std::deque<std::vector<uint8_t>> outbox_;
  size_t pendingBytes_ = 0;
  bool writing_ = false;
  bool open_ = true;

  std::chrono::steady_clock::time_point lastReceived_;
  std::chrono::steady_clock::time_point floodWindow_;
  int packetsInWindow_ = 0;
};

}  // namespace ddzserver
