// The "get code" button of the phone dialogs ("btngetpin" with its caption picture
// "img_tips" and its countdown label "lab_time"): usable while the phone text has exactly
// 11 bytes; after a code was sent it counts 90 seconds down on its owner's scheduler and
// then shows its caption again. It stays touchable during the countdown.
//
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

class PinCodeButton {
 public:
  static constexpr int kCountdownSeconds = 90;
  static constexpr size_t kPhoneBytes = 11;

  // Finds the three widgets under `scope`; `owner` runs the countdown and must outlive
  // this object's timer (it unschedules it when it leaves). `hideWhenIncomplete`: the
  // button is also hidden while the phone text is incomplete.
  void attach(engine::Node* owner, const engine::Node* scope, bool hideWhenIncomplete);
  engine::ui::Button* button() const { return button_.get(); }

  // The phone text changed.
  void phoneChanged(const std::string& phone);
  // A code was sent: (re)start the countdown.
  void startCountdown();
  // One tick of the countdown.
  void onTimer(float dt);
  int countdown() const { return countdown_; }

 private:
  void showCountdown(int value);

  engine::Node* owner_ = nullptr;
  std::shared_ptr<engine::ui::Button> button_;
  std::shared_ptr<engine::ui::Widget> tips_;
  std::shared_ptr<engine::ui::Widget> time_;
  bool hideWhenIncomplete_ = false;
  int countdown_ = kCountdownSeconds;
};
