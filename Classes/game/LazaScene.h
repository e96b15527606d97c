// LazaScene: the wildcard table. It is the classic table with the wildcard rules: one rank,
// revealed when play begins, stands for any rank A..K. What differs: the rules and the play
// message (LzHandRules), the stage (LzTableStage: the layout "gamelz.json", the wildcard
// faces and the wildcard mark), the reveal of the wildcard rank with the game start 3 s
// after it, the reading choice when a selection reads several ways, and the wildcard mark
// of a returned hand.
//
// Threads: main thread only (hub deliveries and scheduler callbacks).
#pragma once

#include <memory>
#include <string>

#include "game/CLzReadingChoice.h"
#include "game/GameScene.h"
#include "game/LzHandRules.h"
#include "game/LzTableStage.h"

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
  std::unique_ptr<HandRules> newRules() override;
  std::unique_ptr<TableStage> newStage() override;
  uint16_t bonusKind() const override { return 2001; }
  void onGameStart() override;
  // The wildcard game has no show-cards choice: the open-hand step runs from the game
  // start. The guide hand offers it all the same, since its step points at "normal start".
  void onBrightStart() override;
  void delayedEnd() override;

 private:
  // The open-hand step and the game start that follow the reveal; `late`: run by the
  // reveal's timer, kRevealSeconds after the server started its clock.
  void startAfterReveal(bool late);
  void onReadingPicked(const LzCards& reading);

  LzHandRules* lzRules_ = nullptr;   // owned by the scene as its rules
  LzTableStage* lzStage_ = nullptr;  // owned by the scene as its stage
  CLzReadingChoice choice_;
  std::shared_ptr<LazaLayer> reveal_;
  bool startPending_ = false;
};
