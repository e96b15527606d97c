// The packet cipher written the plain way, byte by byte through the member state, exactly as
// the algorithm reads. It is the oracle the fast cipher is compared with: both must leave the
// same bytes in the buffer (padding included), return the same lengths and end with the same
// keys and offsets.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/net/CipherTables.h"

class ReferenceCipher {
 public:
  enum class Role { Client, Server };

  explicit ReferenceCipher(Role role, uint32_t initialKey) : role_(role), keyDraw_(initialKey) {}

  unsigned short EncryptBuffer(unsigned char* buf, unsigned short len, unsigned short capacity) {
    const bool carriesKey = role_ == Role::Client && packetsSent_ == 0;
    if (carriesKey) sendOffset_ = recvOffset_ = 0;
    if (buf == nullptr || len < 8) return 0;
    if (static_cast<unsigned>(len) + 8 > capacity) return 0;
    if (role_ == Role::Server && packetsReceived_ == 0) return 0;

    const unsigned pad = (4 - (len - 4) % 4) % 4;
    std::memset(buf + len, 0, pad);
    uint8_t sum = 0;
    for (unsigned i = 4; i < len; ++i) {
      sum = static_cast<uint8_t>(sum + buf[i]);
      buf[i] = cipher::kSendByteMap[static_cast<uint8_t>(buf[i] + sendOffset_)];
      sendOffset_ = static_cast<uint8_t>(sendOffset_ + 3);
    }
    buf[0] = static_cast<unsigned char>(len & 0xFF);
    buf[1] = static_cast<unsigned char>(len >> 8);
    buf[2] = static_cast<unsigned char>(-sum);
    buf[3] = cipher::kPacketVersion;

    uint32_t initialKey = 0;
    if (carriesKey) {
      initialKey = keyDraw_ ^ cipher::kKeyMask;
      sendKey_ = recvKey_ = initialKey;
    }
    const unsigned words = (len - 4 + pad) / 4;
    for (unsigned w = 0; w < words; ++w) {
      unsigned char* p = buf + 4 + 4 * w;
      const uint32_t enciphered = Load(p) ^ sendKey_;
      Store(p, enciphered);
      sendKey_ = NextKey(enciphered);
    }
    unsigned total = len;
    if (carriesKey) {
      std::memmove(buf + 12, buf + 8, len + pad - 8);
      Store(buf + 8, initialKey);
      total += 4;
      buf[0] = static_cast<unsigned char>(total & 0xFF);
      buf[1] = static_cast<unsigned char>(total >> 8);
    }
    ++packetsSent_;
    return static_cast<unsigned short>(total);
  }

  unsigned short CrevasseBuffer(unsigned char* buf, unsigned short len) {
    if (buf == nullptr || len < 8) return 0;
    if (role_ == Role::Server && packetsReceived_ == 0) {
      if (len < 12) return 0;
      const uint32_t initialKey = Load(buf + 8);
      std::memmove(buf + 8, buf + 12, len - 12);
      len = static_cast<unsigned short>(len - 4);
      buf[0] = static_cast<unsigned char>(len & 0xFF);
      buf[1] = static_cast<unsigned char>(len >> 8);
      sendKey_ = recvKey_ = initialKey;
      sendOffset_ = recvOffset_ = 0;
    }
    const unsigned pad = (4 - len % 4) % 4;
    std::memset(buf + len, 0, pad);
    const unsigned words = (len + pad - 4) / 4;
    for (unsigned w = 0; w < words; ++w) {
      unsigned char* p = buf + 4 + 4 * w;
      if (w + 1 == words && pad != 0) {
        for (unsigned i = 4 - pad; i < 4; ++i) p[i] = static_cast<unsigned char>(recvKey_ >> (8 * i));
      }
      const uint32_t enciphered = Load(p);
      const uint32_t next = NextKey(enciphered);
      Store(p, enciphered ^ recvKey_);
      recvKey_ = next;
    }
    uint8_t sum = buf[2];
    for (unsigned i = 4; i < len; ++i) {
      buf[i] = static_cast<unsigned char>(cipher::kRecvByteMap[buf[i]] - recvOffset_);
      recvOffset_ = static_cast<uint8_t>(recvOffset_ + 3);
      sum = static_cast<uint8_t>(sum + buf[i]);
    }
    ++packetsReceived_;
    return sum == 0 ? len : 0;
  }

  uint32_t sendKey() const { return sendKey_; }
  uint32_t recvKey() const { return recvKey_; }

 private:
  static uint32_t Load(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  static void Store(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
  }
  static uint32_t Half(uint32_t w) {
    return ((w * cipher::kKeyStepMultiplier + cipher::kKeyStepAddend) & 0xFFFFFFFFu) >> 16;
  }
  static uint32_t NextKey(uint32_t word) {
    return (Half(word & 0xFFFF) | (Half(word >> 16) << 16)) ^ cipher::kKeyMask;
  }

  Role role_;
  uint32_t keyDraw_;
  uint32_t sendKey_ = 0;
  uint32_t recvKey_ = 0;
  uint8_t sendOffset_ = 0;
  uint8_t recvOffset_ = 0;
  uint32_t packetsSent_ = 0;
  uint32_t packetsReceived_ = 0;
};
