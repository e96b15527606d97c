// One room behind the gateway: the room logon checked against the account, the room's
// users with their seats and statuses, table statuses, sitting anywhere or at a chosen
// seat, leaving, the frame messages of a table, and the restore of a returning player.
// Its tables (CRoomTable) run the games; robots are users of the room without a session.
// A person comes before a robot: one who finds no free chair takes a robot's chair between
// hands, or waits for the end of a hand at which robots hold chairs.
//
// Threads: the io_context thread only.
#pragma once

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "server/net/CRoomTable.h"
#include "server/net/FixedDeal.h"
#include "server/net/IMatchRoom.h"
#include "server/net/RoomCatalog.h"
#include "server/net/RoomUser.h"
#include "server/net/ServicesOptions.h"
#include "server/store/CHandLedger.h"
#include "server/store/CServerStore.h"
#include "server/store/CTaskStore.h"

namespace ddzserver {

class CRoomService {
 public:
  CRoomService(asio::io_context& io, const RoomInfo& info, const ServicesOptions& options,
               CServerStore& store, CHandLedger& ledger,
               std::chrono::steady_clock::time_point epoch, int& robotsInUse);
  CRoomService(const CRoomService&) = delete;
  CRoomService& operator=(const CRoomService&) = delete;

  const RoomInfo& Info() const { return info_; }

  // The room logon (7/11) of a session the gateway routed here.
  void OnLogon(CServerSession& session, const uint8_t* body, size_t len);
  // Any other message of a session logged on to this room.
  void OnPacket(CServerSession& session, uint16_t main, uint16_t sub, const uint8_t* body,
                size_t len);
  // The session leaves the room (the gateway routes it away, or it closed).
  void OnSessionLeft(CServerSession& session);
  // True when the user holds a seat in a hand that is still running.
  bool HasRunningHand(uint32_t userId) const;

  // Where the tables take the deals fixed by the test hook (none unless set).
  using FixedDealSource = std::function<bool(uint32_t userId, FixedDeal& out)>;
  void SetFixedDealSource(FixedDealSource source) { fixedDeals_ = std::move(source); }
  bool TakeFixedDeal(uint32_t userId, FixedDeal& out) {
    return fixedDeals_ && userId != 0 && fixedDeals_(userId, out);
  }

  // A match room's match (none for an ordinary room); set once, before the room opens.
  void SetMatch(IMatchRoom* match) { match_ = match; }
  IMatchRoom* Match() const { return match_; }

  // For the tables.
  RoomUser* User(uint32_t userId);
  void SendTo(uint32_t userId, uint16_t main, uint16_t sub, const void* body, size_t len);
  void Broadcast(uint16_t main, uint16_t sub, const void* body, size_t len);
  void SetStatus(RoomUser& user, uint8_t status);
  void BroadcastTableStatus(const CRoomTable& table);
  void BroadcastScore(const RoomUser& user);
  // The user's gold changed outside a hand (a relief): read it again and tell the room.
  void RefreshGold(uint32_t userId);
  // A robot account of the room, announced to everybody; null when the store fails.
  RoomUser* SummonRobot();
  void RemoveUser(uint32_t userId);
  // Seats the people waiting for a chair at `table`, between hands: at its free chairs,
  // then at the chairs of its robots, which leave.
  void SeatWaitingPeople(CRoomTable& table);
  int64_t Now() const;
  asio::io_context& Io() { return io_; }
  CServerStore& Store() { return store_; }
  CHandLedger& Ledger() { return ledger_; }
  CTaskStore& Tasks() { return tasks_; }
  const ServicesOptions& Options() const { return options_; }
  CRoomTable* Table(uint16_t id) { return id < tables_.size() ? tables_[id].get() : nullptr; }

 private:
  void OnSit(RoomUser& user, const uint8_t* body, size_t len);
  // A horn (prop use 203/504): one horn item is used up and the line goes to the room.
  void OnHorn(RoomUser& user, const uint8_t* body, size_t len);
  void OnStandUp(RoomUser& user);
  void SitFailed(RoomUser& user, uint16_t code, const char* utf8Text);
  // Where a person who sits anywhere goes when no chair is free: a robot's chair at a table
  // between hands (the robot leaves), else the queue when robots hold chairs in running
  // hands. False when the room is full of people.
  bool TakeRobotSeat(RoomUser& user);
  int RobotChairsInRunningHands() const;
  void SendUserCome(CServerSession& to, const RoomUser& user);
  void LogonError(CServerSession& session, int32_t code, const char* utf8Text);

  asio::io_context& io_;
  RoomInfo info_;
  const ServicesOptions& options_;
  CServerStore& store_;
  CHandLedger& ledger_;
  CTaskStore tasks_{store_};
  std::chrono::steady_clock::time_point epoch_;
  std::map<uint32_t, RoomUser> users_;
  std::vector<std::unique_ptr<CRoomTable>> tables_;
  std::vector<AccountRecord> idleRobots_;
  std::deque<uint32_t> waitingForSeat_;  // people, in the order they asked
  int robotsMade_ = 0;
  int& robotsInUse_;  // shared by every room, capped by ServicesOptions::maxRobots
  FixedDealSource fixedDeals_;
  IMatchRoom* match_ = nullptr;
};

}  // namespace ddzserver
