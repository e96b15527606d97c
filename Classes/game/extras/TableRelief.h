// The relief at a table. After a hand (and on arriving at the table) a poor player asks
// for the ordinary tasks and waits for the relief; their answer opens the relief offer
// (ReliefOffer.h) unless a relief notice is up already or this is a match room. Taking the
// offer claims the relief; the server's answer is a toast "GetRelief" when nothing was
// given, otherwise the wealth is asked for again, the relief is acknowledged (21/1), the
// player sits down again when standing and "ready" is offered 2 s later.
//
// While an offer is up (until the relief is paid), the table's ready offer runs no
// countdown, so the player is not sent away from the table while deciding.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>

#include "base/CNotification.h"
#include "engine/gfx/Node.h"

class TableRelief {
 public:
  struct Hooks {
    // Runs `action` once after `seconds` on the table's scheduler.
    std::function<void(const std::string& name, float seconds, std::function<void()> action)> after;
    std::function<void()> offerReady;
  };

  // The ids of the notifications `onNotify` takes.
  static const EN_NOTIFY_ID kHandled[2];

  TableRelief(engine::Node& scene, bool matchRoom, bool guideMode, Hooks hooks);

  // A moment to look at the wealth: a poor player asks for the tasks.
  void checkWealth();
  // EN_NOTIFY_MISSION_LIST or EN_NOTIFY_MISSION_REWARD; false for any other.
  bool onNotify(const CNotification& n);
  bool waiting() const { return waiting_; }

 private:
  bool active() const { return !matchRoom_ && !guideMode_; }
  void onTaskList(unsigned int group);
  void onReward(unsigned int value);

  engine::Node& scene_;
  bool matchRoom_;
  bool guideMode_;
  Hooks hooks_;
  bool waiting_ = false;
};
