// MatchRoomView: how a match room's table differs from an ordinary one, as far as it
// needs no match service: the match background, the match tool bar with the room's base
// score, each seat's match score (its absolute value, with the minus sign left of it when negative)
// and the pea marks of the two other seats. Ready is automatic there (the scene's part).
//
// Threads: main thread only.
#pragma once

#include <cstdint>

struct tagGameServer;
class TableStage;

class MatchRoomView {
 public:
  explicit MatchRoomView(TableStage& stage) : stage_(stage) {}

  // Dresses the table for the match room; every seat's score starts at 0.
  void apply(const tagGameServer& room);
  // The score of a view seat (0 own, 1 right, 2 left).
  void drawSeatScore(int seat, long long score);
  // A match starts again at this table: no entering hint, every score 0, no head opens
  // the player details, and no cards are left on the table (the hand, the bottom cards,
  // the played cards, the card-back stacks and the open hands).
  void restart();
 private:
  TableStage& stage_;
};
