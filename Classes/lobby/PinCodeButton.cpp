/*
 * Runs the "get code" button: the phone text decides whether it can be pressed, and a countdown
 * swaps its caption for a seconds label. attach must find the button first; startCountdown then
 * schedules onTimer once a second until it restores the caption.
 */
#include "lobby/PinCodeButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"

namespace {
constexpr const char* kTimerKey = "PinCodeButton.onTimer";
}

void PinCodeButton::attach(engine::Node* owner, const engine::Node* scope,
                           bool hideWhenIncomplete) {
  owner_ = owner;
  hideWhenIncomplete_ = hideWhenIncomplete;
  button_ = engine::ui::findWidgetAs<engine::ui::Button>(scope, "btngetpin");
  if (!button_) {
    engine::log("PinCodeButton: no \"btngetpin\"");
    return;
  }
  tips_ = engine::ui::findWidget(button_.get(), "img_tips");
  time_ = engine::ui::findWidget(button_.get(), "lab_time");
  countdown_ = kCountdownSeconds;
  showCountdown(countdown_);
  if (tips_) tips_->setVisible(true);
  if (time_) time_->setVisible(false);
  // Starts the button as unusable, since no phone text has been reported yet.
  phoneChanged("");
}

void PinCodeButton::phoneChanged(const std::string& phone) {
  if (!button_) return;
  // The length is counted in bytes and the content is not looked at.
  const bool complete = phone.size() == kPhoneBytes;
  button_->setBright(complete);
  button_->setTouchEnabled(complete);
  if (hideWhenIncomplete_) button_->setVisible(complete);
}

void PinCodeButton::startCountdown() {
  countdown_ = kCountdownSeconds;
  showCountdown(countdown_);
  if (owner_) owner_->schedule(kTimerKey, [this](float dt) { onTimer(dt); }, 1.0f);
  if (tips_) tips_->setVisible(false);
  if (time_) time_->setVisible(true);
}

void PinCodeButton::onTimer(float) {
  // From 90 the first tick shows 89. The 90th tick reaches 0, falls through, stops the timer and
  // resets the label to 90 for the next run.
  if (countdown_ >= 1) {
    --countdown_;
    showCountdown(countdown_);
    if (countdown_ >= 1) return;
  }
  countdown_ = kCountdownSeconds;
  if (owner_) owner_->unschedule(kTimerKey);
  showCountdown(countdown_);
  if (tips_) tips_->setVisible(true);
  if (time_) time_->setVisible(false);
}

void PinCodeButton::showCountdown(int value) {
  // A missing label is null here, the cast then gives null and the text is skipped.
  if (auto* label = dynamic_cast<engine::ui::Text*>(time_.get()))
    label->setText(std::to_string(value));
}
