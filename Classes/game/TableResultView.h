// TableResultView: the table between hands, drawn on the stage: the result of a hand
// (scores, the win or lose animation, the opponents' cards left), the table cleared after
// it and before the next ready offer, and the opponents' hands the debug message reveals.
// It keeps no state; it draws through the stage.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "protocol/records/LandlordRecords.h"

class HandRules;
class TableStage;

class TableResultView {
 public:
  TableResultView(TableStage& stage, bool guideMode);

  void clearForNewHand() const;
  void clearAfterResult() const;
  void showHandResult(const CMD_S_GameEnd& end, uint16_t ownChair) const;
  // The opponents' cards left at the end of a hand (from the settlement), sorted for view.
  void showCardsLeft(const CMD_S_GameEnd& end, const HandRules& rules) const;
  // An opponent's cards left at the end of a hand, in rows on its own side.
  void showRevealedRow(int seat, uint16_t chair, const uint8_t* cards, int count) const;
  void hideOpenHandAndBadges() const;
  void clearRevealedHands() const;
  void showRevealedHands(uint16_t ownChair) const;

 private:
  TableStage& stage_;
  const bool guideMode_;
};
