// HandController: the hand at a table, without a widget of its own. It owns whose turn it
// is, the countdown, the bids, the hints, play and pass, trustee and the automatic last
// play; it reads the table model (CLandlordGame), asks the table's rules (HandRules) and
// tells the stage (IHandStage) what to show. Decisions go to the server as game messages,
// or to the local guide game in the offline guide mode.
//
// Threads: main thread only (hub deliveries and timer callbacks).
#pragma once

#include <cstdint>
#include <vector>

#include "table/CLzPlayDecider.h"
#include "game/HandRules.h"
#include "game/IHandStage.h"
#include "game/IHandTimers.h"
#include "table/TableRules.h"

class DDZ_Server;

class HandController {
 public:
  HandController(IHandStage& stage, IHandTimers& timers, const HandRules& rules, bool guideMode);

  // The guide game that takes the decisions in the guide mode (null before it runs).
  void setGuide(DDZ_Server* guide) { guide_ = guide; }
  // A fast room plays with the short turn countdown.
  void setFastRoom(bool fast) { fastRoom_ = fast; }
  bool fastRoom() const { return fastRoom_; }

  // ---- Read by the stage, the scene, tests and the autoplay ------------------------------
  int countdown() const { return countdown_; }
  bool isCountdownRunning() const { return timers_.pending("tick"); }
  bool isTrustee(int seat) const { return seat >= 0 && seat < 3 && trustee_[seat]; }
  bool isOwnTrustee() const { return trustee_[0]; }
  bool inHand() const { return inHand_; }
  bool hasActed() const { return acted_; }
  int hintIndex() const { return hintIndex_; }
  const std::vector<TableRules::PlayRecord>& history() const { return history_; }
  uint16_t ownChair() const;
  uint16_t seatOf(uint16_t chair) const;

  // ---- The player's buttons -----------------------------------------------------------
  void onCall(int answer);
  void onGrab(int answer);
  void onStart(int answer);
  void onPlayPressed();
  // The reading the player chose for an ambiguous play.
  void onReadingPicked(const LzCards& picked);
  void onPass();
  void onHint();
  void onTrusteeButton(bool on);
  // Two cards picked by hand grow into the play they begin (a line, or a bomb's run).
  void onSmartSelect();

  // ---- The countdown ------------------------------------------------------------------
  // `seconds` < 0 hides the clock; 0 ends the turn at once (trustee); `run` starts it.
  void showTimer(int seconds, bool run);

  // ---- The table model's events ---------------------------------------------------------
  void onDeal();
  // Ends a running deal animation at once (the server moved on before it ended).
  void finishDealIfRunning();
  void onBid(bool grab);
  void onBrightStart();
  void onGameStart();
  void onOutCard();
  void onPassCard();
  void onTrustee();
  void onOffline();
  // The hand is over: the clock stops, the robots of the guide game stop, trustee ends.
  void onGameEnd();
  void onUserReturn();
  // Between hands: no hand runs.
  void endHand() { inHand_ = false; }

  // The call and play buttons and the call tips as the model's turn asks for them.
  void tipsAndButtons();

 private:
  void timerTick();
  void dealStep();
  void finishDeal(bool interrupted);
  void sendReading(const LzCards& held, const LzCards& reading);
  void ownTurnAfterAction();
  bool tryAutoLastPlay();
  void robotTurnLater(bool bid);
  bool isMale(uint16_t chair) const;
  // The own cards in the model, sorted as `sortForView` or as the search wants them.
  uint8_t ownCards(uint8_t out[20]) const;
  // The own hand in the model, as the play check is asked about it.
  LzCards ownHand() const;

  IHandStage& stage_;
  IHandTimers& timers_;
  const HandRules& rules_;
  const bool guideMode_;
  DDZ_Server* guide_ = nullptr;
  bool fastRoom_ = false;

  int countdown_ = 0;
  bool acted_ = false;
  int hintIndex_ = 0;
  bool passedByHint_ = false;
  bool trustee_[3] = {};
  bool inHand_ = false;
  std::vector<TableRules::PlayRecord> history_;
  uint8_t dealCards_[20] = {};
  int dealCount_ = 0;
  int dealShown_ = 0;
};
