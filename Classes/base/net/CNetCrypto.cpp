/*
 * Enciphers and deciphers packets in place, keeping separate key chains and byte offsets for
 * sending and receiving. EncryptBuffer maps each byte from offset 4 on, then XORs whole words with
 * a key that NextKey derives from the previous enciphered word; CrevasseBuffer undoes the steps in
 * reverse. The client's first packet carries the starting key for both directions, so the client
 * must send before it can decipher. Packets must be handled in the order they were sent, or the
 * two ends' chains part.
 */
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

unsigned short CNetCrypto::EncryptBuffer(unsigned char* buf, unsigned short len,
                                         unsigned short capacity) {
  // The client's first packet carries the key; a server has no key until the client spoke.
  const bool carriesKey = role_ == Role::Client && packetsSent_ == 0;
  if (carriesKey) {
    sendOffset_ = 0;
    recvOffset_ = 0;
  }
  if (buf == nullptr || len < kHead) return 0;
  // The 8 spare bytes cover the worst case of 3 padding bytes plus the 4-byte key.
  if (static_cast<unsigned>(len) + kHead > capacity) return 0;
  if (role_ == Role::Server && packetsReceived_ == 0) return 0;

  // Fills the last word: a length of 13 has 9 bytes to encipher, so 3 zeros make three words. The
  // padding is not counted in the returned length.
  const unsigned pad = (4 - (len - 4) % 4) % 4;
  std::memset(buf + len, 0, pad);

  uint8_t sum = 0;
  for (unsigned i = 4; i < len; ++i) {
    // Summed before mapping, so the check covers the plain bytes. A sum of 300 is kept as 44 and
    // stored as 212, and 44 + 212 wraps to 0 on the other side.
    sum = static_cast<uint8_t>(sum + buf[i]);
    buf[i] = MapSendByte(buf[i]);
  }
  buf[0] = static_cast<unsigned char>(len & 0xFF);
  buf[1] = static_cast<unsigned char>(len >> 8);
  buf[2] = static_cast<unsigned char>(-sum);
  buf[3] = cipher::kPacketVersion;

  uint32_t key = sendKey_;
  uint32_t initialKey = 0;
  if (carriesKey) {
    initialKey = keySource_ != nullptr ? keySource_() ^ cipher::kKeyMask : DrawInitialKey();
    sendKey_ = recvKey_ = key = initialKey;
  }

  const unsigned words = (len - 4 + pad) / 4;
  for (unsigned w = 0; w < words; ++w) {
    unsigned char* p = buf + 4 + 4 * w;
    uint32_t enciphered = LoadWord(p) ^ key;
    StoreWord(p, enciphered);
    key = NextKey(enciphered);
  }

  unsigned total = len;
  if (carriesKey) {
    // Opens a 4-byte gap after the first 8 bytes for the key; memmove is needed because the ranges
    // overlap. The length field is then rewritten, so 13 becomes 17.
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
    // The length field must again describe the packet without its key.
    buf[0] = static_cast<unsigned char>(len & 0xFF);
    buf[1] = static_cast<unsigned char>(len >> 8);
    sendKey_ = recvKey_ = initialKey;
    sendOffset_ = recvOffset_ = 0;
  }

  const unsigned pad = (4 - len % 4) % 4;
  // Writes up to 3 bytes past `len`, so the caller's buffer must have that room.
  std::memset(buf + len, 0, pad);
  const unsigned words = (len + pad - 4) / 4;
  for (unsigned w = 0; w < words; ++w) {
    unsigned char* p = buf + 4 + 4 * w;
    // The sender's padding was not transmitted, yet NextKey needs the full enciphered word. With a
    // length of 13, one real byte remains and bytes 1 to 3 are rebuilt from the key.
    if (w + 1 == words && pad != 0) {
      // The padding was zero before it was XORed: it is the key's top bytes.
      for (unsigned i = 4 - pad; i < 4; ++i) p[i] = static_cast<unsigned char>(recvKey_ >> (8 * i));
    }
    uint32_t enciphered = LoadWord(p);
    // Derived before the word is stored back, because the chain runs on enciphered words, not
    // plain ones.
    uint32_t next = NextKey(enciphered);
    StoreWord(p, enciphered ^ recvKey_);
    recvKey_ = next;
  }

  uint8_t sum = buf[2];
  for (unsigned i = 4; i < len; ++i) {
    buf[i] = MapRecvByte(buf[i]);
    sum = static_cast<uint8_t>(sum + buf[i]);
  }
  // A packet that fails the check still counts, as the key and offset have already moved past it.
  ++packetsReceived_;
  if (sum != 0) {
    engine::log("cbCheckCode != 0, error");
    if (onCheckFailed_) onCheckFailed_();
    return 0;
  }
  return len;
}
