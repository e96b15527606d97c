#include "server/net/CServerSession.h"


#include "base/net/CNetMsg.h"
#include "base/net/CNetPacketReader.h"
#include "engine/core/Log.h"
#include "server/net/CRawBodyMsg.h"
#include "protocol/records/WireRecord.h"

namespace ddzserver {

namespace {

// Packets are enciphered here, then copied into the session's queue at their own length.
unsigned char* CipherScratch() {
  thread_local std::unique_ptr<unsigned char[]> scratch(
      new unsigned char[CNetMsg::kPacketBufferSize]);
  return scratch.get();
}

// Received packets are deciphered here and handled before the next is cut, so the sessions
// of a thread share it.
unsigned char* ReceiveScratch() {
  thread_local std::unique_ptr<unsigned char[]> scratch(
      new unsigned char[CNetMsg::kPacketBufferSize]);
  return scratch.get();
}

// A connection's stream buffer starts at this and grows to hold the largest packet only
// while one is arriving, so that idle connections hold little.
constexpr int kStreamStartBytes = 1024;
constexpr int kStreamMaxBytes = static_cast<int>(CNetMsg::kPacketBufferSize);

// A write buffer that grew past this for a burst is given back once it has been written.
constexpr size_t kKeptBufferBytes = 16 * 1024;

}  // namespace

CServerSession::CServerSession(asio::ip::tcp::socket socket, uint32_t id, std::string address,
                               const ServicesOptions& options, ISessionOwner& owner)
    : socket_(std::move(socket)),
      keepAlive_(socket_.get_executor()),
      packetDeadline_(socket_.get_executor()),
      id_(id),
      address_(std::move(address)),
      options_(options),
      owner_(owner),
      stream_(kStreamStartBytes, kStreamMaxBytes) {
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
  if (!stream_.MakeRoom()) {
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
  if (stream_.OnRecvNewData(static_cast<int>(n)) < 0) {
    Close("the stream buffer overflowed");
    return;
  }
  const int taken = CutPackets();
  stream_.ShrinkToFit();
  if (taken > 0) lastReceived_ = std::chrono::steady_clock::now();
  WatchUnfinishedPacket(taken > 0);
  ReadMore();
}

// A packet begun must be whole within the time limit, however slowly its bytes come: the
// clock starts when its first bytes are left over and is not reset by more of them.
void CServerSession::WatchUnfinishedPacket(bool tookPackets) {
  if (!open_) return;
  if (stream_.Unread() == 0) {
    if (packetUnfinished_) packetDeadline_.cancel();
    packetUnfinished_ = false;
    return;
  }
  if (packetUnfinished_ && !tookPackets) return;  // the same packet, still on its clock
  packetUnfinished_ = true;
  unfinishedSince_ = std::chrono::steady_clock::now();
  ArmPacketDeadline(std::chrono::milliseconds(options_.packetTimeoutMs));
}

void CServerSession::ArmPacketDeadline(std::chrono::milliseconds wait) {
  auto self = shared_from_this();
  packetDeadline_.expires_after(wait);
  packetDeadline_.async_wait([self](const asio::error_code& waitError) {
    if (!waitError) self->OnPacketDeadline();
  });
}

void CServerSession::OnPacketDeadline() {
  if (!open_ || !packetUnfinished_) return;
  // A wait that had already expired when the clock was restarted still runs: look again.
  if (std::chrono::steady_clock::now() - unfinishedSince_ <
      std::chrono::milliseconds(options_.packetTimeoutMs))
    return;
  // The rest may be waiting unread after the server itself was held up: read it first.
  asio::error_code ec;
  if (socket_.available(ec) > 0 && !ec) {
    ArmPacketDeadline(std::chrono::milliseconds(50));
    return;
  }
  Close("no whole packet within " + std::to_string(options_.packetTimeoutMs) + " ms (" +
        std::to_string(stream_.Unread()) + " bytes of an unfinished one)");
}

int CServerSession::CutPackets() {
  int taken = 0;
  while (open_) {
    unsigned int len = 0;
    CNetMsgHead head;
    unsigned char* packet = ReceiveScratch();
    const auto result = CNetPacketReader::ReadPacket(stream_, crypto_, packet, len, head);
    if (result == CNetPacketReader::Result::NeedMore) break;
    if (result == CNetPacketReader::Result::Malformed) {
      Close("malformed packet head");
      break;
    }
    if (result == CNetPacketReader::Result::DecipherFailed) {
      Close("packet failed its check code");
      break;
    }
    if (!CountPacket()) {
      Close("flood: more than " + std::to_string(options_.maxPacketsPerSecond) +
            " packets in one second");
      break;
    }
    ++taken;
    owner_.OnPacket(*this, head.wMainCmdID, head.wSubCmdID, packet + CNetMsg::kHeadSize,
                    len - CNetMsg::kHeadSize);
  }
  return taken;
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

bool CServerSession::Send(uint16_t main, uint16_t sub, const void* body, size_t len) {
  if (!open_) return false;
  constexpr size_t kCapacity = CNetMsg::kPacketBufferSize;
  // The cipher may add up to three bytes: a packet of the whole buffer is not packed.
  constexpr unsigned int kPackRoom = kCapacity - 8;
  unsigned char* packet = CipherScratch();
  unsigned int total = 0;
  if (len + CNetMsg::kHeadSize <= kPackRoom) {
    CRawBodyMsg message(main, sub, body, static_cast<unsigned int>(len));
    total = message.PackMsgInto(packet, kPackRoom);
  }
  if (total == 0) {
    engine::log("session %u: message (%d,%d) of %zu bytes is too long, not sent", id_, main, sub,
                len);
    return false;
  }
  const unsigned short sent = crypto_.EncryptBuffer(packet, static_cast<unsigned short>(total),
                                                    static_cast<unsigned short>(kCapacity));
  if (sent == 0) {
    engine::log("session %u: message (%d,%d) could not be enciphered, not sent", id_, main, sub);
    return false;
  }
  queued_.insert(queued_.end(), packet, packet + sent);
  if (HeldBytes() > options_.maxPendingBytes) {
    Close("the client does not read what it is sent (" + std::to_string(HeldBytes()) +
          " bytes held, limit " + std::to_string(options_.maxPendingBytes) + ")");
    return false;
  }
  ScheduleFlush();
  return true;
}

// The write starts once the current handler is done, so that what it sends goes out in one.
void CServerSession::ScheduleFlush() {
  if (writing_ || flushPosted_) return;
  flushPosted_ = true;
  asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Flush(); });
}

void CServerSession::Flush() {
  flushPosted_ = false;
  if (!open_ || writing_ || queued_.empty()) return;
  writing_ = true;
  inFlight_.swap(queued_);  // the queue goes on in the written buffer of the last time
  auto self = shared_from_this();
  asio::async_write(socket_, asio::buffer(inFlight_),
                    [self](const asio::error_code& ec, size_t) { self->OnWritten(ec); });
}

void CServerSession::OnWritten(const asio::error_code& ec) {
  writing_ = false;
  if (!open_) return;
  if (ec) {
    Close("write error: " + ec.message());
    return;
  }
  inFlight_.clear();
  if (inFlight_.capacity() > kKeptBufferBytes) std::vector<uint8_t>().swap(inFlight_);
  Flush();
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
  if (silent > std::chrono::milliseconds(options_.idleTimeoutMs)) {
    // After the server itself was held up (stopped, swapped out), the answers may already be
    // waiting in the socket: they are read first, and the next keep-alive judges.
    asio::error_code ec;
    const size_t waiting = socket_.available(ec);
    if (ec || waiting == 0) {
      Close("no answer to the keep-alive");
      return;
    }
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
  open_ = false;
  engine::log("session %u (%s, user %u): closed: %s", id_, peer_.c_str(), userId, reason.c_str());
  asio::error_code ignored;
  keepAlive_.cancel();
  packetDeadline_.cancel();
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  // The bytes of a write under way stay until its handler runs; the queue goes now.
  std::vector<uint8_t>().swap(queued_);
  owner_.OnSessionClosed(*this);
}

}  // namespace ddzserver
