// The login-server message handler: logon answers, the game, kind and room lists, user
// data, bank results, global-frame system messages and the match notices of the login
// server, written into the local player, the table model's lists and the notifications
// the scenes follow.
//
// Threads: main thread only, inside the hub's delivery of EN_NOTIFY_IN_NET_MSG. One
// instance at most: StartReceive() creates it on its first call and counts calls;
// StopReceive() counts down and destroys it at zero. ResetForTests() destroys it whatever
// the count.
#pragma once

#include "base/CNotification.h"

class CNetMsg;

class CMsgNetInSaloon : public CNotifyMonitor {
 public:
  static void StartReceive();
  static void StopReceive();
  // The live handler, or null.
  static CMsgNetInSaloon* Instance();
  // Destroys the handler and clears the start count (fixtures call it with the hub reset).
  static void ResetForTests();

  void Notify(CNotification* notification) override;

  CMsgNetInSaloon(const CMsgNetInSaloon&) = delete;
  CMsgNetInSaloon& operator=(const CMsgNetInSaloon&) = delete;

 private:
  CMsgNetInSaloon();
  ~CMsgNetInSaloon() override;

  void OnLogon(CNetMsg* msg);
  void OnServerList(CNetMsg* msg);
  void OnUser(CNetMsg* msg);
  void OnBank(CNetMsg* msg);
  void OnGlobalFrame(CNetMsg* msg);
  void OnMatch(CNetMsg* msg);
};
