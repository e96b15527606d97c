#include "base/net/CNetCrypto.h"

#include <cstring>
#include <random>

#include "base/net/CipherTables.h"
#include "engine/core/Log.h"

namespace {

constexpr unsigned kHead = 8;
constexpr unsigned kKeyBytes = 4;

uint32_t LoadWord(const unsigned char* p) {
  // Built byte by byte, so the result is little-endian on any host: 01 02 00 00 loads as 513.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void StoreWord(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

CNetCrypto::CNetCrypto(Role role) : role_(role) {}

unsigned short CNetCrypto::SeedRandMap(unsigned short w) {
  uint32_t v = static_cast<uint32_t>(w) * cipher::kKeyStepMultiplier + cipher::kKeyStepAddend;
  return static_cast<unsigned short>(v >> 16);
}

// Steps the two 16-bit halves separately and joins them again; both ends must compute this
// identically.
uint32_t CNetCrypto::NextKey(uint32_t word) {
  uint32_t low = SeedRandMap(static_cast<unsigned short>(word & 0xFFFF));
  uint32_t high = SeedRandMap(static_cast<unsigned short>(word >> 16));
  return (low | (high << 16)) ^ cipher::kKeyMask;
}

uint32_t CNetCrypto::DrawInitialKey() {
  std::random_device source;
  uint32_t bits = static_cast<uint32_t>(source());
  return bits ^ cipher::kKeyMask;
}

unsigned char CNetCrypto::MapSendByte(unsigned char b) {
  // The sum wraps at 256: byte 250 with offset 9 looks up entry 3.
  unsigned char c = cipher::kSendByteMap[static_cast<uint8_t>(b + sendOffset_)];
  sendOffset_ = static_cast<uint8_t>(sendOffset_ + 3);
  return c;
}

unsigned char CNetCrypto::MapRecvByte(unsigned char c) {
  // Undoes MapSendByte, provided the two tables are inverses and both offsets have advanced over
  // the same number of bytes.
  unsigned char b = static_cast<unsigned char>(cipher::kRecvByteMap[c] - recvOffset_);
  recvOffset_ = static_cast<uint8_t>(recvOffset_ + 3);
  return b;
}

// Both directions keep the keys and the map offsets in locals while they walk the packet:
// the packet is a byte buffer, which the compiler must assume may alias the members, so
// working on the members would reload and store them for every byte. The bytes are
// substituted and the words XORed in one pass, a word at a time.
unsigned short CNetCrypto::EncryptBuffer(unsigned char* buf, unsigned short len,
                                         unsigned short capacity) {
  // The client's first packet carries the key; a server has no key until the client spoke.
  const bool carriesKey = role_ == Role::Client && packetsSent_ == 0;
  if (carriesKey) {
    sendOffset_ = 0;
    recvOffset_ = 0;
  }
  if (buf == nullptr || len < kHead) return 0;
  if (static_cast<unsigned>(len) + kHead > capacity) return 0;
  if (role_ == Role::Server && packetsReceived_ == 0) return 0;

  const unsigned pad = (4 - (len - 4) % 4) % 4;
  std::memset(buf + len, 0, pad);

  uint32_t key = sendKey_;
  uint32_t initialKey = 0;
  if (carriesKey) {
    initialKey = keySource_ != nullptr ? keySource_() ^ cipher::kKeyMask : DrawInitialKey();
    sendKey_ = recvKey_ = key = initialKey;
  }

  const auto& map = cipher::kSendByteMap;
  uint8_t offset = sendOffset_;
  unsigned sum = 0;
  unsigned char* p = buf + 4;
  unsigned char* const end = buf + len;
  for (; end - p >= 4; p += 4) {
    sum += p[0] + p[1] + p[2] + p[3];
    const uint32_t substituted = static_cast<uint32_t>(map[static_cast<uint8_t>(p[0] + offset)]) |
                                 (static_cast<uint32_t>(map[static_cast<uint8_t>(p[1] + offset + 3)]) << 8) |
                                 (static_cast<uint32_t>(map[static_cast<uint8_t>(p[2] + offset + 6)]) << 16) |
                                 (static_cast<uint32_t>(map[static_cast<uint8_t>(p[3] + offset + 9)]) << 24);
    offset = static_cast<uint8_t>(offset + 12);
    const uint32_t enciphered = substituted ^ key;
    StoreWord(p, enciphered);
    key = NextKey(enciphered);
  }
  if (p < end) {
    // The last word: the remaining plain bytes substituted, then the zero padding as it is.
    unsigned char last[4] = {0, 0, 0, 0};
    for (unsigned i = 0; p + i < end; ++i) {
      sum += p[i];
      last[i] = map[static_cast<uint8_t>(p[i] + offset)];
      offset = static_cast<uint8_t>(offset + 3);
    }
    const uint32_t enciphered = LoadWord(last) ^ key;
    StoreWord(p, enciphered);  // over the padding too: it is enciphered, not sent
    key = NextKey(enciphered);
  }
  sendOffset_ = offset;

  buf[0] = static_cast<unsigned char>(len & 0xFF);
  buf[1] = static_cast<unsigned char>(len >> 8);
  buf[2] = static_cast<unsigned char>(-static_cast<uint8_t>(sum));
  buf[3] = cipher::kPacketVersion;

  unsigned total = len;
  if (carriesKey) {
    std::memmove(buf + kHead + kKeyBytes, buf + kHead, len + pad - kHead);
    StoreWord(buf + kHead, initialKey);
    total += kKeyBytes;
    buf[0] = static_cast<unsigned char>(total & 0xFF);
    buf[1] = static_cast<unsigned char>(total >> 8);
  }
  ++packetsSent_;
  sendKey_ = key;
  return static_cast<unsigned short>(total);
}

unsigned short CNetCrypto::CrevasseBuffer(unsigned char* buf, unsigned short len) {
  if (buf == nullptr || len < kHead) {
    engine::log("CNetCrypto::CrevasseBuffer, buffer is null or size error");
    return 0;
  }
  // On the server, the client's first packet brings the key: take it out and start both
  // key chains with it.
  if (role_ == Role::Server && packetsReceived_ == 0) {
    if (len < kHead + kKeyBytes) {
      engine::log("CNetCrypto::CrevasseBuffer, buffer is null or size error");
      return 0;
    }
    uint32_t initialKey = LoadWord(buf + kHead);
    std::memmove(buf + kHead, buf + kHead + kKeyBytes, len - kHead - kKeyBytes);
    len = static_cast<unsigned short>(len - kKeyBytes);
    buf[0] = static_cast<unsigned char>(len & 0xFF);
    buf[1] = static_cast<unsigned char>(len >> 8);
    sendKey_ = recvKey_ = initialKey;
    sendOffset_ = recvOffset_ = 0;
  }

  const unsigned pad = (4 - len % 4) % 4;
  std::memset(buf + len, 0, pad);

  // Each next key comes from the enciphered word alone, so the words do not wait on each
  // other here.
  const auto& map = cipher::kRecvByteMap;
  uint32_t key = recvKey_;
  uint8_t offset = recvOffset_;
  unsigned sum = buf[2];
  unsigned char* p = buf + 4;
  unsigned char* const end = buf + len;
  for (; end - p >= 4; p += 4) {
    const uint32_t enciphered = LoadWord(p);
    const uint32_t plain = enciphered ^ key;
    key = NextKey(enciphered);
    const auto b0 = static_cast<uint8_t>(map[plain & 0xFF] - offset);
    const auto b1 = static_cast<uint8_t>(map[(plain >> 8) & 0xFF] - offset - 3);
    const auto b2 = static_cast<uint8_t>(map[(plain >> 16) & 0xFF] - offset - 6);
    const auto b3 = static_cast<uint8_t>(map[plain >> 24] - offset - 9);
    offset = static_cast<uint8_t>(offset + 12);
    StoreWord(p, static_cast<uint32_t>(b0) | (static_cast<uint32_t>(b1) << 8) |
                     (static_cast<uint32_t>(b2) << 16) | (static_cast<uint32_t>(b3) << 24));
    sum += b0 + b1 + b2 + b3;
  }
  if (p < end) {
    // The padding was zero before it was XORed: it is the key's top bytes.
    const unsigned rest = static_cast<unsigned>(end - p);
    uint32_t enciphered = key & (0xFFFFFFFFu << (8 * rest));
    for (unsigned i = 0; i < rest; ++i) enciphered |= static_cast<uint32_t>(p[i]) << (8 * i);
    StoreWord(p, enciphered ^ key);  // the padding comes out as the zeros it was
    key = NextKey(enciphered);
    for (unsigned i = 0; i < rest; ++i) {
      p[i] = static_cast<uint8_t>(map[p[i]] - offset);
      offset = static_cast<uint8_t>(offset + 3);
      sum += p[i];
    }
  }
  recvKey_ = key;
  recvOffset_ = offset;

  ++packetsReceived_;
  if (static_cast<uint8_t>(sum) != 0) {
    engine::log("cbCheckCode != 0, error");
    if (onCheckFailed_) onCheckFailed_();
    return 0;
  }
  return len;
}
