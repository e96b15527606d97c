// The random tasks a table deals with each hand, and how the server judges one from the
// plays it has seen. A task is shown to the players in the deal's announcement (17/110):
//
//   kind 1  play the card type `cardType` with the card value `keyCard` as its main rank
//           (cardType 1: a single of that value)
//   kind 2  play the card type `cardType` (any ranks)
//   kind 3  win the hand
//
// Card types and values use the task numbering the client words: type 1 single, 2 pair,
// 4 single line, 5 pair line, 7 triple with one or two cards, 11 bomb, 12 the two jokers;
// value 1 A, 2..10, 11 J, 12 Q, 13 K, 14 small joker, 15 big joker (the card byte's value
// nibble). Pure functions: no state, no allocation beyond the caller's vector.
#pragma once

#include <cstdint>
#include <vector>

namespace ddzserver {

struct RandomTask {
  uint8_t kind = 0;  // 0: no task this hand
  uint8_t cardType = 0;
  uint8_t keyCard = 0;
  int32_t credit = 0;  // the reward, paid in credit
};

// One play of a hand, in task numbering.
struct TaskPlay {
  uint8_t type = 0;      // 0: a play no task names (a bare triple, a plane, four with two)
  uint8_t keyValue = 0;  // the value nibble of the play's main rank
};

namespace random_task {

constexpr uint8_t kKindCardValue = 1;
constexpr uint8_t kKindCardType = 2;
constexpr uint8_t kKindWin = 3;

constexpr uint8_t kTypeSingle = 1;
constexpr uint8_t kTypePair = 2;
constexpr uint8_t kTypeSingleLine = 4;
constexpr uint8_t kTypePairLine = 5;
constexpr uint8_t kTypeThreeTake = 7;
constexpr uint8_t kTypeBomb = 11;
constexpr uint8_t kTypeMissile = 12;

// The task numbering of a play's type (CardType, or LzCardType in the wildcard game).
uint8_t TaskTypeOf(uint8_t playType, bool wildcard);
// The main rank of a play: the value nibble most cards share (the first such in the given
// order), e.g. the triple of a triple with one. `cards` are the cards as read.
uint8_t KeyValueOf(const uint8_t* cards, uint8_t count);
TaskPlay PlayOf(uint8_t playType, bool wildcard, const uint8_t* cards, uint8_t count);

// Whether a player who made `plays` (and won or lost the hand) met `task`.
bool Met(const RandomTask& task, const std::vector<TaskPlay>& plays, bool won);

// Number of tasks in the defined set, and the task number `index` of it (0 .. Count()-1).
int Count();
RandomTask Pick(int index);

}  // namespace random_task
}  // namespace ddzserver
