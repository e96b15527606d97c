// The application state of the session: the login stage, the links to the local player
// and to the table model, the room server to rejoin after a login, and the watchdog that
// logs in again every 2 seconds while the connection is down. It also turns the network
// thread's internal messages (main 0) into the connection notifications.
//
// Threads: main thread only; the watchdog runs from the engine scheduler. Created on first
// use and never destroyed. ResetForTests() clears the fields, registers the receive
// catalog and the hub listeners again and reschedules the watchdog (test fixtures call it
// after resetting the hub, the network proxy and the director).
#pragma once

#include <cstdint>

#include "base/CNotification.h"
#include "protocol/records/LoginRecords.h"

class CGamePlayer;
class CLandlordGame;

class CAppStatus : public CNotifyMonitor {
 public:
  // Login stages.
  enum : uint32_t { kStageNone = 0, kStagePlaza = 1, kStageRoom = 3 };
  static constexpr float kWatchdogInterval = 2.0f;

  static CAppStatus* App();
  static void ResetForTests();

  // 65505, then the current time in seconds three times.
  static void InitClientSerial(tagClientSerial& serial);

  // EN_NOTIFY_IN_NET_MSG: main 0 sub 0 (both words 0) raises EN_NOTIFY_NET_RECONNECTED,
  // main 0 sub 1 with code 3 raises EN_NOTIFY_NET_BREAK. Other messages are the handlers'.
  void Notify(CNotification* notification) override;

  // The watchdog: when the proxy is started, the connection is down (state 0 or 1) and
  // the player exists, logs in to the login server again.
  void heart_beat(float dt);

  uint32_t GetLoginStage() const { return m_dwLoginStage; }
  void SetLoginStage(uint32_t stage) { m_dwLoginStage = stage; }
  CGamePlayer* GetPlayer() const { return m_pPlayer; }
  CLandlordGame* GetGame() const { return m_pGame; }
  // The message handlers fill the links on their first calls; links already set stay.
  void LinkIfEmpty(CGamePlayer* player, CLandlordGame* game);
  uint16_t GetRejoinServer() const { return m_wRejoinServer; }
  void SetRejoinServer(uint16_t serverId) { m_wRejoinServer = serverId; }

  CAppStatus(const CAppStatus&) = delete;
  CAppStatus& operator=(const CAppStatus&) = delete;

 private:
  CAppStatus();
  void Start();

  uint32_t m_dwLoginStage = kStageNone;
  CGamePlayer* m_pPlayer = nullptr;
  CLandlordGame* m_pGame = nullptr;
  uint16_t m_wRejoinServer = 0;
};
