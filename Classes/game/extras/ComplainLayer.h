// ComplainLayer: the table's complaint button ("notify_complain.json"). It shows once a
// hand starts; its confirmation files a complaint about the other players of the hand with
// the web action "setrecordcheatcom", and the answer is shown as a toast.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/CNotification.h"
#include "engine/gfx/Layer.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

class ComplainLayer : public engine::Layer, public CNotifyMonitor {
 public:
  static std::shared_ptr<ComplainLayer> create();
  ComplainLayer();
  ~ComplainLayer() override;

  // At the start of a hand: the own user and the others as "id," each.
  void setPlayers(uint32_t ownUserId, const std::string& others);
  void showConfirmation(bool on);
  // "Yes": files the complaint (a toast when there is nobody to complain about).
  void confirm();
  engine::ui::Widget* widget(const std::string& name) const;

  void Notify(CNotification* n) override;

 private:
  std::shared_ptr<engine::ui::TouchGroup> group_;
  std::shared_ptr<engine::ui::Widget> root_;
  uint32_t ownUserId_ = 0;
  std::string others_;
};
