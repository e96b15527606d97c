// One table of a room as a pure, deterministic state machine: the deal, calling and grabbing,
// the bright start with the bottom cards, the show-cards choice, play and passes checked by the
// shared card rules, settlement, trustee, time-outs and robots, for the classic game and the
// wildcard game. It owns no socket, thread or clock: the room passes every client message and
// the current time in, forwards what the table sends through ITableSink, and calls Tick(now)
// once NextDeadline() has come.
//
// Threads: one caller at a time (the room's thread); the table never locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "table/CDealer.h"
#include "table/CPlayRules.h"
#include "table/CRobotPlayer.h"
#include "table/HandResult.h"
#include "table/HandState.h"
#include "table/ITableSink.h"
#include "table/TableConfig.h"

// The table's answer to a client message: refused messages change nothing and say why.
struct TableVerdict {
  bool accepted = true;
  const char* reason = "";
  static TableVerdict Ok() { return {}; }
  static TableVerdict Refuse(const char* why) { return {false, why}; }
};

class CLandlordTable {
 public:
  static constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();
  static constexpr uint16_t kMainGame = 17;
  static constexpr uint16_t kMainFrame = 23;

  CLandlordTable(const TableConfig& config, ITableSink& sink);

  // Seats: a robot chair is played by the table itself.
  void SetRobot(uint16_t chair, bool robot);
  bool IsRobot(uint16_t chair) const { return chair < 3 && robots_[chair]; }
  // A person's connection dropped or came back; the other chairs are told (17/115).
  void SetConnected(uint16_t chair, bool connected, int64_t now);

  // Deals a new hand; false (and nothing sent) while a hand is running.
  bool StartHand(int64_t now);
  bool HandRunning() const { return state_.status != STATUS_FREE; }
  // The next deal (and only that one) is `deal` instead of the dealer's, and the robots play
  // that hand in `robots` style (test hook). A deal again after three refusals is the dealer's.
  void FixNextDeal(const DealtCards& deal, RobotStyle robots);
  RobotStyle RobotsStyle() const { return robotStyle_; }

  // A main-17 message from the client at `chair`. Refusals leave the table unchanged.
  TableVerdict OnGameMessage(uint16_t chair, uint16_t subCmd, const uint8_t* body, size_t size,
                             int64_t now);

  // The whole table for one chair (the answer to 23/1 and the restore after a reconnect):
  // 23/100 with the status, then 23/101 with the scene of that status.
  void SendRestore(uint16_t chair);

  // When the table next needs Tick (a robot's answer, a trustee play or a time-out).
  int64_t NextDeadline() const { return deadline_; }
  void Tick(int64_t now);

  const HandState& State() const { return state_; }
  // The verdict the table gives a play of `n` cards held (and, in the wildcard game, read as
  // `read`) at `chair` of the hand `state`.
  static PlayVerdict CheckPlayAt(const CPlayRules& rules, const HandState& state, uint16_t chair,
                                 const uint8_t held[], const uint8_t read[], uint8_t n);
  const TableConfig& Config() const { return config_; }
  // The last settled hand, or null before the first.
  const HandResult* LastResult() const { return hasResult_ ? &lastResult_ : nullptr; }
  uint32_t HandsDealt() const { return handsDealt_; }

 private:
  void Send(uint16_t chair, uint16_t sub, const void* body, size_t size);
  void SendAll(uint16_t sub, const void* body, size_t size);
  uint16_t Sub(uint16_t classic, uint16_t wildcard) const;

  void Deal(int64_t now);
  void ApplyCall(uint16_t chair, bool call, int64_t now);
  void ApplyGrab(uint16_t chair, bool grab, int64_t now);
  void BrightStart(int64_t now);
  void GameStart(bool show, int64_t now);
  void ApplyPlay(uint16_t chair, const PlayCheck& play, int64_t now);
  void ApplyPass(uint16_t chair, int64_t now);
  void Settle();
  void SetTrustee(uint16_t chair, bool on, int64_t now);

  TableVerdict OnPlay(uint16_t chair, const uint8_t* body, size_t size, int64_t now);
  PlayCheck CheckPlay(uint16_t chair, const uint8_t held[], const uint8_t read[], uint8_t n) const;

  // Acts for the chair whose deadline has come: a robot's or trustee answer, or a time-out.
  void ActForCurrent(int64_t now);
  void PlayForCurrent(int64_t now);
  void Schedule(int64_t now);

  TableConfig config_;
  ITableSink& sink_;
  CDealer dealer_;
  CPlayRules rules_;
  HandState state_;
  bool robots_[3] = {false, false, false};
  bool nextDealFixed_ = false;
  DealtCards fixedDeal_{};
  RobotStyle fixedRobots_ = RobotStyle::Normal;
  RobotStyle robotStyle_ = RobotStyle::Normal;  // of the hand running
  int64_t deadline_ = kNoDeadline;
  HandResult lastResult_;
  bool hasResult_ = false;
  uint32_t handsDealt_ = 0;
};
