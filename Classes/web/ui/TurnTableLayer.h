// TurnTableLayer: the lucky wheel ("notify_turntable.json"). Ten prizes of the remote
// configuration sit on the inner wheel; the charge bar shows the wheel's counter (prop
// 6076, full at 200) and the spin button lights up once it is full. A spin asks the web
// service for the prize, turns the inner wheel onto it and shows the result. At a table
// the wheel stands alone (no side panel) and a tap beside it closes the layer.
//
// A spin whose web request fails on both hosts gets no answer at all; after a while the
// layer says so and asks for the props again, so the button lights up again when the
// counter is still full.
//
// Threads: main thread only.
#pragma once

#include <memory>

#include "base/CNotification.h"
#include "dialogs/ModalLayer.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

class TurnTableLayer : public ModalLayer, public CNotifyMonitor {
 public:
  static constexpr const char* kLayoutFile = "notify_turntable.json";
  static constexpr int kChargeProp = 6076;
  static constexpr int kChargeFull = 200;
  // How long a spin waits for the web answer before it counts as lost.
  static constexpr float kAnswerTimeoutSeconds = 20.0f;
  static constexpr float kTurnSeconds = 5.0f;

  static std::shared_ptr<TurnTableLayer> create();
  TurnTableLayer();
  ~TurnTableLayer() override;

  void onEnterTransitionDidFinish() override;
  void Notify(CNotification* notification) override;

  void showTurnTableAni();
  void FillTurnTableItemCell();
  void updateNLpro();
  // Turns the inner wheel onto the item with that prop and count; false when none matches.
  bool showTurnTableResult(int propId, int count);

  void menuTurn(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuRule(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuClose(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void CloseBtnClick(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuRecharge(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuQuickGame(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void clearLoadingState();

  engine::ui::Widget* root() const { return root_.get(); }
  bool isWaitingForPrize() const { return waiting_; }

 private:
  bool init();
  std::shared_ptr<engine::ui::Widget> widget(const char* name) const;
  void setSpinEnabled(bool enabled);
  void onPrizeAnswer(const CNotification& n);
  void onAnswerLost();
  void askWealthAndProps();
  void bindZoom(const char* name, void (TurnTableLayer::*handler)(engine::ui::Widget*,
                                                                   engine::ui::TouchEventType));

  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> layout_;
  std::shared_ptr<engine::ui::Widget> root_;
  std::shared_ptr<engine::Armature> roundAni_;
  bool atTable_ = false;
  bool waiting_ = false;
  bool entered_ = false;
  // The quick game's button while the lobby enters the chosen room.
  engine::ui::Widget* quickGameButton_ = nullptr;
};
