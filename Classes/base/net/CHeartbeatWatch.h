// The connection's sign-of-life watch: it starts when a connection is made
// (EN_NOTIFY_NET_CONNECTED), each keep-alive from the server renews it, and a break stops
// it. Whoever acts on a silent server (the table scenes, ddz-bot) asks TimedOut(): a
// server that stalls before its first keep-alive is noticed as well as one that stalls
// later.
//
// Threads: main thread only (notifications arrive there). Created on first use and never
// destroyed; the program's start-up calls Start(); ResetForTests() forgets the state and
// the test clock.
#pragma once

#include <functional>

#include "base/CNotification.h"

class CNetMsg;

class CHeartbeatWatch : public CNotifyMonitor {
 public:
  using Clock = std::function<double()>;  // seconds, any fixed origin

  static CHeartbeatWatch* getInstance();
  static void ResetForTests();

  // Listens to the hub (again, once: the hub may have been reset).
  void Start();
  // Replaces the clock (null: the steady clock).
  void SetClock(Clock clock);

  // True while a connection is watched and it has been silent for `timeoutSeconds`.
  bool TimedOut(double timeoutSeconds) const;
  // Seconds since the connection was made or its last keep-alive; -1 when none is watched.
  double SilentSeconds() const;
  // Stops watching until the next connection (its holder closed the silent one).
  void Stop() { watching_ = false; }

  // The server's keep-alive (main 0, sub 1), not the proxy's connection-lost signal that
  // shares the pair.
  static bool IsKeepAlive(const CNetMsg* msg);

  void Notify(CNotification* notification) override;

  CHeartbeatWatch(const CHeartbeatWatch&) = delete;
  CHeartbeatWatch& operator=(const CHeartbeatWatch&) = delete;

 private:
  CHeartbeatWatch();
  double Now() const;

  Clock clock_;
  bool watching_ = false;
  double lastSign_ = 0;
};
