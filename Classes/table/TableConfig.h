// Settings of one table of a room: which game it runs, the stake, the delays of robots and
// trustee play, the turn time-outs and the seed that makes its deals reproducible.
// Times are milliseconds on the caller's clock; the table never reads a clock itself.
#pragma once

#include <cstdint>

struct TableConfig {
  bool wildcard = false;  // false: the classic game (room kind 203); true: wildcard (2001)
  int32_t baseScore = 1;  // the room's cell score: one multiple is worth this much
  uint32_t seed = 1;      // the same seed and the same answers give the same deals

  int64_t robotDelayMs = 1000;    // a robot's thinking time before it answers
  int64_t trusteeDelayMs = 1000;  // the server's answer for a player in trustee
  // Time-outs of a person's turn. They run a little longer than the countdowns the client
  // shows, so that an answer sent at the last second still arrives in time.
  int64_t callTimeoutMs = 17000;       // calling and grabbing
  int64_t brightTimeoutMs = 12000;     // the landlord's show-cards choice
  int64_t firstPlayTimeoutMs = 27000;  // the landlord's first lead
  int64_t playTimeoutMs = 17000;       // every later turn
  int64_t unbeatableTimeoutMs = 3000;  // a turn after the two jokers: only a pass is left
};
