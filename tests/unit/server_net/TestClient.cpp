/*
 * Plays the client's end of the protocol over a loopback socket. Outgoing packets are built and
 * enciphered in Encipher and written by SendRaw; incoming bytes are appended to stream_ by Fill,
 * cut into deciphered packets by Next and picked out by ids in WaitFor. Both directions share
 * crypto_. Once Fill has seen the connection end it sets closed_ and reads no more, though packets
 * already in stream_ can still be taken with Next. WaitClosed throws stream_ away, so it belongs
 * at the end of a conversation.
 */
#include "TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "base/net/CNetMsg.h"
#include "base/net/CNetPacketReader.h"
#include "protocol/records/LoginRecords.h"

namespace ddztest {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TestClient::TestClient() = default;

TestClient::~TestClient() { Disconnect(); }

bool TestClient::Connect(uint16_t port, const char* source, int receiveBufferBytes) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return false;
  // The size is set before connect because TCP settles its window scaling during the handshake.
  if (receiveBufferBytes > 0)
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof(receiveBufferBytes));
  if (source != nullptr) {
    // Port 0 in the bound address lets the system choose the source port, so several clients can
    // share one source address.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    if (::inet_pton(AF_INET, source, &from.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0)
      return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  return ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
}

// Resetting fd_ makes a second call harmless, which the destructor relies on after an explicit
// Disconnect.
void TestClient::Disconnect() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<uint8_t> TestClient::Encipher(uint16_t main, uint16_t sub, const void* body,
                                          size_t len) {
  std::vector<uint8_t> packet(CNetMsg::kPacketBufferSize);
  const size_t total = CNetMsg::kHeadSize + len;
  // The total covers head and body and is laid down low byte first: 308 becomes 0x34, 0x01. The
  // body has to fit behind the head in kPacketBufferSize.
  packet[0] = static_cast<uint8_t>(total);
  packet[1] = static_cast<uint8_t>(total >> 8);
  std::memcpy(&packet[4], &main, 2);
  std::memcpy(&packet[6], &sub, 2);
  if (len > 0) std::memcpy(&packet[8], body, len);
  const unsigned short n = crypto_.EncryptBuffer(packet.data(), static_cast<unsigned short>(total),
                                                 static_cast<unsigned short>(packet.size()));
  packet.resize(n);
  return packet;
}

bool TestClient::Send(uint16_t main, uint16_t sub, const void* body, size_t len) {
  std::vector<uint8_t> packet = Encipher(main, sub, body, len);
  return !packet.empty() && SendRaw(packet.data(), packet.size());
}

bool TestClient::SendRaw(const void* bytes, size_t len) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (len > 0) {
    // One send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed peer into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd_, p, len, MSG_NOSIGNAL);
    if (n <= 0) return false;
    p += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

bool TestClient::Fill(int timeoutMs) {
  if (fd_ < 0 || closed_) return false;
  pollfd pfd{fd_, POLLIN, 0};
  // A negative time-out would make poll wait without limit, so callers pass the time left after
  // checking that it is above zero.
  if (::poll(&pfd, 1, timeoutMs) <= 0) return false;
  const ssize_t n = ::recv(fd_, stream_.WritePos(), static_cast<size_t>(stream_.FreeSpace()), 0);
  // An orderly close reads as 0 and a reset as a negative value; both set closed_, which lets
  // WaitClosed tell them from a time-out.
  if (n <= 0) {
    closed_ = true;
    return false;
  }
  stream_.OnRecvNewData(static_cast<int>(n));
  return true;
}

std::optional<Packet> TestClient::Next(int timeoutMs, bool keepAlives) {
  // The deadline is fixed once, so a stream of keep-alives cannot stretch the wait.
  const int64_t end = NowMs() + timeoutMs;
  std::vector<unsigned char> buffer(CNetMsg::kPacketBufferSize);
  while (true) {
    unsigned int len = 0;
    CNetMsgHead head;
    // Buffered bytes are tried before the socket, since one recv can bring several packets.
    const auto result = CNetPacketReader::ReadPacket(stream_, crypto_, buffer.data(), len, head);
    if (result == CNetPacketReader::Result::Packet) {
      Packet packet;
      packet.main = head.wMainCmdID;
      packet.sub = head.wSubCmdID;
      packet.body.assign(buffer.begin() + CNetMsg::kHeadSize, buffer.begin() + len);
      if (packet.main == 0 && packet.sub == 1) {
        Send(0, 1, packet.body.data(), packet.body.size());  // as the client's proxy does
        if (!keepAlives) continue;
      }
      return packet;
    }
    if (result != CNetPacketReader::Result::NeedMore) return std::nullopt;
    const int64_t left = end - NowMs();
    if (left <= 0 || !Fill(static_cast<int>(left))) return std::nullopt;
  }
}

std::optional<Packet> TestClient::WaitFor(uint16_t main, uint16_t sub, int timeoutMs) {
  const int64_t end = NowMs() + timeoutMs;
  while (true) {
    const int64_t left = end - NowMs();
    if (left <= 0) return std::nullopt;
    auto packet = Next(static_cast<int>(left));
    if (!packet) return std::nullopt;
    if (packet->main == main && packet->sub == sub) return packet;
    skipped_.push_back(std::move(*packet));
  }
}

bool TestClient::WaitClosed(int timeoutMs) {
  const int64_t end = NowMs() + timeoutMs;
  while (!closed_) {
    const int64_t left = end - NowMs();
    if (left <= 0) return false;
    // Fill returns false for a time-out and for a close alike; closed_ separates them, and after a
    // close the loop ends with true.
    if (!Fill(static_cast<int>(left)) && !closed_) return false;
    stream_.Init();  // whatever the server sent before closing does not matter here
  }
  return true;
}

bool TestClient::WaitHungUp(int timeoutMs) {
  if (fd_ < 0) return false;
  // POLLIN is left out so that unread data does not wake the poll; POLLHUP and POLLERR are
  // reported without being asked for.
  pollfd pfd{fd_, POLLRDHUP, 0};
  return ::poll(&pfd, 1, timeoutMs) > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool RegisterGuest(TestClient& client, const std::string& account, const std::string& digest,
                   uint32_t* userId, uint8_t gender) {
  CMD_GP_RegisterAccounts reg{};
  reg.wKindID = 203;
  reg.cbGender = gender;
  std::strncpy(reg.szAccounts, account.c_str(), sizeof(reg.szAccounts) - 1);
  std::strncpy(reg.szPassWord, digest.c_str(), sizeof(reg.szPassWord) - 1);
  std::strncpy(reg.szNickName, account.substr(0, 11).c_str(), sizeof(reg.szNickName) - 1);
  // The 20 bytes are a 4-byte item head and its 16 bytes of data, which stay zero. In the head
  // 0xE8, 0x03 is 1000, low byte first.
  std::vector<uint8_t> body(sizeof(reg) + 20);
  std::memcpy(body.data(), &reg, sizeof(reg));
  const uint8_t item[4] = {16, 0, 0xE8, 0x03};  // size 16, type 1000: the client serial
  std::memcpy(body.data() + sizeof(reg), item, 4);
  if (!client.Send(18, 13, body.data(), body.size())) return false;
  auto success = client.WaitFor(18, 100);
  if (!success) return false;
  if (userId != nullptr) *userId = success->As<CMD_GP_LogonSuccess>().dwUserID;
  return client.WaitFor(18, 102).has_value();
}

}  // namespace ddztest
