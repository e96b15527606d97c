// The restored table for one chair: the game-frame option (23/100, the status) and the game
// scene (23/101) laid out for that status, classic or wildcard. A chair sees its own cards,
// the landlord's when they are shown, and nothing else of the other hands.
#pragma once

#include <cstdint>
#include <vector>

#include "table/HandState.h"

class CRestoreScene {
 public:
  static std::vector<uint8_t> Option(const HandState& state);
  static std::vector<uint8_t> Scene(const HandState& state, uint16_t chair, bool wildcard,
                                    int32_t baseScore);
  // The played-cards summary (17/112) for a chair coming back to a running hand: per value
  // nibble 1..15 the cards it has seen out of the others' hands — every card played so
  // far and the revealed bottom cards that neither were played nor are in its own hand
  // (its client takes its own hand off by itself).
  static CMD_S_CardRiver CardRiver(const HandState& state, uint16_t chair);
};
