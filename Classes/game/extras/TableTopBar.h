// TableTopBar: the table's clock label ("lab_time", hours and minutes of the local time)
// and the own credit plate ("img_scorebg" with "lab_score"), whose "btnScore" shows for a
// moment what the credit is for ("imgTips" with "GAS_ScoreTips"). The plate is hidden when
// the remote configuration hides scores.
//
// Threads: main thread only.
#pragma once

#include <ctime>
#include <string>

class TableStage;

class TableTopBar {
 public:
  // Seconds between two refreshes of the clock label.
  static constexpr float kClockSeconds = 10.0f;
  // Seconds the tip stays up.
  static constexpr float kTipSeconds = 2.0f;

  explicit TableTopBar(TableStage& stage) : stage_(stage) {}

  // Shows the clock and the plate and wires "btnScore".
  void attach();
  void refreshClock();
  void drawCredit();
  void showScoreTips();

  // "HH:MM" of a local time.
  static std::string ClockText(const std::tm& local);

 private:
  TableStage& stage_;
};
