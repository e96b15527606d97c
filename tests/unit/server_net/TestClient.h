// A small blocking client for the server tests: loopback TCP with the shared framing and
// cipher in the client's role. Every wait is a bounded poll.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/net/CNetCrypto.h"
#include "base/net/CSocketBuf.h"

namespace ddztest {

struct Packet {
  uint16_t main = 0;
  uint16_t sub = 0;
  std::vector<uint8_t> body;

  template <typename T>
  T As() const {
    T record{};
    std::memcpy(&record, body.data(), body.size() < sizeof(T) ? body.size() : sizeof(T));
    return record;
  }
};

class TestClient {
 public:
  TestClient();
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  // Connects to the loopback port, from `source` when given (any 127.x.y.z works), with a
  // receive buffer of `receiveBufferBytes` when it is not 0.
  bool Connect(uint16_t port, const char* source = nullptr, int receiveBufferBytes = 0);
  void Disconnect();

  bool Send(uint16_t main, uint16_t sub, const void* body, size_t len);
  template <typename T>
  bool SendRecord(uint16_t main, uint16_t sub, const T& record) {
    return Send(main, sub, &record, sizeof(T));
  }
  bool SendRaw(const void* bytes, size_t len);
  // Enciphers a packet as Send would, without sending it (for corrupting it first).
  std::vector<uint8_t> Encipher(uint16_t main, uint16_t sub, const void* body, size_t len);

  // The next packet within the time-out; keep-alives are answered and skipped unless
  // `keepAlives` is set.
  std::optional<Packet> Next(int timeoutMs = 3000, bool keepAlives = false);
  // Reads until (main, sub) arrives; the packets passed over are kept in Skipped().
  std::optional<Packet> WaitFor(uint16_t main, uint16_t sub, int timeoutMs = 5000);
  // True when the server closes the connection within the time-out.
  bool WaitClosed(int timeoutMs = 3000);
  // Waits for the server to close or reset the connection without reading what it sent,
  // so that a client that does not read stays one.
  bool WaitHungUp(int timeoutMs);
  const std::vector<Packet>& Skipped() const { return skipped_; }
  void ClearSkipped() { skipped_.clear(); }

 private:
  bool Fill(int timeoutMs);  // false on time-out or close

  int fd_ = -1;
  bool closed_ = false;
  CNetCrypto crypto_{CNetCrypto::Role::Client};
  CSocketBuf stream_;
  std::vector<Packet> skipped_;
};

// Registers a guest account and reads the logon conversation up to the logon finish;
// false when anything is missing. The user id goes to `userId`; `gender` 1 is a boy.
bool RegisterGuest(TestClient& client, const std::string& account, const std::string& digest,
                   uint32_t* userId = nullptr, uint8_t gender = 0);

}  // namespace ddztest
