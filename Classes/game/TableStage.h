// TableStage: what the classic table shows and plays. It builds the layout and the card
// views, draws the seats, the buttons, the clock and the tips from the table model and the
// hand controller's flags, and runs the table's animations (TableEffects) and sounds. It
// decides nothing: the hand controller and the scene tell it what to show.
//
// The wildcard table's stage (LzTableStage) replaces the layout files, the place of the
// chips button and the drawing of played cards.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Layer.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "game/IHandStage.h"
#include "game/TableEffects.h"
#include "game/TableSeatHeads.h"
#include "game/UIPoker.h"
#include "protocol/records/LandlordRecords.h"

class HandController;

class TableStage : public IHandStage {
 public:
  // The player's buttons, wired by wireWidgets.
  struct Actions {
    std::function<void()> ready, pass, play, hint, exit;
    std::function<void(int)> call, grab, start;
    std::function<void(bool)> trustee;
    std::function<void()> smartSelect;
  };
  // The reading choice of the wildcard table (unset at the classic table).
  struct ReadingChoice {
    std::function<void(const std::vector<LzCards>&, const LzCards&)> open;
    std::function<bool()> isOpen;
  };

  TableStage(engine::Layer& layer, bool guideMode);
  ~TableStage() override = default;

  virtual std::string layoutFile() const { return "game.json"; }
  virtual std::string bottomCardsConfig() const { return "game/card_bottom.xml"; }
  // The leftmost place of "btn_getchips" beside the gold.
  virtual float chipsButtonMinX() const { return 130.0f; }

  // The layout and the views that exist before the first entry; then the buttons and the
  // views of the first entry; then the animations, once the scene is on screen.
  void build();
  void wireWidgets(const Actions& actions);
  void addWheelButton();
  // In the top bar between the clock and the bottom cards, at three quarters of its size
  // so that it fits beside the wildcard table's card and clock: the right side holds the
  // exit, the seat, the recorder, the chat and the trustee buttons, and a long hand
  // reaches under the lower ones.
  static constexpr float kWheelButtonX = 303.0f;
  static constexpr float kWheelButtonY = 458.0f;
  static constexpr float kWheelButtonScale = 0.75f;
  void loadAnimations();
  void readFrom(const HandController* hand) { heads_.readFrom(hand); }
  void setReadingChoice(ReadingChoice choice) { reading_ = std::move(choice); }
  void setRoom(bool matchRoom) { matchRoom_ = matchRoom; }

  engine::ui::Widget* widget(const std::string& name) const;
  engine::ui::Widget* seatWidget(const std::string& prefix, int seat) const;
  engine::ui::Widget* headPart(int seat, const std::string& name) const;
  void show(const std::string& name, bool visible) const;
  void setText(const std::string& name, const std::string& text) const;
  void loadImage(engine::ui::Widget* w, const std::string& file) const;
  engine::ui::Widget* root() const { return root_.get(); }

  UIPoker* handView() const { return hand_.get(); }
  UIPoker* playedView(int seat) const;
  UIPoker* bottomView() const { return bottom_.get(); }
  UIPoker* openHandView() const { return openHand_.get(); }
  UIPoker* revealedView(int side) const;
  TableEffects& effects() { return effects_; }

  // ---- Drawing the scene asks for -------------------------------------------------------
  void drawGold();
  void playMusic(const std::string& key);
  void hideActionButtons();
  void clearPlayedViews();
  void resetVoices() { passVoice_ = beatVoice_ = 0; }
  // A user who left a seat: the seat is emptied.
  void clearSeatOfUser(uint32_t userId);
  void setReadyMark(int seat, bool on) { show("ready" + std::to_string(seat), on); }

  // ---- IHandStage -------------------------------------------------------------------------
  bool hasHand() const override { return hand_ != nullptr; }
  LzCards selectedCards() const override;
  void unselectHand() override;
  void selectAllHand() override;
  void raiseCards(const uint8_t* cards, int count) override;
  void removeFromHand(const uint8_t* cards, int count) override;
  void layDealtHand(const uint8_t* cards, int count) override;
  void relayHand(const uint8_t* cards, int count, const uint8_t* raise, int raised) override;
  void enableHandTouch(bool on) override;
  void setHandDark(bool dark) override;
  void greyHand(bool grey) override;
  void setHandMoves(bool on) override;
  void offerReadings(const std::vector<LzCards>& readings, const LzCards& held) override;
  bool isChoosingReading() const override;
  void showTurnButtons(const TurnButtons& shown) override;
  void hideButtons(Buttons step) override;
  void showPlayButton() override { show("btn_play", true); }
  void showTrusteeButton(bool on) override { show("btntrust", on); }
  void showCancelTrustee(bool on) override { show("btncanceltrust", on); }
  void drawCallTips(bool bidding) override;
  void hideCallTip(int seat) override { show("imgcall" + std::to_string(seat), false); }
  void showPassTip(int seat, bool on) override { show("img_pass_" + std::to_string(seat), on); }
  void showWaitOpenHandTip(bool on) override { show("img_waitbrighttips", on); }
  void showImageTip(const std::string& name) override;
  void hideTip(const std::string& name) override { show(name, false); }
  void hideClocks() override;
  void showOwnClock(int seconds, bool visible) override;
  void showSeatClock(int seat, int seconds) override;
  void setClockText(int seconds) override;
  void placeOwnClock(bool playing) override;
  void drawMultiple() override;
  void drawCounters() override;
  void drawAvatars() override;
  void drawBadges() override;
  void drawTrusteeOf(int seat, bool on) override;
  void showDisconnected(int seat, bool on) override { show("cut" + std::to_string(seat), on); }
  void showCardBacks(bool on) override;
  void showBottomCards() override;
  void showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, int count) override;
  void clearPlayed(int seat) override;
  void placeOpenHand(int seat) override;
  void showOpenHand(int seat, const uint8_t* cards, int count) override;
  void refreshOpenHand(const uint8_t* cards, int count) override;
  void showOwnOpenHandMark() override { show("selfbright", true); }
  void beginDeal() override;
  void showDealtCard(int index, uint8_t card) override;
  void endDealAnimation() override;
  void beginPlay() override;
  void clearTableForReturn() override;
  void playEffect(const std::string& key) override;
  void playReaction(int seat, const TableRules::CardTypeReaction& reaction) override;
  void playCardSound(const std::string& key, bool male, uint8_t type, bool beat,
                     bool bomb) override;
  void playPassVoice(bool male) override;
  void resetPassVoice() override { passVoice_ = 0; }

 protected:
  uint16_t seatOf(uint16_t chair) const;
  void wireButton(const std::string& name, std::function<void()> action);
  std::shared_ptr<UIPoker> newCardView(const std::string& config) const;

  engine::Layer& layer_;
  const bool guideMode_;
  std::shared_ptr<UIPoker> hand_;
  std::shared_ptr<UIPoker> played_[3];
  std::shared_ptr<UIPoker> bottom_;
  std::shared_ptr<UIPoker> openHand_;

 private:
  ReadingChoice reading_;
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  mutable std::map<std::string, engine::ui::Widget*> cache_;
  std::shared_ptr<UIPoker> revealed_[2];  // left, right
  std::vector<std::shared_ptr<engine::Sprite>> cardBacks_;
  TableEffects effects_;
  TableSeatHeads heads_;
  bool matchRoom_ = false;
  int passVoice_ = 0;
  int beatVoice_ = 0;
  engine::Vec2 timerLayoutPos_;
};
