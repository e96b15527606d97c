// Settings of the network thread, from the main configuration.
//
// Threads: built on the main thread; the network thread gets a copy when it starts.
#pragma once

#include <string>

struct NetSettings {
  // A host name whose resolution tells an IPv6-only network (any IPv6 answer).
  std::string probeHost = "localhost";
  // Seconds between reconnect attempts while the server cannot be reached.
  double retryIntervalSeconds = 10.0;
  // Seconds the thread idles while no connection is wanted (state 0 or 1).
  double idleIntervalSeconds = 1.0;

  // Reads "net_probe_host" and "net_retry_interval" from the main configuration; a missing
  // or unusable value keeps its default.
  static NetSettings FromMainConfig();
};
