// TableSeatHeads: the heads of the three seats: face, name plate, the landlord and farmer
// badges and the trustee mark. A face is the player's own between hands, the landlord's or
// a farmer's during a hand, and the trustee picture for an opponent in trustee.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

class HandController;
class TableStage;

class TableSeatHeads {
 public:
  TableSeatHeads(const TableStage& stage, bool guideMode);
  void readFrom(const HandController* hand) { hand_ = hand; }

  void drawAvatars();
  void drawBadges();
  void drawTrusteeOf(int seat, bool on);
  // A user who left a seat: the seat is emptied.
  void clearSeatOfUser(uint32_t userId);

 private:
  const TableStage& stage_;
  const bool guideMode_;
  const HandController* hand_ = nullptr;
  uint32_t seatUser_[3] = {};
};
