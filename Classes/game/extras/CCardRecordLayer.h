// CCardRecordLayer: the card recorder's panel ("game_cardrecord.json"). One label per
// rank, "lab_0".."lab_14", shows how many cards of it the local player has not seen yet
// (CCardRecordData); it is redrawn on entry and on every EN_NOTIFY_CARD_RIVER. A zero
// hides its label; a full rank (4) and the jokers are red, the rest black.
//
// The panel lets every touch through to the table under it (the hand stays playable
// while it is open) and ignores the back key.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "base/CNotification.h"
#include "engine/gfx/Layer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

class CCardRecordLayer : public engine::Layer, public CNotifyMonitor {
 public:
  static constexpr int kTag = 27;
  static constexpr const char* kLayoutFile = "game_cardrecord.json";

  static std::shared_ptr<CCardRecordLayer> create();
  ~CCardRecordLayer() override;

  void onEnter() override;
  void onExit() override;
  void Notify(CNotification* notification) override;

  // Writes every counter into its label.
  void refresh();
  engine::ui::Widget* panel() const { return panel_; }

 private:
  bool init();

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  engine::ui::Widget* panel_ = nullptr;
  bool listening_ = false;
};
