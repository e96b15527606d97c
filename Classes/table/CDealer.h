// Shuffles and deals one deck from a seeded generator: 17 cards per chair, 3 bottom cards,
// the first chair to call and, for the wildcard game, the wildcard rank. The same seed gives
// the same sequence of deals on every platform (the shuffle and the reductions are our own,
// not the standard library's implementation-defined distributions). A deal can also be given
// whole (the test hook of ddz-server): FromCards checks it and sorts it the same way.
#pragma once

#include <cstdint>
#include <random>

struct DealtCards {
  uint8_t hands[3][17];  // each sorted highest first
  uint8_t bottom[3];
  uint16_t firstChair;
  uint8_t wildcardRank;  // 1 (A) .. 13 (K)
};

class CDealer {
 public:
  explicit CDealer(uint32_t seed) : rng_(seed) {}

  DealtCards Next();

  // A deal given card by card: 17 cards for each of chairs 0, 1, 2, then the 3 bottom cards.
  // They must be the 54 cards of the deck, each once; firstChair 0..2, wildcardRank 1..13.
  // Null when `out` is filled, otherwise why the deal is refused (and `out` is untouched).
  static const char* FromCards(const uint8_t cards[54], uint16_t firstChair, uint8_t wildcardRank,
                               DealtCards& out);

 private:
  uint32_t Below(uint32_t bound);  // uniform enough in 0 .. bound-1

  std::mt19937 rng_;
};
