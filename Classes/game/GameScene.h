// GameScene: the classic table. It owns no game state: the table model (CLandlordGame)
// holds hands, turns, the landlord and the multiple; the scene listens to the hub, redraws
// from the model and sends the player's decisions as game messages (or, in the offline
// guide mode, hands them to the local guide game DDZ_Server).
//
// The wildcard table derives from it and replaces the rule calls, the layout, the message
// sub-commands, the card-type reactions and the play button through the protected virtual
// functions below.
//
// Threads: main thread only (hub deliveries and scheduler callbacks).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CNotification.h"
#include "base/net/CNetMsg.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/SceneNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "table/TableRules.h"
#include "game/UIPoker.h"
#include "dialogs/CLobbyBroadcast.h"
#include "protocol/records/LandlordRecords.h"

class DDZ_Server;
struct tagUserData;

class GameScene : public engine::Layer, public CNotifyMonitor {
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
  UIPoker* handView() const { return hand_.get(); }
  UIPoker* playedView(int seat) const;
  UIPoker* bottomView() const { return bottom_.get(); }
  UIPoker* openHandView() const { return openHand_.get(); }
  // The opponents' revealed hands: 0 the left seat, 1 the right seat.
  UIPoker* revealedView(int side) const;
  int countdown() const { return countdown_; }
  bool isCountdownRunning() const;
  bool isOwnTrustee() const { return trustee_[0]; }
  bool isOffline() const { return offline_; }
  int hintIndex() const { return hintIndex_; }
  const std::vector<TableRules::PlayRecord>& history() const { return history_; }
  engine::ui::Widget* widget(const std::string& name) const;
  // Seconds for the connection watch (tests replace it; null puts the real clock back).
  void setClockForTests(std::function<double()> clock);

