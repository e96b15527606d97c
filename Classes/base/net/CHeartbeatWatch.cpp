/*
 * Measures how long the connection has been silent from hub notifications and a replaceable clock.
 * Notify records the time of the last sign of life, and the queries compare it with the present
 * when asked, so no timer runs here and a timeout is noticed only by whoever polls.
 */
#include "base/net/CHeartbeatWatch.h"

#include <chrono>

#include "base/CMessageCenter.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetMsgAnk.h"

namespace {

constexpr EN_NOTIFY_ID kListened[] = {EN_NOTIFY_NET_CONNECTED, EN_NOTIFY_IN_NET_MSG,
                                      EN_NOTIFY_NET_BREAK};

double SteadySeconds() {
  // The steady clock does not jump when the system time is changed.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CHeartbeatWatch* CHeartbeatWatch::getInstance() {
  static CHeartbeatWatch* instance = new CHeartbeatWatch();
  return instance;
}

CHeartbeatWatch::CHeartbeatWatch() : clock_(SteadySeconds) {}

// Registration with the hub is left alone; after a hub reset Start must run again.
void CHeartbeatWatch::ResetForTests() {
  CHeartbeatWatch* watch = getInstance();
  watch->clock_ = SteadySeconds;
  watch->watching_ = false;
  watch->lastSign_ = 0;
}

void CHeartbeatWatch::Start() {
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) {
    hub->RemoveListenner(id, this);
    hub->AddListenner(id, this);
  }
}

void CHeartbeatWatch::SetClock(Clock clock) { clock_ = clock ? std::move(clock) : SteadySeconds; }

double CHeartbeatWatch::Now() const { return clock_(); }

double CHeartbeatWatch::SilentSeconds() const { return watching_ ? Now() - lastSign_ : -1; }

bool CHeartbeatWatch::TimedOut(double timeoutSeconds) const {
  // The limit itself counts: with a last sign at 100 and a timeout of 30, this turns true at 130.
  return watching_ && Now() - lastSign_ >= timeoutSeconds;
}

bool CHeartbeatWatch::IsKeepAlive(const CNetMsg* msg) {
  // The command pair alone is not enough, so the object's type rules out CNetMsgAnk, which shares
  // it.
  return msg != nullptr && msg->wMainCmdID == 0 && msg->wSubCmdID == 1 &&
         dynamic_cast<const CNetMsgAnk*>(msg) == nullptr;
}

void CHeartbeatWatch::Notify(CNotification* n) {
  if (n == nullptr) return;
  switch (n->id) {
    case EN_NOTIFY_IN_NET_MSG:
      // Other messages do not renew the watch, however busy the connection is.
      if (!IsKeepAlive(static_cast<const CNetMsg*>(n->data))) return;
      [[fallthrough]];
    case EN_NOTIFY_NET_CONNECTED:
      watching_ = true;
      lastSign_ = Now();
      return;
    case EN_NOTIFY_NET_BREAK:
      watching_ = false;
      return;
    default:
      return;
  }
}
