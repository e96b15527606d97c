// LazaScene: the wildcard table. It is the classic table with the wildcard rules: one rank,
// revealed when play begins, stands for any rank A..K. What differs: the layout
// ("gamelz.json"), the wildcard messages, the reveal of the wildcard rank with the game
// start 3 s after it, the wildcard faces in every hand view, the play button that reads the
// wildcards (and lets the player choose when a selection reads several ways), the card-type
// reactions of the wildcard types and the wildcard mark of a returned hand.
//
// Threads: main thread only (hub deliveries and scheduler callbacks).
#pragma once

#include <memory>
#include <string>

#include "table/CLzPlayDecider.h"
#include "game/CLzReadingChoice.h"
#include "game/GameScene.h"

class LazaLayer;

class LazaScene : public GameScene {
 public:
  // Seconds between the reveal and the game start.
  static constexpr float kRevealSeconds = 3.0f;

  // A new scene holding one LazaScene layer.
  static std::shared_ptr<engine::SceneNode> scene();
  static std::shared_ptr<LazaScene> create();

  void onEnter() override;
  void Notify(CNotification* notification) override;

  // ---- Read by tests and the autoplay ------------------------------------------------
  CLzReadingChoice& readingChoice() { return choice_; }
  LazaLayer* revealLayer() const { return reveal_.get(); }
  bool isGameStartPending() const { return startPending_; }

 protected:
  std::string layoutFile() const override { return "gamelz.json"; }
  std::string bottomCardsConfig() const override { return "game/lz_card_bottom.xml"; }
  uint16_t bonusKind() const override { return 2001; }
  float chipsButtonMinX() const override;
  GameSubs subCommands() const override { return {201, 202, 203, 204, 206, 207}; }
  bool isBombType(uint8_t type) const override;
  bool isMissileType(uint8_t type) const override;
  TableRules::CardTypeReaction reactionFor(uint8_t type) const override;
  std::string cardSoundFor(uint8_t type, uint8_t firstValue, bool male) const override;
  void onPlayPressed() override;
  bool isPlayable(const uint8_t* cards, uint8_t count) const override;
  void sendPlay(const uint8_t* cards, uint8_t count) override;
  void sortForView(uint8_t* cards, uint8_t count) const override;
  uint8_t searchTurnCards(uint8_t out[20]) const override;
  void showPlayedCards(int seat, uint16_t chair, const uint8_t* cards, uint8_t count) override;
  std::pair<uint16_t, bool> trusteeEvent() const override;
  const CMD_S_GameEnd& endRecord() const override;
  void onGameStart() override;
  void onBrightStart() override {}  // the wildcard game has no show-cards choice
  void delayedEnd() override;

 private:
  // The wildcard of this deal, 0 until it is revealed: the table model keeps the previous
  // deal's wildcard until the server names the new one when play begins.
  uint8_t wildcardByte() const;
  // The wildcard rank shown with the wildcard face in a view that is about to be filled.
  void markWildcard(UIPoker* view) const;
  // The open-hand step and the game start that follow the reveal; `late`: run by the
  // reveal's timer, kRevealSeconds after the server started its clock.
  void startAfterReveal(bool late);
  void sendReading(const LzCards& held, const LzCards& reading);
  void onReadingPicked(const LzCards& reading);
  LzCards selectedCards() const;
  // The reading of a play the model holds as its turn, or the cards as they are.
  LzCards readingOf(const LzCards& held) const;
  void showWildcardMark(bool on);

  CLzReadingChoice choice_;
  std::shared_ptr<LazaLayer> reveal_;
  bool startPending_ = false;
  bool wildcardRevealed_ = false;
};
