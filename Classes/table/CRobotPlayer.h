// The strategy of a robot, also used to play for a person in trustee or after a time-out.
// It is not strong, but it is steady: it calls with a strong hand, sheds its cards in as few
// plays as it can, keeps its bombs for when they matter, follows its partner sparingly, and
// never stalls (a leader always has a play; a follower may always pass). Every play it
// proposes is still checked by the table against the card rules.
//
// Threads: stateless apart from its inputs; any thread.
#pragma once

#include <cstdint>
#include <functional>

struct RobotView {
  const uint8_t* hand = nullptr;  // sorted highest first
  uint8_t count = 0;
  const uint8_t* turn = nullptr;  // the cards to beat as read, sorted highest first
  uint8_t turnCount = 0;          // 0: the robot leads
  bool turnByPartner = false;     // the cards to beat are the other farmer's
  uint8_t opponentMin = 20;       // fewest cards an opponent holds
  uint8_t partnerCount = 20;      // the other farmer's cards (20 for the landlord)
};

// How the robots of a table play a hand. BombsOnly is for tests that need predictable robots:
// they never call nor grab, and when following they play only a bomb (the lowest that beats
// the table, never over their partner), otherwise they pass; they lead as usual.
enum class RobotStyle : uint8_t { Normal, BombsOnly };

struct RobotMove {
  uint8_t count = 0;  // 0: pass
  uint8_t cards[20] = {};
};

class CRobotPlayer {
 public:
  // Rough strength of a hand: jokers, twos, aces and bombs.
  static int Strength(const uint8_t hand[], uint8_t count);
  static bool WantsToCall(const uint8_t hand[], uint8_t count);
  static bool WantsToGrab(const uint8_t hand[], uint8_t count);
  static bool WantsToShow(const uint8_t hand[], uint8_t count);

  // Chooses a play among those `allowed` accepts (the table's rule check). Leading, it
  // returns a play whenever the hand is not empty.
  static RobotMove ChoosePlay(const RobotView& view,
                              const std::function<bool(const uint8_t*, uint8_t)>& allowed);

  // The lowest bomb or missile of the hand that `allowed` accepts against the turn; a pass
  // (count 0) when there is none, when leading, or when the turn is the partner's.
  static RobotMove ChooseBomb(const RobotView& view,
                              const std::function<bool(const uint8_t*, uint8_t)>& allowed);

  // Plays needed to shed a hand, estimated from its groups (lower is better).
  static int PlaysNeeded(const uint8_t hand[], uint8_t count);
};
