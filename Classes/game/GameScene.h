// GameScene: the classic table. It owns no game state: the table model (CLandlordGame)
// holds hands, turns, the landlord and the multiple. The scene is a stage and a controller:
// the table stage (TableStage) draws and plays, the hand controller (HandController) owns
// the turn, the countdown and the player's decisions; the scene listens to the hub, hands
// each event to them and runs what lies around the hand: the ready offer, leaving the
// table, the connection watch, system messages and the guide game of the offline mode.
//
// The wildcard table derives from it and replaces the table's rules (newRules), its stage
// (newStage) and the steps of the game start and of the end of a hand.
//
// Threads: main thread only (hub deliveries and scheduler callbacks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/CNotification.h"
#include "base/net/CNetMsg.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/Widget.h"
#include "game/HandController.h"
#include "game/HandRules.h"
#include "game/IHandTimers.h"
#include "game/TableConnectionWatch.h"
#include "table/TableRules.h"
#include "game/TableStage.h"
#include "game/extras/TableCardRecorder.h"
#include "game/UIPoker.h"
#include "game/extras/ComplainLayer.h"
#include "game/extras/PlayerDetails.h"
#include "game/extras/TableChat.h"
#include "game/extras/TableRelief.h"
#include "dialogs/CLobbyBroadcast.h"

class DDZ_Server;
class TableGuide;
class TableTopBar;
class MatchRoomView;
class RandomTaskBanner;
struct tagUserData;

class GameScene : public engine::Layer, public CNotifyMonitor, public IHandTimers {
 public:
  // A new scene holding one GameScene layer.
  static std::shared_ptr<engine::SceneNode> scene();
  static std::shared_ptr<GameScene> create();

  GameScene();
  ~GameScene() override;

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void keyBackClicked() override;
  void Notify(CNotification* notification) override;

  // ---- Read by tests and the autoplay ------------------------------------------------
  UIPoker* handView() const { return stage_->handView(); }
  UIPoker* playedView(int seat) const { return stage_->playedView(seat); }
  UIPoker* bottomView() const { return stage_->bottomView(); }
  UIPoker* openHandView() const { return stage_->openHandView(); }
  // The opponents' revealed hands: 0 the left seat, 1 the right seat.
  UIPoker* revealedView(int side) const { return stage_->revealedView(side); }
  int countdown() const { return controller_->countdown(); }
  bool isCountdownRunning() const { return controller_->isCountdownRunning(); }
  bool isOwnTrustee() const { return controller_->isOwnTrustee(); }
  bool isOffline() const { return watch_.isOffline(); }
  int hintIndex() const { return controller_->hintIndex(); }
  const std::vector<TableRules::PlayRecord>& history() const { return controller_->history(); }
  engine::ui::Widget* widget(const std::string& name) const { return stage_->widget(name); }
  TableChat* chat() const { return chat_.get(); }
  PlayerDetails* details() const { return details_.get(); }
  ComplainLayer* complaint() const { return complaint_.get(); }
  // Seconds for the connection watch (tests replace it; null puts the real clock back).
  void setClockForTests(std::function<double()> clock);

  // ---- IHandTimers (the hand controller's timers run on this layer) --------------------
  void after(const std::string& name, float seconds, std::function<void()> action) override;
  void every(const std::string& name, float seconds, std::function<void()> action) override;
  void cancel(const std::string& name) override { unschedule(name); }
  bool pending(const std::string& name) const override { return isScheduled(name); }

 protected:
  // ---- Hooks of the wildcard table ------------------------------------------------------
  virtual std::unique_ptr<HandRules> newRules();
  virtual std::unique_ptr<TableStage> newStage();
  virtual uint16_t bonusKind() const { return 203; }
  virtual void onGameStart();
  virtual void onBrightStart();
  // The delayed end of a hand (6 s after it, on "ready" and on a match restart).
  virtual void delayedEnd();
  // Match rooms: scores, the match restart and the reset after a status change.
  void onMatchNotice(EN_NOTIFY_ID id);

  // ---- Shared steps ---------------------------------------------------------------------
  // Builds a table of the derived type, so the hooks resolve to its own.
  template <class T>
  static std::shared_ptr<T> createAs() {
    auto layer = std::make_shared<T>();
    layer->buildLayout();
    return layer;
  }
  void buildLayout();
  HandController& controller() const { return *controller_; }
  TableStage& stage() const { return *stage_; }
  const HandRules& rules() const { return *rules_; }
  bool guideMode() const { return guideMode_; }
  DDZ_Server* guide() const { return guide_.get(); }
  // The novice guide's steps (null outside the guide mode).
  TableGuide* guideSteps() const { return guideSteps_.get(); }

 public:
  TableCardRecorder* recorder() const { return recorder_.get(); }

 protected:

 private:
  void listen(bool on);
  void wireWidgets();
  // The table's extras: chat, player details, complaint.
  void wireExtras();
  // At the start of a hand the complaint may name the others of the hand.
  void handOverPlayersToComplaint();
  void cleanUp();
  void newHandReset();
  // The announcement strip is up exactly while a text runs on it.
  void followAnnouncement();

  // The hand's events around the hand controller.
  void onUserStatus(CNotification* n);
  void onUserComeIn(const tagUserData* user);
  void onDeal();
  void onGameEnd();
  void onUserReturn();
  void onRawMessage(const CNetMsg* msg);

  // Ready and leaving.
  void readyOffer();
  void onReady();
  void onExitPressed();
  void leaveTable();

  // The novice guide: its steps follow the guide hand.
  void startGuideSteps();
  void guideAfter(CNotification* n);

  // The connection watch and the web requests.
  void everySecond();
  void onSystemMessage(unsigned int kind);
  void requestBonusStatus();
  void requestExchangeScore();

  std::unique_ptr<HandRules> rules_;
  std::unique_ptr<TableStage> stage_;
  std::unique_ptr<HandController> controller_;
  std::unique_ptr<DDZ_Server> guide_;
  std::unique_ptr<TableGuide> guideSteps_;
  std::unique_ptr<TableTopBar> topBar_;  // the clock label and the credit plate
  std::unique_ptr<MatchRoomView> matchView_;  // in match rooms only
  std::unique_ptr<TableChat> chat_;
  std::unique_ptr<PlayerDetails> details_;
  std::unique_ptr<RandomTaskBanner> randomTask_;
  std::shared_ptr<ComplainLayer> complaint_;  // none in match rooms and in the guide
  std::unique_ptr<TableCardRecorder> recorder_;
  std::unique_ptr<TableRelief> relief_;
  CLobbyBroadcast announcement_;  // "panel_hourse" / "labhourse"

  bool guideMode_ = false;
  bool listening_ = false;
  TableConnectionWatch watch_;
  int readyDelay_ = 0;
  // A ready offer that came while the result was still on the table; it is made once the
  // table is cleared, so the ready countdown never runs while the player reads the result.
  bool readyAfterResult_ = false;
  bool matchRoom_ = false;
  bool endShown_ = true;
  bool inBackground_ = false;
  bool effectsBeforeBackground_ = true;
};
