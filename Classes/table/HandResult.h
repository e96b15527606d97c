// The outcome of one settled hand, handed to the room so that it can book wealth and records.
#pragma once

#include <cstdint>

struct HandResult {
  uint16_t landlord = 0xFFFF;
  bool landlordWon = false;
  bool spring = false;    // the landlord won before either farmer played a card
  bool unspring = false;  // the farmers won after the landlord's first play only
  uint32_t multiple = 1;  // the final multiple, spring doubling included
  int32_t baseScore = 1;
  int32_t scores[3] = {0, 0, 0};  // score change per chair; they always sum to zero
};
