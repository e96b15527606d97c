// Settings of the TCP services of ddz-server: where they listen, how robots behave, the turn
// time-out, the seed of the deals and the limits that protect the server from one bad client.
#pragma once

#include <cstdint>
#include <string>

namespace ddzserver {

struct ServicesOptions {
  std::string bindAddress = "127.0.0.1";
  uint16_t loginPort = 0;  // 0: any free port (DdzServices::loginPort() tells which)

  int robotsPerTable = 2;      // robots that may fill a table next to one person (0-2)
  int maxRobots = 1000;        // robots seated at once in the whole server
  int64_t robotDelayMs = 1000;  // a robot's thinking time, also before it sits or is ready
  int64_t turnTimeoutMs = 17000;  // a person's turn before the server plays for them
  // A seated person who has not said "ready" within this long leaves the table, so the
  // others get a new partner. The client offers "ready" 5 s after a hand and leaves by
  // itself 10 s later; the server waits 5 s more. 0: wait for ever.
  int64_t readyTimeoutMs = 20000;
  uint32_t seed = 1;  // the seed of the first table; each table derives its own from it

  int tablesPerRoom = 30;

  int64_t keepAliveMs = 5000;     // the server's keep-alive interval
  int64_t idleTimeoutMs = 30000;  // nothing received for this long closes the connection
  int maxPacketsPerSecond = 200;  // more from one connection is a flood
  size_t maxPendingBytes = 4u << 20;  // unsent bytes to one slow reader before it is closed
  int maxFailedLogons = 5;  // refused logons on one connection before it is closed
};

}  // namespace ddzserver
