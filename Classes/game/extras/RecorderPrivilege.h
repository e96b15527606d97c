// RecorderPrivilege: the card recorder's privilege at a table — the offer that buys it
// with credit ("Panel_Privilege": a day button picks item 7013, 7014 or 7015 and shows its
// price, "Yes" sends "redeemprop"), the answer of the purchase, and the privilege clock
// that counts the remaining seconds down once a second ("cardrecbg" with "label_cardrec"
// beside "btn_cardrec"). A privilege the player already owns comes with the props answer
// (prop 24 with its remaining seconds) and starts the clock the same way.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>

#include "base/CNotification.h"

class IHandTimers;
class TableStage;

class RecorderPrivilege : public CNotifyMonitor {
 public:
  static constexpr int kItemOneDay = 7013;
  static constexpr int kItemThreeDays = 7014;
  static constexpr int kItemSevenDays = 7015;
  // Day buttons "btn_privilege1", "btn_privilege3", "btn_privilege7" carry these tags.
  static constexpr int kFirstButtonTag = 300;

  // Seconds an item gives (0 for an unknown item).
  static int SecondsOf(int item);
  // The clock's text: hours and minutes below one day, whole days otherwise.
  static std::string ClockText(int seconds);

  // `privilegeEnded` runs when the clock reaches 0 (the recorder panel goes).
  RecorderPrivilege(TableStage& stage, IHandTimers& timers, std::function<void()> privilegeEnded);
  ~RecorderPrivilege() override;

  void wireWidgets();
  // Takes the privilege from the props answer when it lists one (and no clock runs yet).
  void takeFromProps();
  bool owned() const { return secondsLeft_ > 0; }
  int secondsLeft() const { return secondsLeft_; }

  void openOffer();
  void closeOffer();
  int chosenItem() const { return chosenItem_; }

  // EN_NOTIFY_WEB_EXCHANGE_PRIVILEGE, EN_NOTIFY_PRIVILEGE_INFO, EN_NOTIFY_PROPS_READY.
  void Notify(CNotification* notification) override;

 private:
  void choose(int item);
  void buy();
  void onBought(const void* json);
  void startClock(int seconds);
  void tick();
  void placeClock(bool running);

  TableStage& stage_;
  IHandTimers& timers_;
  std::function<void()> privilegeEnded_;
  int chosenItem_ = 0;
  int secondsLeft_ = 0;
};
