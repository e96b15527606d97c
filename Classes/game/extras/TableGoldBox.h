// TableGoldBox: the gold box at a table (classic and wildcard). "btngoldbox" shows how
// many hands are still to play before the next box ("img_bonusstatus" with "leftcount")
// or, when one is earned, the hopping chest "xiaobaoxiang"; pressing it then opens
// "Panel_goldbox", where the player picks one of three chests ("btn_box0..2"). The pick
// asks the web service for the box (CGameConfig::requestGameBonus); its answer opens the
// picked chest on the won prize and reveals the two others, and the new gold and credit
// are drawn. The table's game kind (203 classic, 2001 wildcard) goes with every request.
//
// The button shows only while the web service reports a box still to earn today, only
// when scores are shown, and never at the guide table or in a match room (their hands
// earn no box).
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/CNotification.h"

namespace engine {
class Armature;
}
class IHandTimers;
class TableStage;

class TableGoldBox : public CNotifyMonitor {
 public:
  static constexpr int kBoxes = 3;
  static constexpr float kTipSeconds = 2.0f;
  static constexpr float kWonPrizeSeconds = 1.4f;
  static constexpr float kOtherPrizesSeconds = 1.7f;
  static constexpr float kCloseOfferSeconds = 2.2f;

  // `absent`: the table has no gold box (the guide table, a match room).
  TableGoldBox(TableStage& stage, IHandTimers& timers, bool absent, int kindId);
  ~TableGoldBox() override;

  // Finds the widgets, adds the chest animations and wires the touches; call once the
  // stage is built and its animations may be loaded.
  void wire();

  // EN_NOTIFY_GAME_BONUS_STATUS and EN_NOTIFY_GAME_BONUS_CONFIG.
  void Notify(CNotification* notification) override;

  // ---- Read by tests ------------------------------------------------------------------
  bool isPanelOpen() const;
  bool isWaitingForPrize() const { return waitingForPrize_; }
  engine::Armature* readyChest() const { return readyChest_.get(); }
  engine::Armature* boxChest(int box) const;

  void onButton();
  void onBoxChosen(int box);

 private:
  void drawStatus();
  void showTip();
  void openPanel();
  void closePanel();
  void shakeOneBox();
  void onPrizeAnswer(bool won);
  void revealPrizes();
  void showPrize(int box, int item, bool won);

  TableStage& stage_;
  IHandTimers& timers_;
  bool absent_;
  int kindId_;
  bool statusKnown_ = false;
  bool waitingForPrize_ = false;
  bool revealing_ = false;
  int chosenBox_ = -1;
  std::shared_ptr<engine::Armature> readyChest_;
  std::vector<std::shared_ptr<engine::Armature>> boxChests_;
};
