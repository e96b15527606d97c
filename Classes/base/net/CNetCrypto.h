// The packet cipher of one connection.
//
// Every packet is enciphered from offset 4 on: each byte is substituted through the send
// byte map (with an offset that advances by 3 per byte), then the words are XORed with a
// key that steps after every word. The check code at offset 2 makes the plain bytes from
// offset 4 sum to 0 mod 256. The client picks the initial key and sends it in the clear at
// offsets 8-11 of its first packet; packets from the server never carry it.
//
// The direction is a parameter: a client enciphers with the key it chose and deciphers
// server packets; a server takes the key out of the client's first packet, deciphers
// client packets and enciphers its own. The object holds no other state than the keys,
// the map offsets and the packet count, so the local server links the same class.
//
// Threads: one object per connection, used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>

class CNetCrypto {
 public:
  enum class Role { Client, Server };

  explicit CNetCrypto(Role role = Role::Client);

  // Enciphers the packet of `len` bytes in `buf` (capacity bytes long) in place; returns
  // the length to send, or 0 when the packet is too short or does not fit.
  unsigned short EncryptBuffer(unsigned char* buf, unsigned short len, unsigned short capacity);
  // Deciphers the packet of `len` bytes in `buf` in place. The buffer must have room for up
  // to three bytes after the packet. Returns the plain packet length (`len`, or `len` - 4
  // for the client's first packet on the server side), or 0 when the check fails.
  unsigned short CrevasseBuffer(unsigned char* buf, unsigned short len);

  unsigned char MapSendByte(unsigned char b);
  unsigned char MapRecvByte(unsigned char b);
  static unsigned short SeedRandMap(unsigned short w);

  // Called when a packet fails its check code; the client raises EN_NOTIFY_CHECKCODE_ERROR.
  void SetCheckFailedHandler(std::function<void()> handler) { onCheckFailed_ = std::move(handler); }

  // Replaces the random source of the client's initial key (fuzzing and benchmarks want
  // repeatable keys); null restores the system's random source.
  void SetKeySource(uint32_t (*source)()) { keySource_ = source; }

  Role role() const { return role_; }
  uint32_t sendKey() const { return sendKey_; }
  uint32_t recvKey() const { return recvKey_; }
  uint32_t packetsSent() const { return packetsSent_; }
  uint32_t packetsReceived() const { return packetsReceived_; }

 private:
  static uint32_t NextKey(uint32_t encipheredWord);
  static uint32_t DrawInitialKey();

  Role role_;
  uint32_t sendKey_ = 0;
  uint32_t recvKey_ = 0;
  uint8_t sendOffset_ = 0;
  uint8_t recvOffset_ = 0;
  uint32_t packetsSent_ = 0;
  uint32_t packetsReceived_ = 0;
  std::function<void()> onCheckFailed_;
  uint32_t (*keySource_)() = nullptr;
};