 protected:
  // ---- Hooks of the wildcard table ------------------------------------------------------
  struct GameSubs {
    uint16_t call, play, pass, trustee, show, grab;
  };
  virtual std::string layoutFile() const { return "game.json"; }
  virtual std::string bottomCardsConfig() const { return "game/card_bottom.xml"; }
  virtual uint16_t bonusKind() const { return 203; }
  // The leftmost place of "btn_getchips" beside the gold (the wildcard card sits in the
  // top bar of the wildcard table, so its button stands right of it).
  virtual float chipsButtonMinX() const { return 130.0f; }
  virtual GameSubs subCommands() const { return {1, 2, 3, 4, 6, 7}; }
  virtual bool isBombType(uint8_t type) const;    // doubles the multiple, bomb music
  virtual bool isMissileType(uint8_t type) const;  // the 3 s countdown follows
  virtual TableRules::CardTypeReaction reactionFor(uint8_t type) const;
  virtual std::string cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const;
  // Sorts a hand highest first (the order the classic hint search works in).
  virtual void sortCards(uint8_t* cards, uint8_t count) const;
  // Sorts cards only to show them in a view (the wildcard table puts its wildcards first).
  virtual void sortForView(uint8_t* cards, uint8_t count) const { sortCards(cards, count); }
  // The cards to beat as the hint search sees them; their count.
  virtual uint8_t searchTurnCards(uint8_t out[20]) const;
  // The "btn_play" press: validates the selection and sends it (or refuses it).
  virtual void onPlayPressed();
  // Whether `cards` may be played now (beats the turn cards, or forms a type when leading).
  virtual bool isPlayable(const uint8_t* cards, uint8_t count) const;
  virtual void sendPlay(const uint8_t* cards, uint8_t count);
  // Fills a seat's played-cards view with a play.
  virtual void showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, uint8_t count);
  // The last trustee change (chair, on) and the last settlement of the table's game.
  virtual std::pair<uint16_t, bool> trusteeEvent() const;
  virtual const CMD_S_GameEnd& endRecord() const;
  virtual void onGameStart();
  virtual void onBrightStart();
  // The delayed end of a hand (6 s after it, on "ready" and on a match restart).
  virtual void delayedEnd();

  // ---- Shared steps ---------------------------------------------------------------------
  // Builds a table of the derived type, so the layout hooks resolve to its own.
  template <class T>
  static std::shared_ptr<T> createAs() {
    auto layer = std::make_shared<T>();
    layer->buildLayout();
    return layer;
  }
  void buildLayout();
  void showTimer(int seconds, bool run);
  bool hasActed() const { return acted_; }
  bool fastRoom() const { return fastRoom_; }
  void showImageTip(const std::string& name);
  // The toast, moved up to the tip line so that it covers neither the own clock nor the
  // buttons (a UTF-8 text; the GBK one for texts that come from the server).
  void showToast(const std::string& text, bool tapToClose = true);
  void showToastGBK(const std::string& text);
  void hideActionButtons();
  void sendEmptyGameMessage(uint16_t sub);
  uint16_t ownChair() const;  // 0 in the guide mode; 0xFFFF unknown
  uint16_t seatOf(uint16_t chair) const;
  bool guideMode() const { return guideMode_; }
  DDZ_Server* guide() const { return guide_.get(); }
  void markActed() { acted_ = true; }
  const tagUserData* userAtChair(uint16_t chair) const;
  bool isMale(uint16_t chair) const;

  std::shared_ptr<UIPoker> hand_;
  std::shared_ptr<UIPoker> played_[3];
  std::shared_ptr<UIPoker> bottom_;
  std::shared_ptr<UIPoker> openHand_;

  // Ends a running deal animation at once (see GameScenePlay.cpp).
  void finishDeal(bool interrupted);

 private:
  // Building and the stage.
  void wireWidgets();
  void wireButton(const std::string& name, std::function<void()> action);
  engine::ui::Widget* seatWidget(const std::string& prefix, int seat) const;
  engine::ui::Widget* headPart(int seat, const std::string& name) const;
  void show(const std::string& name, bool visible) const;
  void setText(const std::string& name, const std::string& text) const;
  void loadImage(engine::ui::Widget* w, const std::string& file) const;
  std::shared_ptr<UIPoker> newCardView(const std::string& config) const;
  void listen(bool on);

  // Table drawing.
  void cleanUp();
  void drawAvatars();
  void drawBadges();
  void drawGold();
  void drawMultiple();
  void drawCounters();
  void drawTrusteeOf(int seat, bool on);
  void tipsAndButtons();
  void newHandReset();
  void clearPlayedViews();
  // The announcement strip is up exactly while a text runs on it.
  void followAnnouncement();

  // The hand.
  void onUserStatus(CNotification* n);
  void onUserComeIn(const tagUserData* user);
  void onDeal();
  void dealTick();
  void onBid(bool grab);
  void onOutCard();
  void onPassCard();
  void onGameEnd();
  void onUserReturn();
  void onTrustee();
  void onOffline();
  void onRawMessage(const CNetMsg* msg);
  void onRevealedHands();
  void ownTurnAfterAction();
  bool tryAutoLastPlay();
  void onSmartSelect();
  void playCardReaction(uint16_t nextChair, uint8_t type);
  void playCardSound(uint16_t chair, uint8_t type, const uint8_t* cards, bool beat);
  void shakeScreen(float delay);
  void onMovementEnd(const std::string& movement);
  void showEndScores();

  // Buttons.
  void onCall(int answer);
  void onGrab(int answer);
  void onStart(int answer);
  void onPass();
  void onHint();
  void onReady();
  void onTrusteeButton(bool on);
  void onExitPressed();
  void leaveTable();

  // Countdown and watchers.
  void timerTick();
  void readyOffer();
  void everySecond();
  void requestClose();
  void robotTurnLater(bool bid);
  void playMusic(const std::string& key);
  // The system-message line and the boxes of the table-closing kinds.
  void onSystemMessage(unsigned int kind);
  // The gold box's status (the kind is the table's) and the exchange score.
  void requestBonusStatus();
  void requestExchangeScore();

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  mutable std::map<std::string, engine::ui::Widget*> cache_;
  std::shared_ptr<UIPoker> revealed_[2];  // left, right
  std::vector<std::shared_ptr<engine::Sprite>> cardBacks_;
  std::shared_ptr<engine::Armature> cardTypeAnim_;
  std::shared_ptr<engine::Armature> resultAnim_;
  std::unique_ptr<DDZ_Server> guide_;
  CLobbyBroadcast announcement_;  // "panel_hourse" / "labhourse"

  bool guideMode_ = false;
  bool listening_ = false;
  int countdown_ = 0;
  bool acted_ = false;
  int hintIndex_ = 0;
  bool passedByHint_ = false;
  bool trustee_[3] = {};
  bool inHand_ = false;
  std::vector<TableRules::PlayRecord> history_;
  int passVoice_ = 0;
  int beatVoice_ = 0;
  bool offline_ = false;
  int offlineSeconds_ = 0;
  int offlinePhase_ = 0;
  bool closeRequested_ = false;
  int readyDelay_ = 0;
  // A ready offer that came while the result was still on the table; it is made once the
  // table is cleared, so the ready countdown never runs while the player reads the result.
  bool readyAfterResult_ = false;
  bool waitingRelief_ = false;
  bool matchRoom_ = false;
  bool fastRoom_ = false;
  bool endShown_ = true;
  bool inBackground_ = false;
  bool effectsBeforeBackground_ = true;
  int bidValue_[3] = {-1, -1, -1};
  uint32_t seatUser_[3] = {};
  engine::Vec2 timerLayoutPos_;
  uint8_t dealCards_[20] = {};
  int dealCount_ = 0;
  int dealShown_ = 0;
};
