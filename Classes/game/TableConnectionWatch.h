// TableConnectionWatch: the table's watch over its connection. Every second it closes a
// connection whose keep-alive stopped (or that broke), and while the player is away from a
// running hand it shows the offline panel after a while, its dots counting.
//
// Threads: main thread only.
#pragma once

class TableStage;

class TableConnectionWatch {
 public:
  bool isOffline() const { return offline_; }
  // The connection broke: it is closed at the next second.
  void netBreak();
  // Back at the table (seated again, or a hand restored).
  void reset();
  void everySecond(const TableStage& stage, bool guideMode);

 private:
  void requestClose();

  bool offline_ = false;
  int offlineSeconds_ = 0;
  int offlinePhase_ = 0;
  bool closeRequested_ = false;
};
