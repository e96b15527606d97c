// A loopback TCP peer for the network tests: listens on 127.0.0.1, accepts the client and
// speaks the packet cipher in the server direction. Every wait is a bounded poll.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/net/CNetCrypto.h"

using Bytes = std::vector<uint8_t>;

// A plain packet: 8-byte head plus body.
Bytes MakePlainPacket(uint16_t main, uint16_t sub, const Bytes& body);

class TestPeer {
 public:
  TestPeer();
  ~TestPeer();

  unsigned short port() const { return port_; }
  // Waits up to `ms` for the client to connect; a new connection gets a new cipher.
  bool Accept(int ms = 3000);
  // Reads and deciphers the next client packet (plain, key removed), waiting up to `ms`.
  bool ReadPacket(Bytes& plain, int ms = 3000);
  // Enciphers a plain packet and writes it, all at once or one byte at a time.
  bool SendPacket(const Bytes& plain, bool byteByByte = false);
  bool SendMessage(uint16_t main, uint16_t sub, const Bytes& body) {
    return SendPacket(MakePlainPacket(main, sub, body));
  }
  // Enciphers a plain packet into wire bytes without sending them.
  Bytes Encipher(const Bytes& plain);
  bool SendRaw(const Bytes& wire, bool byteByByte = false);
  // True when the client closed the connection within `ms`.
  bool WaitClosedByClient(int ms = 3000);
  void CloseClient();
  bool HasClient() const { return client_ >= 0; }
  int accepted() const { return accepted_; }

 private:
  int listen_ = -1;
  int client_ = -1;
  unsigned short port_ = 0;
  int accepted_ = 0;
  Bytes pending_;
  std::unique_ptr<CNetCrypto> crypto_;
};

// A port on 127.0.0.1 where nothing listens.
unsigned short UnusedLoopbackPort();
