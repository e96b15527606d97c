// The real client core inside the test process, pointed at a running ddz-server: a
// writable folder of its own, a device host with fixed identifiers, every process-wide
// manager reset, the three message handlers started and the network proxy running. It
// plays the part of the scenes, which do not exist without a window: it enters the room
// the logon answer names, asks for a seat once the room logon is done and says it is
// ready whenever its seat is free. Time passes by stepping the director with the real
// elapsed time; waits are bounded.
//
// One client per process: the managers are process-wide.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/CNotification.h"
#include "database/CLandlordGame.h"

namespace e2e {

class ClientCore : public CNotifyMonitor {
 public:
  // `folder` holds the client's store; the same folder after a new ClientCore is the
  // same device after a restart of the client program.
  ClientCore(const std::string& folder, int loginPort, int webPort);
  ~ClientCore() override;
  ClientCore(const ClientCore&) = delete;
  ClientCore& operator=(const ClientCore&) = delete;

  // Steps the director with real time until `done` or `seconds` pass; the result of done.
  bool RunUntil(const std::function<bool()>& done, double seconds);

  // The room to enter after the logon, when the server names no running hand (0: none).
  void SetRoomToEnter(uint16_t serverId) { roomToEnter_ = serverId; }
  // Asks the gateway for the room now, as the lobby does when the player picks it.
  void EnterRoom(uint16_t serverId);
  // Whether the client says it is ready at a free seat (a new hand is then dealt).
  void SetAutoReady(bool on) { autoReady_ = on; }

  // Hub ids seen so far, in order, and how often one was seen.
  const std::vector<EN_NOTIFY_ID>& Seen() const { return seen_; }
  int Count(EN_NOTIFY_ID id) const;
  // The text of the last logon refusal (UTF-8).
  const std::string& LastLogonError() const { return logonError_; }
  int LastLogonErrorCode() const { return logonErrorCode_; }
  // The room the gateway last routed the client to (0: none yet).
  uint16_t RoomEntered() const { return roomEntered_; }

  void Notify(CNotification* notification) override;

 private:
  void Listen(EN_NOTIFY_ID id);
  void Drive();

  uint16_t roomToEnter_ = 0;
  uint16_t roomEntered_ = 0;
  bool autoReady_ = true;
  bool roomLogonSent_ = false;
  std::vector<EN_NOTIFY_ID> seen_;
  std::string logonError_;
  int logonErrorCode_ = 0;
};

}  // namespace e2e
