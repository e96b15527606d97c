// A deal fixed in advance for the next hand at a user's table (ddz-server --test-hooks).
// The hands are counted from that user's chair in turn order: hands[0] is the user's own,
// hands[1] the next chair's, hands[2] the one after; firstChair is counted the same way.
// The table turns it into real chairs once it knows where the user sits.
#pragma once

#include <cstdint>

#include "table/CDealer.h"
#include "table/CRobotPlayer.h"
#include "server/net/RandomTaskRules.h"

namespace ddzserver {

struct FixedDeal {
  DealtCards cards{};
  RobotStyle robots = RobotStyle::Normal;
  bool taskFixed = false;  // the hand's random task is `task` instead of a drawn one
  RandomTask task;

  // The deal with the user sitting at `chair`.
  DealtCards AtChair(uint16_t chair) const {
    DealtCards real = cards;
    for (uint16_t k = 0; k < 3; ++k) {
      for (int i = 0; i < 17; ++i) real.hands[(chair + k) % 3][i] = cards.hands[k][i];
    }
    real.firstChair = static_cast<uint16_t>((chair + cards.firstChair) % 3);
    return real;
  }
};

}  // namespace ddzserver
