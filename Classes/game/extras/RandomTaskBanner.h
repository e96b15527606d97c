// RandomTaskBanner: the random task of the hand at the table. The task (from the table
// model, or the guide's own) is worded into the task box "img_randomtaskbg" ("tips" the
// task, "tips1" the reward) and announced by "img_rtaactionbg", which pops in the middle of
// the table and flies into the box. A task met shows the reward banner ("panel_randomtask"
// with "scoreActionPanel") and adds the reward to the own credit. Nothing shows while the
// remote configuration hides scores.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "protocol/records/LandlordRecords.h"

class TableStage;

class RandomTaskBanner {
 public:
  // The reward the guide hand shows with its own task.
  static constexpr int32_t kGuideReward = 50;

  // `creditChanged` redraws the credit plate after a reward.
  RandomTaskBanner(TableStage& stage, bool guideMode, std::function<void()> creditChanged)
      : stage_(stage), guideMode_(guideMode), creditChanged_(std::move(creditChanged)) {}

  // The task's text by its kind; empty for kind 0 or an unknown kind.
  static std::string TaskText(const CMD_S_RandomTask& task, bool guideMode);

  // Shows the task of the table model (EN_NOTIFY_RANDOM_TASK).
  void showTask();
  // Shows the reward banner of a task met and adds the reward to the credit
  // (EN_NOTIFY_RANDOM_TASK_FINISH).
  void showFinished(int32_t reward);
  // The guide hand's own reward banner; the server pays nothing for it, so the credit
  // stays as it is.
  void showGuideFinished() { showBanner(kGuideReward); }
  // The table's clean-up: the box hidden, the announcement back at its place.
  void reset();

 private:
  void showBanner(int32_t reward);

  TableStage& stage_;
  bool guideMode_;
  std::function<void()> creditChanged_;
  bool announcementPlaced_ = false;
  float announcementX_ = 0, announcementY_ = 0;
};
