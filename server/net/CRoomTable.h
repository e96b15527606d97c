// One table of a room: its three seats, the table game of Classes/table it runs, the asio
// timers that drive the game's deadlines and the robots that fill the free seats, and the
// booking of each settled hand (wealth through the hand ledger, score messages, statuses).
// Between hands it stands up a person who does not say "ready" in time, so that the others
// are not held at a table that never starts.
//
// Threads: the io_context thread only.
#pragma once

#include <asio.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "table/CLandlordTable.h"
#include "table/ITableSink.h"
#include "server/net/RoomUser.h"
#include "server/net/TableRandomTask.h"
#include "server/store/StoreTypes.h"

namespace ddzserver {

class CRoomService;

class CRoomTable : public ITableSink {
 public:
  CRoomTable(CRoomService& room, uint16_t tableId, const TableConfig& config);
  CRoomTable(const CRoomTable&) = delete;
  CRoomTable& operator=(const CRoomTable&) = delete;

  uint16_t Id() const { return id_; }
  bool Playing() const { return game_.HandRunning(); }
  bool ChairFree(uint16_t chair) const { return chair < 3 && chairs_[chair] == 0; }
  int FreeChairs() const;
  int ConnectedHumans() const;
  uint32_t UserAt(uint16_t chair) const { return chair < 3 ? chairs_[chair] : 0; }
  // The first chair a robot holds, or kNoSeat.
  uint16_t RobotChair() const;
  const CLandlordTable& Game() const { return game_; }

  // Seats the user at a free chair and calls the robots when the table needs them.
  void Seat(RoomUser& user, uint16_t chair);
  // Frees the user's chair; only between hands. A freed chair goes to a person waiting in
  // the room before any robot is called.
  void StandUp(RoomUser& user);
  // The robot at `chair` leaves the table and the room so that a person can sit there;
  // only between hands.
  void ReleaseRobot(uint16_t chair);
  // A match's seat change: frees the chair and nothing more (no robot leaves, nobody
  // waiting sits down); only between hands.
  void LeaveMatchSeat(RoomUser& user);
  // A match's hand: everybody seated is ready, and a person without a connection is
  // played for from the first turn.
  bool StartMatchHand();
  void OnReady(RoomUser& user);
  void OnGameMessage(RoomUser& user, uint16_t sub, const uint8_t* body, size_t len);
  void OnRestoreRequest(RoomUser& user);
  // A seated person's connection dropped during a hand, or came back.
  void OnConnectionChanged(RoomUser& user, bool connected);
  // Sends a frame message to every connected person at the table.
  void Relay(uint16_t main, uint16_t sub, const void* body, size_t len);

  // ITableSink
  void SendToChair(uint16_t chair, uint16_t mainCmd, uint16_t subCmd,
                   const std::vector<uint8_t>& body) override;
  void OnPlayMade(uint16_t chair, uint8_t type, const uint8_t* cards, uint8_t count) override;
  void OnHandEnd(const HandResult& result) override;
  void OnTableNote(const char* note) override;

 private:
  void ArmGameTimer();
  void ScheduleRobots();
  // Arms the ready timer for the earliest deadline of a seated, not yet ready person.
  void ArmReadyTimer();
  void StandUpLateReadiers();
  void AwaitReady(uint16_t chair);
  void RobotStep();
  void TryStart();
  void Settle(const HandResult& result);
  // Moves the players' tasks by the settled hand and tells those who fulfilled one.
  void MoveTasks(const HandResult& result, const HandSettlement& hand, int64_t handId);
  void AfterHand();

  CRoomService& room_;
  uint16_t id_;
  CLandlordTable game_;
  asio::steady_timer gameTimer_;
  asio::steady_timer robotTimer_;
  asio::steady_timer readyTimer_;
  // A wait that has already completed stays queued when its timer is destroyed, and would
  // then run on a freed table: every handler checks this token first.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  uint32_t chairs_[3] = {0, 0, 0};
  TableRandomTask randomTask_{room_, id_};
  // When each chair's person was last asked to say "ready" (room time, ms).
  int64_t awaitingReadySince_[3] = {0, 0, 0};
};

}  // namespace ddzserver
