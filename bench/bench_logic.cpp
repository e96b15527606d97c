// Card rules on a fixed seeded corpus: hint search, type recognition, comparison, and the
// enumeration of wildcard readings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "logic/CGameLogic.h"
#include "logic/CGameLogiclz.h"

namespace {

using Cards = std::vector<BYTE>;

const CGameLogic& L() { return *CGameLogic::Logic(); }

// A copy, so callers can shuffle it without disturbing the shared table.
Cards Deck() { return Cards(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54); }

// Takes the first count cards of a shuffled deck, so no card is drawn twice; count must not exceed
// 54. The hand is sorted before it is passed on, which gives the search the same card order each
// time.
Cards SortedHand(std::mt19937& rng, int count) {
  Cards deck = Deck();
  std::shuffle(deck.begin(), deck.end(), rng);
  Cards hand(deck.begin(), deck.begin() + count);
  L().SortCardList(hand.data(), BYTE(count), 0);
  return hand;
}

// Every candidate the hint search finds for a hand, as separate plays.
std::vector<Cards> Candidates(const Cards& hand, const Cards& turn) {
  tagAllCanOutCard out;
  L().SearchAllOutCard(hand.data(), BYTE(hand.size()), turn.data(), BYTE(turn.size()), out, false);
  std::vector<Cards> plays;
  // The plays lie end to end in cbCardData and only their lengths are stored, so at is the running
  // sum: lengths 1, 2 and 3 give the offsets 0, 1 and 3.
  int at = 0;
  for (int i = 0; i < out.cbCardTypeCount; ++i) {
    plays.emplace_back(out.cbCardData + at, out.cbCardData + at + out.cbEachHandCardCount[i]);
    at += out.cbEachHandCardCount[i];
  }
  return plays;
}

// Turns of every type, found in random hands by answering the lowest turn of each type.
std::vector<Cards> TurnsOfEveryType(std::mt19937& rng) {
  std::vector<Cards> lowest;
  auto make = [](std::initializer_list<int> values) {
    Cards c;
    int seen[16] = {};
    // The low four bits hold the value and the high bits count its earlier uses, so repeated
    // values become different cards: {3, 3, 4} gives 0x03, 0x13, 0x04. Values must stay below 16,
    // the size of seen.
    for (int v : values) c.push_back(BYTE((seen[v]++ << 4) | v));
    L().SortCardList(c.data(), BYTE(c.size()), 0);
    return c;
  };
  lowest.push_back(make({3}));
  lowest.push_back(make({3, 3}));
  lowest.push_back(make({3, 3, 3}));
  lowest.push_back(make({3, 4, 5, 6, 7}));
  lowest.push_back(make({3, 4, 5, 6, 7, 8, 9, 10}));
  lowest.push_back(make({3, 3, 4, 4, 5, 5}));
  lowest.push_back(make({3, 3, 4, 4, 5, 5, 6, 6}));
  lowest.push_back(make({3, 3, 3, 4, 4, 4}));
  lowest.push_back(make({3, 3, 3, 4}));
  lowest.push_back(make({3, 3, 3, 4, 4}));
  lowest.push_back(make({3, 3, 3, 4, 4, 4, 5, 6}));
  lowest.push_back(make({3, 3, 3, 4, 4, 4, 5, 5, 6, 6}));
  lowest.push_back(make({3, 3, 3, 3}));
  std::vector<Cards> turns;
  for (const Cards& low : lowest) {
    // A random answer to the lowest turn of the type is a random turn of that type.
    for (int tries = 0; tries < 2000; ++tries) {
      const std::vector<Cards> answers = Candidates(SortedHand(rng, 17), low);
      std::vector<Cards> same;
      const BYTE type = L().GetCardType(low.data(), BYTE(low.size()));
      for (const Cards& a : answers) {
        // An answer can also be a bomb of another type or length, so only plays that match the
        // lowest turn in both are kept.
        if (a.size() == low.size() && L().GetCardType(a.data(), BYTE(a.size())) == type) {
          same.push_back(a);
        }
      }
      if (!same.empty()) {
        // The first hand with a matching answer ends the search for this type. If 2000 hands give
        // none, the type is left out, so the result holds at most 16 turns: 13 searched and 3
        // added below.
        turns.push_back(same[rng() % same.size()]);
        break;
      }
    }
  }
  // The search answers four with wings by bombs only, so those turns are drawn directly.
  std::vector<int> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  std::shuffle(values.begin(), values.end(), rng);
  // Three entries of a shuffled list without repeats, so the four cards and the two wings never
  // share a value.
  const int v0 = values[0], v1 = values[1], v2 = values[2];
  turns.push_back(make({v0, v0, v0, v0, v1, v2}));
  turns.push_back(make({v0, v0, v0, v0, v1, v1, v2, v2}));
  turns.push_back({CARD_KING_BIG, CARD_KING_SMALL});
  return turns;
}

void BM_SearchAllOutCard_Lead(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<Cards> hands;
  // The hands are built before the timed loop, and the fixed seed gives the same ones on each run.
  for (int i = 0; i < 512; ++i) hands.push_back(SortedHand(rng, int(state.range(0))));
  tagAllCanOutCard out;
  size_t i = 0;
  for (auto _ : state) {
    const Cards& h = hands[i++ % hands.size()];
    // A null turn of length 0 asks for a lead instead of an answer.
    benchmark::DoNotOptimize(L().SearchAllOutCard(h.data(), BYTE(h.size()), nullptr, 0, out, false));
    // Makes the compiler treat the writes to out as observed, so the search's stores cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SearchAllOutCard_Lead)->Arg(20)->Arg(17);

void BM_SearchAllOutCard_Turn(benchmark::State& state) {
  std::mt19937 rng(2);
  const std::vector<Cards> turns = TurnsOfEveryType(rng);
  std::vector<std::pair<Cards, Cards>> cases;
  for (int i = 0; i < 64; ++i) {
    const Cards hand = SortedHand(rng, int(state.range(0)));
    // Each hand meets each turn: with all 16 turns found, 64 hands make 1024 cases.
    for (const Cards& t : turns) cases.emplace_back(hand, t);
  }
  // Mixes the hands and turn types, so the loop does not run through the turns in a repeating
  // order.
  std::shuffle(cases.begin(), cases.end(), rng);
  tagAllCanOutCard out;
  size_t i = 0;
  for (auto _ : state) {
    const auto& c = cases[i++ % cases.size()];
    benchmark::DoNotOptimize(L().SearchAllOutCard(c.first.data(), BYTE(c.first.size()),
                                                  c.second.data(), BYTE(c.second.size()), out,
                                                  false));
    benchmark::ClobberMemory();
  }
  // Shows how many turns were really found; a lower number means the timings cover fewer types.
  state.counters["turn_types"] = double(turns.size());
}
BENCHMARK(BM_SearchAllOutCard_Turn)->Arg(20)->Arg(17);

// Random plays: candidates of random hands against random turns, plus random picks.
std::vector<Cards> RandomPlays() {
  std::mt19937 rng(3);
  const std::vector<Cards> turns = TurnsOfEveryType(rng);
  std::vector<Cards> plays;
  for (int i = 0; i < 64; ++i) {
    const Cards hand = SortedHand(rng, 20);
    for (const Cards& t : turns) {
      for (const Cards& p : Candidates(hand, t)) plays.push_back(p);
    }
    // One to eight random cards that need not form a valid play, so the type check also meets
    // input it has to reject.
    plays.push_back(SortedHand(rng, 1 + int(rng() % 8)));
  }
  std::shuffle(plays.begin(), plays.end(), rng);
  return plays;
}

void BM_GetCardType(benchmark::State& state) {
  const std::vector<Cards> plays = RandomPlays();
  size_t i = 0;
  for (auto _ : state) {
    const Cards& p = plays[i++ % plays.size()];
    benchmark::DoNotOptimize(L().GetCardType(p.data(), BYTE(p.size())));
  }
}
BENCHMARK(BM_GetCardType);

void BM_CompareCard(benchmark::State& state) {
  const std::vector<Cards> plays = RandomPlays();
  size_t i = 0;
  for (auto _ : state) {
    const Cards& a = plays[i % plays.size()];
    // The second index moves in steps of 7 from 3, so the pairs vary as i grows: in a list longer
    // than 10, i = 0 compares plays 0 and 3, and i = 1 compares 1 and 10.
    const Cards& b = plays[(i * 7 + 3) % plays.size()];
    ++i;
    benchmark::DoNotOptimize(L().CompareCard(a.data(), b.data(), BYTE(a.size()), BYTE(b.size())));
  }
}
BENCHMARK(BM_CompareCard);

// Selections with `wildcards` cards of the wildcard rank among `size` cards, in the order a
// hand keeps them on the wildcard table (wildcards first). Size 0 means random 2..20.
void BM_LzGetCardType(benchmark::State& state) {
  const int wildcards = int(state.range(0));
  const int fixedSize = int(state.range(1));
  std::mt19937 rng(4);
  CGameLogiclz lz;
  lz.SetLaiZiCard(0x07);
  Cards wild, other;
  // Splits the deck by rank 7, the low four bits of 0x07 set above; codes from 0x40 up go to the
  // other pile whatever their low bits. No wildcard can then slip in among the other cards and
  // change the count under test.
  for (BYTE c : Deck()) ((c & 0x0F) == 7 && c < 0x40 ? wild : other).push_back(c);
  std::vector<Cards> selections;
  for (int i = 0; i < 64; ++i) {
    // With one wildcard the size runs from 2 to 17, with four from 5 to 20. The lower bound is
    // above the wildcard count, so a random selection has at least one ordinary card.
    const int size = fixedSize ? fixedSize : std::max(2, wildcards + 1) + int(rng() % 16);
    std::shuffle(other.begin(), other.end(), rng);
    Cards sel(wild.begin(), wild.begin() + wildcards);
    // Fills up to size with ordinary cards: the case {4, 20} takes 16 of them.
    sel.insert(sel.end(), other.begin(), other.begin() + (std::min(size, 20) - wildcards));
    lz.SortCardList(sel.data(), BYTE(sel.size()), 0, 0x07);
    selections.push_back(sel);
  }
  // One buffer serves all iterations, so its setup is not timed.
  BYTE rows[LZ_MAX_ROWS][MAX_COUNT];
  size_t i = 0;
  for (auto _ : state) {
    const Cards& s = selections[i++ % selections.size()];
    BYTE n = 0;
    benchmark::DoNotOptimize(lz.GetCardType(s.data(), BYTE(s.size()), rows, n));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LzGetCardType)
    ->ArgNames({"wildcards", "size"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({4, 8})
    ->Args({4, 20})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
