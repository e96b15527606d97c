/*
 * Next builds a random deal and FromCards builds one from a given card order. Both cut the 54
 * cards the same way: chairs 0 to 2 take 17 each and the last 3 become the bottom. Only Next draws
 * on the seeded generator, so the number and order of its draws must stay fixed for a seed to
 * repeat its deals.
 */
#include "table/CDealer.h"

#include <cstring>

#include "logic/CGameLogic.h"

namespace {
const CGameLogic kClassic;  // stateless: each file of the table keeps its own
}  // namespace

// The bound must not be 0. For bound 54 the limit is 4294967274, a multiple of 54, so the top 22
// values are drawn again.
uint32_t CDealer::Below(uint32_t bound) {
  // Rejection sampling keeps every value equally likely and the sequence fixed by the seed.
  const uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % bound);
  uint32_t x;
  do {
    x = static_cast<uint32_t>(rng_());
  } while (x >= limit);
  return x % bound;
}

DealtCards CDealer::Next() {
  uint8_t deck[54];
  std::memcpy(deck, CGameLogic::m_cbCardData, sizeof(deck));
  // Fisher-Yates from the top: a card may swap with itself, hence i + 1.
  for (uint32_t i = 53; i > 0; --i) {
    const uint32_t j = Below(i + 1);
    const uint8_t t = deck[i];
    deck[i] = deck[j];
    deck[j] = t;
  }
  DealtCards deal{};
  for (int chair = 0; chair < 3; ++chair) {
    std::memcpy(deal.hands[chair], deck + chair * 17, 17);
    kClassic.SortCardList(deal.hands[chair], 17, 0);
  }
  std::memcpy(deal.bottom, deck + 51, 3);
  kClassic.SortCardList(deal.bottom, 3, 0);
  deal.firstChair = static_cast<uint16_t>(Below(3));
  deal.wildcardRank = static_cast<uint8_t>(Below(13) + 1);
  return deal;
}

const char* CDealer::FromCards(const uint8_t cards[54], uint16_t firstChair, uint8_t wildcardRank,
                               DealtCards& out) {
  if (cards == nullptr) return "no cards";
  if (firstChair > 2) return "the first chair is not 0, 1 or 2";
  if (wildcardRank < 1 || wildcardRank > 13) return "the wildcard rank is not 1..13";
  bool seen[256] = {};
  for (int i = 0; i < 54; ++i) {
    if (!kClassic.IsValidCard(cards[i])) return "a byte that is no card";
    if (seen[cards[i]]) return "a card given twice";
    seen[cards[i]] = true;
  }
  DealtCards deal{};
  for (int chair = 0; chair < 3; ++chair) {
    std::memcpy(deal.hands[chair], cards + chair * 17, 17);
    kClassic.SortCardList(deal.hands[chair], 17, 0);
  }
  std::memcpy(deal.bottom, cards + 51, 3);
  kClassic.SortCardList(deal.bottom, 3, 0);
  deal.firstChair = firstChair;
  deal.wildcardRank = wildcardRank;
  out = deal;
  return nullptr;
}
