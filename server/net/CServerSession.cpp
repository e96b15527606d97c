/*
 * Runs one connection as a read chain, a write chain and a keep-alive timer, each step arming the
 * next. Received bytes land in stream_, are cut into deciphered packets and handed to the owner;
 * outgoing packets are enciphered, queued and written one at a time. Each pending handler holds a
 * shared pointer, so the object outlives its closing until the last of them has run. Close ends
 * every chain by clearing open_, which they test before going on.
 */
#include "server/net/CServerSession.h"

#include <cstring>

#include "base/net/CNetMsg.h"
#include "base/net/CNetPacketReader.h"
#include "engine/core/Log.h"
#include "protocol/records/WireRecord.h"

namespace ddzserver {

CServerSession::CServerSession(asio::ip::tcp::socket socket, uint32_t id,
                               const ServicesOptions& options, ISessionOwner& owner)
    : socket_(std::move(socket)),
      keepAlive_(socket_.get_executor()),
      id_(id),
      options_(options),
      owner_(owner),
      packet_(new unsigned char[CNetMsg::kPacketBufferSize]) {
  // The peer may be gone already; the error code form then yields "?" for the log instead of
  // throwing.
  asio::error_code ec;
  auto endpoint = socket_.remote_endpoint(ec);
  peer_ = ec ? std::string("?") : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
  lastReceived_ = floodWindow_ = std::chrono::steady_clock::now();
}

// Separate from the constructor because shared_from_this works only once a shared_ptr owns the
// session.
void CServerSession::Start() {
  engine::log("session %u: connected from %s", id_, peer_.c_str());
  ArmKeepAlive();  // also closes a connection that never says anything
  ReadMore();
}

void CServerSession::ReadMore() {
  if (!open_) return;
  // With no room left, a read of zero bytes would complete at once and the chain would spin
  // without progress.
  if (stream_.FreeSpace() <= 0) {
    Close("the stream buffer overflowed");
    return;
  }
  auto self = shared_from_this();
  socket_.async_read_some(asio::buffer(stream_.WritePos(), stream_.FreeSpace()),
                          [self](const asio::error_code& ec, size_t n) { self->OnRead(ec, n); });
}

void CServerSession::OnRead(const asio::error_code& ec, size_t n) {
  if (!open_) return;
  if (ec) {
    Close(ec == asio::error::eof ? "the peer closed" : "read error: " + ec.message());
    return;
  }
  // The bytes are already in place at WritePos; this call only accounts for them.
  if (stream_.OnRecvNewData(static_cast<int>(n)) < 0) {
    Close("the stream buffer overflowed");
    return;
  }
  // Any bytes count as a sign of life, even part of a packet.
  lastReceived_ = std::chrono::steady_clock::now();
  CutPackets();
  ReadMore();
}

void CServerSession::CutPackets() {
  // The owner may close the session while handling a packet, so open_ is tested before each
  // further one.
  while (open_) {
    unsigned int len = 0;
    CNetMsgHead head;
    const auto result = CNetPacketReader::ReadPacket(stream_, crypto_, packet_.get(), len, head);
    if (result == CNetPacketReader::Result::NeedMore) return;
    if (result == CNetPacketReader::Result::Malformed) {
      Close("malformed packet head");
      return;
    }
    if (result == CNetPacketReader::Result::DecipherFailed) {
      Close("packet failed its check code");
      return;
    }
    if (!CountPacket()) {
      Close("flood: more than " + std::to_string(options_.maxPacketsPerSecond) +
            " packets in one second");
      return;
    }
    // The body points into packet_, which the next ReadPacket reuses: the owner must copy what it
    // keeps.
    owner_.OnPacket(*this, head.wMainCmdID, head.wSubCmdID, packet_.get() + CNetMsg::kHeadSize,
                    len - CNetMsg::kHeadSize);
  }
}

bool CServerSession::CountPacket() {
  const auto now = std::chrono::steady_clock::now();
  if (now - floodWindow_ >= std::chrono::seconds(1)) {
    floodWindow_ = now;
    packetsInWindow_ = 0;
  }
  // The packet that reaches the limit still passes: with a limit of 50, the 51st in a window
  // returns false.
  return ++packetsInWindow_ <= options_.maxPacketsPerSecond;
}

// True means queued, not delivered. A failure may have closed the session and informed the owner
// before this returns, so callers must not assume it is still open.
bool CServerSession::Send(uint16_t main, uint16_t sub, const void* body, size_t len) {
  if (!open_) return false;
  constexpr size_t kCapacity = CNetMsg::kPacketBufferSize;
  if (len + CNetMsg::kHeadSize + 8 > kCapacity) {
    engine::log("session %u: message (%d,%d) of %zu bytes is too long, not sent", id_, main, sub,
                len);
    return false;
  }
  std::vector<uint8_t> packet(kCapacity);
  const size_t total = CNetMsg::kHeadSize + len;
  // Length and command ids go low byte first: a total of 300 is stored as 0x2C, 0x01.
  packet[0] = static_cast<uint8_t>(total & 0xFF);
  packet[1] = static_cast<uint8_t>(total >> 8);
  packet[4] = static_cast<uint8_t>(main & 0xFF);
  packet[5] = static_cast<uint8_t>(main >> 8);
  packet[6] = static_cast<uint8_t>(sub & 0xFF);
  packet[7] = static_cast<uint8_t>(sub >> 8);
  // SendEmpty passes a null body, which memcpy must not be given.
  if (len > 0) std::memcpy(packet.data() + CNetMsg::kHeadSize, body, len);
  const unsigned short sent = crypto_.EncryptBuffer(packet.data(), static_cast<unsigned short>(total),
                                                    static_cast<unsigned short>(kCapacity));
  if (sent == 0) {
    engine::log("session %u: message (%d,%d) could not be enciphered, not sent", id_, main, sub);
    return false;
  }
  packet.resize(sent);
  // Counts all queued bytes including the packet being written; WriteNext subtracts each packet
  // once it is out.
  pendingBytes_ += sent;
  if (pendingBytes_ > options_.maxPendingBytes) {
    Close("the client does not read what it is sent");
    return false;
  }
  outbox_.push_back(std::move(packet));
  // Only one write may run at a time, or the bytes of two packets could interleave on the stream.
  if (!writing_) WriteNext();
  return true;
}

void CServerSession::WriteNext() {
  if (!open_ || outbox_.empty()) {
    writing_ = false;
    return;
  }
  writing_ = true;
  auto self = shared_from_this();
  // The buffer refers to the front packet itself. Appending to a deque does not move its elements,
  // so Send may queue more meanwhile, but the front must stay until the handler runs.
  asio::async_write(socket_, asio::buffer(outbox_.front()),
                    [self](const asio::error_code& ec, size_t) {
                      if (!self->open_) return;
                      if (ec) {
                        self->Close("write error: " + ec.message());
                        return;
                      }
                      self->pendingBytes_ -= self->outbox_.front().size();
                      self->outbox_.pop_front();
                      self->WriteNext();
                    });
}

void CServerSession::ArmKeepAlive() {
  auto self = shared_from_this();
  keepAlive_.expires_after(std::chrono::milliseconds(options_.keepAliveMs));
  keepAlive_.async_wait([self](const asio::error_code& ec) {
    if (!ec) self->OnKeepAlive();
  });
}

void CServerSession::OnKeepAlive() {
  if (!open_) return;
  const auto silent = std::chrono::steady_clock::now() - lastReceived_;
  // Silence is tested only when the timer fires: with a 10 s interval and a 25 s timeout, a silent
  // peer is closed at 30 s.
  if (silent > std::chrono::milliseconds(options_.idleTimeoutMs)) {
    Close("no answer to the keep-alive");
    return;
  }
  // The server can only encipher once the client's first packet brought the key.
  if (crypto_.packetsReceived() > 0) {
    CMD_KN_DetectSocket detect{};
    SendRecord(0, 1, detect);
  }
  ArmKeepAlive();
}

void CServerSession::Close(const std::string& reason) {
  if (!open_) return;
  // Cleared first, so that a nested Close from the owner returns at once and the owner is told
  // only once.
  open_ = false;
  engine::log("session %u (%s, user %u): closed: %s", id_, peer_.c_str(), userId, reason.c_str());
  asio::error_code ignored;
  keepAlive_.cancel();
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  // The outbox stays until the session dies: a write in flight may still name its bytes.
  owner_.OnSessionClosed(*this);
}

}  // namespace ddzserver
