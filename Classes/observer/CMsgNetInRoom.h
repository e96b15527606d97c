// The room-server message handler: room logon, users, room information, system
// messages, tasks, the game frame with props and orders, matches, the gateway's room
// login answer and task tips, written into the user list, the local player, the props
// and task data and the notifications the scenes follow.
//
// Threads: main thread only, inside the hub's delivery of EN_NOTIFY_IN_NET_MSG. One
// instance at most: StartReceive() creates it on its first call and counts calls;
// StopReceive() counts down and destroys it at zero. ResetForTests() destroys it
// whatever the count (call it before resetting the hub).
#pragma once

#include <cstdint>

#include "base/CNotification.h"

class CNetMsg;

class CMsgNetInRoom : public CNotifyMonitor {
 public:
  static void StartReceive();
  static void StopReceive();
  // The live handler, or null.
  static CMsgNetInRoom* Instance();
  static void ResetForTests();

  void Notify(CNotification* notification) override;

  CMsgNetInRoom(const CMsgNetInRoom&) = delete;
  CMsgNetInRoom& operator=(const CMsgNetInRoom&) = delete;

 private:
  CMsgNetInRoom();
  ~CMsgNetInRoom() override;

  void MainCmd_LoginRoom(const CNetMsg* msg);  // main 100
  void MainCmd_Logon(const CNetMsg* msg);      // main 7
  void MainCmd_User(const CNetMsg* msg);       // main 8
  void MainCmd_Info(const CNetMsg* msg);       // main 9
  void MainCmd_System(const CNetMsg* msg);     // main 12
  void MainCmd_Task(const CNetMsg* msg);       // main 14
  void MainCmd_GameFrame(const CNetMsg* msg);  // mains 23, 24, 25, 203
  void MainCmd_Match(const CNetMsg* msg);      // main 43
  void MainCmd_TaskTips(const CNetMsg* msg);   // main 201

  void OnOwnStatus(uint8_t status);
  void OnPropsAnswer(const CNetMsg* msg);
  void OnTaskRefreshed(const CNetMsg* msg);
  void OnNewTaskList(const CNetMsg* msg);

  static int receiveCalls_;
};
