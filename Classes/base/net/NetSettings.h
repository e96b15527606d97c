// Settings of the network thread, from the main configuration.
//
// Threads: built on the main thread; the network thread gets a copy when it starts.
#pragma once

#include <string>

struct NetSettings {
  // A host whose resolution tells an IPv6-only network (any IPv6 answer). The default is
  // numeric, so it never depends on how this machine resolves a name (a "localhost" that
  // answers ::1 would put every connection on IPv6); on an IPv6-only network the
  // configuration names a public host.
  std::string probeHost = "127.0.0.1";
  // Seconds between reconnect attempts while the server cannot be reached.
  double retryIntervalSeconds = 10.0;
  // Seconds the thread idles while no connection is wanted (state 0 or 1).
  double idleIntervalSeconds = 1.0;

  // Reads "net_probe_host" and "net_retry_interval" from the main configuration; a missing
  // or unusable value keeps its default.
  static NetSettings FromMainConfig();
};
