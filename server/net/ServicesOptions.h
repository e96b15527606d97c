// Settings of the TCP services of ddz-server: where they listen, how robots behave, the turn
// time-out, the seed of the deals and the limits that protect the server from one bad client.
#pragma once

#include <cstdint>
#include <string>

#include "server/store/CReliefLedger.h"

namespace ddzserver {

// The clock of the matches (server/match); tests shorten it to seconds.
struct MatchClock {
  bool enabled = true;
  int fieldPlayers = 6;         // entrants (people and robots) a match starts with
  int64_t fillAfterMs = 30000;  // after a type-1/2 match's first sign-up, robots fill the field
  int64_t scheduledStartMs = 600000;   // the first type-3 match, from the server's start
  int64_t scheduledEveryMs = 3600000;  // the next ones follow at this interval
  int64_t comeAheadMs = 30000;  // the match-come move goes out this long before the start
  int handsPerStage = 2;        // hands each table plays in a stage
};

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
  // The chance (percent) that a hand comes with a random task.
  int randomTaskPercent = 100;

  int64_t keepAliveMs = 5000;     // the server's keep-alive interval
  int64_t idleTimeoutMs = 30000;  // no whole packet received for this long closes the connection
  int64_t packetTimeoutMs = 10000;  // a packet begun must be whole within this, however it trickles
  int maxPacketsPerSecond = 200;  // more from one connection is a flood
  size_t maxPendingBytes = 4u << 20;  // memory held for one slow reader's unsent packets
  int maxFailedLogons = 5;  // refused logons on one connection before it is closed

  // Connections beyond these caps are closed as soon as they are accepted, so that the
  // descriptors left serve the store and the web API.
  int maxConnections = 1000;
  int maxConnectionsPerAddress = 64;
  // While accepting fails (no descriptor left), the next try waits this long, doubling.
  int64_t acceptRetryMinMs = 50;
  int64_t acceptRetryMaxMs = 1000;
  int64_t repeatedLogIntervalMs = 10000;  // a repeated failure is logged once per interval

  MatchClock matches;
  ReliefOptions relief;  // the gold given to a player who ran out of it
};

}  // namespace ddzserver
