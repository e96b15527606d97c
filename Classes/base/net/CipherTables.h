// The constant tables of the packet cipher, shared by the client and the local server:
// the send byte map (a permutation of 0-255), its inverse (the receive byte map), the two
// constants of the key step and the key mask.
//
// The permutation is made once, at compile time, by a fixed procedure of ours (a
// Fisher-Yates shuffle driven by a 32-bit linear congruential sequence with a fixed seed),
// so both peers build the same bytes.
//
// Threads: constant data; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace cipher {

using ByteMap = std::array<uint8_t, 256>;

// Key step: next half = ((w * kKeyStepMultiplier + kKeyStepAddend) mod 2^32) >> 16.
constexpr uint32_t kKeyStepMultiplier = 0x2C9277B5u;
constexpr uint32_t kKeyStepAddend = 0x6A09E667u;
// XORed into every new key.
constexpr uint32_t kKeyMask = 0x5B1D3A97u;

// The version byte of every packet head.
constexpr uint8_t kPacketVersion = 0x42;

namespace detail {

constexpr ByteMap MakeSendMap() {
  ByteMap map{};
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
  uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
    uint8_t t = map[i];
    map[i] = map[j];
    map[j] = t;
  }
  return map;
}

constexpr ByteMap Invert(const ByteMap& map) {
  ByteMap inverse{};
  for (int i = 0; i < 256; ++i) inverse[map[i]] = static_cast<uint8_t>(i);
  return inverse;
}

}  // namespace detail

constexpr ByteMap kSendByteMap = detail::MakeSendMap();
constexpr ByteMap kRecvByteMap = detail::Invert(kSendByteMap);

}  // namespace cipher
