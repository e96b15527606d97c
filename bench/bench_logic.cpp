// Card rules on fixed seeded corpora: the hint search per turn type, type recognition,
// comparison, and the enumeration of wildcard readings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// ---- Hint search, per turn type -------------------------------------------------------
//
// Each turn type is measured on its own, on 1,000 seeded random hands of 17 or 20 cards left
// in the order they were dealt (unsorted: the search sorts its own copy, and a sorted hand is
// the best case of that sort). Each hand meets a random turn of the type made from cards the
// hand does not hold, as a turn on the table is. The benchmark's time is one pass over the
// 1,000 hands, one call each. Counters:
//   mean_ns       the pass time divided by the hands: calls back to back, where the processor
//                 overlaps the end of one call with the start of the next;
//   median_ns     the median over the hands of the time of a lone call, as the table makes
//                 them (one after each play), each call timed on its own in 32 further passes
//                 (per hand the mean of its samples without the pre-empted ones, the cost of
//                 the timing taken off);
//   p90_ns        the 90th percentile of the same lone-call times;
//   lone_mean_ns  their mean, to set beside the median: a median far from this mean means a
//                 skewed or split distribution, one far from mean_ns means calls that gain
//                 much from overlapping (long chains of dependent stores and loads do).
// The clock moves in steps of about 10 ns on the machines we measure on, so a lone call reads
// as whole steps; averaging a hand's samples recovers the time in between.

struct HintCase {
  Cards hand;
  Cards turn;  // sorted, as the table keeps it; empty when leading
};

// Cards of the deck outside `hand`, by logic value (3..17).
struct Rest {
  std::vector<BYTE> byValue[18];
  explicit Rest(const Cards& hand) {
    for (BYTE c : Deck()) {
      if (std::find(hand.begin(), hand.end(), c) == hand.end()) {
        byValue[L().GetCardLogicValue(c)].push_back(c);
      }
    }
  }
  // Appends `n` cards of logic value v; false when fewer are left.
  bool Take(int v, size_t n, Cards& into) {
    if (v < 3 || v > 17 || byValue[v].size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
      into.push_back(byValue[v].back());
      byValue[v].pop_back();
    }
    return true;
  }
};

int Pick(std::mt19937& rng, int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); }

// One attempt at a random turn of `type` from the cards outside the hand.
bool TryTurn(std::mt19937& rng, BYTE type, const Cards& hand, Cards& turn) {
  Rest rest(hand);
  turn.clear();
  // `count` groups of `size` cards on consecutive values ending at `top`.
  auto run = [&](int top, int count, size_t size) {
    for (int v = top; v > top - count; --v) {
      if (!rest.Take(v, size, turn)) return false;
    }
    return true;
  };
  // `count` wing groups of `size` on distinct random values, none of them in `used`.
  auto wings = [&](int count, size_t size, int usedLow, int usedHigh) {
    std::vector<int> values;
    for (int v = 3; v <= (size == 1 ? 17 : 15); ++v) {
      if (v < usedLow || v > usedHigh) values.push_back(v);
    }
    std::shuffle(values.begin(), values.end(), rng);
    int got = 0;
    for (int v : values) {
      if (got == count) break;
      if (rest.Take(v, size, turn)) ++got;
    }
    return got == count;
  };
  bool ok = false;
  switch (type) {
    case CT_Single: ok = rest.Take(Pick(rng, 3, 17), 1, turn); break;
    case CT_Double: ok = rest.Take(Pick(rng, 3, 15), 2, turn); break;
    case CT_Three: ok = rest.Take(Pick(rng, 3, 15), 3, turn); break;
    case CT_Bomb: ok = rest.Take(Pick(rng, 3, 15), 4, turn); break;
    case CT_Missile: ok = rest.Take(16, 1, turn) && rest.Take(17, 1, turn); break;
    case CT_SingleLine: {
      const int n = Pick(rng, 5, 12);
      ok = run(Pick(rng, 2 + n, 14), n, 1);
      break;
    }
    case CT_DoubleLine: {
      const int n = Pick(rng, 3, 10);
      ok = run(Pick(rng, 2 + n, 14), n, 2);
      break;
    }
    case CT_ThreeLine: {
      const int m = Pick(rng, 2, 6);
      ok = run(Pick(rng, 2 + m, 14), m, 3);
      break;
    }
    case CT_ThreeWithOne:
    case CT_ThreeWithPair: {
      const int v = Pick(rng, 3, 15);
      ok = rest.Take(v, 3, turn) && wings(1, type == CT_ThreeWithOne ? 1 : 2, v, v);
      break;
    }
    case CT_ThreeLineWithSingles:
    case CT_ThreeLineWithPairs: {
      const bool singles = type == CT_ThreeLineWithSingles;
      const int m = Pick(rng, 2, singles ? 5 : 4);
      const int top = Pick(rng, 2 + m, 14);
      ok = run(top, m, 3) && wings(m, singles ? 1 : 2, top - m + 1, top);
      break;
    }
    case CT_FourWithSingles:
    case CT_FourWithPairs: {
      const int v = Pick(rng, 3, 15);
      ok = rest.Take(v, 4, turn) && wings(2, type == CT_FourWithSingles ? 1 : 2, v, v);
      break;
    }
    default: break;
  }
  if (!ok) return false;
  L().SortCardList(turn.data(), BYTE(turn.size()), 0);
  return L().GetCardType(turn.data(), BYTE(turn.size())) == type;
}

std::vector<HintCase> HintCases(BYTE type, int handSize) {
  std::mt19937 rng(1000u * type + unsigned(handSize));
  std::vector<HintCase> cases;
  while (cases.size() < 1000) {
    Cards deck = Deck();
    std::shuffle(deck.begin(), deck.end(), rng);
    HintCase c{Cards(deck.begin(), deck.begin() + handSize), {}};
    bool ok = type == CT_Invalid;
    for (int tries = 0; !ok && tries < 50; ++tries) ok = TryTurn(rng, type, c.hand, c.turn);
    if (ok) cases.push_back(std::move(c));  // else this hand cannot meet the type: deal again
  }
  return cases;
}

// The value below which the fraction q of the values lie.
double Quantile(std::vector<double> v, double q) {
  const size_t at = std::min(v.size() - 1, size_t(q * double(v.size())));
  std::nth_element(v.begin(), v.begin() + at, v.end());
  return v[at];
}

// The mean of a hand's samples, leaving out those more than two clock steps above their median
// (a call that was pre-empted or interrupted). A call of 47 ns reads as 40 or 50; only the
// mean of all such readings recovers the 47 (a trimmed mean would keep just the more frequent
// step and report 50).
double SteadyMean(std::vector<double> v) {
  const double limit = Quantile(v, 0.5) + 20.0;
  double sum = 0;
  int n = 0;
  for (double d : v) {
    if (d <= limit) {
      sum += d;
      ++n;
    }
  }
  return sum / n;
}

// The cost of two clock readings with nothing between them, which every sample includes.
double EmptySampleNs() {
  using Clock = std::chrono::steady_clock;
  std::vector<double> pairs(20001);
  for (double& d : pairs) {
    const auto a = Clock::now();
    d = std::chrono::duration<double, std::nano>(Clock::now() - a).count();
  }
  return SteadyMean(pairs);
}

void BM_HintSearch(benchmark::State& state, BYTE type) {
  using Clock = std::chrono::steady_clock;
  const std::vector<HintCase> cases = HintCases(type, int(state.range(0)));
  tagAllCanOutCard out;
  auto search = [&](const HintCase& c) {
    benchmark::DoNotOptimize(L().SearchAllOutCard(c.hand.data(), BYTE(c.hand.size()),
                                                  c.turn.data(), BYTE(c.turn.size()), out,
                                                  false));
    benchmark::ClobberMemory();
  };
  const auto start = Clock::now();
  for (auto _ : state) {
    for (const HintCase& c : cases) search(c);
  }
  const double passNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(cases.size()));
  state.counters["mean_ns"] = passNs / double(state.iterations()) / double(cases.size());

  constexpr int kPasses = 32;
  std::vector<std::vector<double>> samples(cases.size(), std::vector<double>(kPasses));
  for (int pass = 0; pass < kPasses; ++pass) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const auto a = Clock::now();
      search(cases[i]);
      samples[i][pass] = std::chrono::duration<double, std::nano>(Clock::now() - a).count();
    }
  }
  const double empty = EmptySampleNs();
  std::vector<double> perHand;
  double sum = 0;
  for (const auto& s : samples) {
    perHand.push_back(SteadyMean(s) - empty);
    sum += perHand.back();
  }
  state.counters["median_ns"] = Quantile(perHand, 0.5);
  state.counters["p90_ns"] = Quantile(perHand, 0.9);
  state.counters["lone_mean_ns"] = sum / double(perHand.size());
}

#define HINT_BENCH(name, type) \
  BENCHMARK_CAPTURE(BM_HintSearch, name, type)->ArgName("cards")->Arg(17)->Arg(20)
HINT_BENCH(lead, CT_Invalid);
HINT_BENCH(single, CT_Single);
HINT_BENCH(pair, CT_Double);
HINT_BENCH(three, CT_Three);
HINT_BENCH(single_line, CT_SingleLine);
HINT_BENCH(double_line, CT_DoubleLine);
HINT_BENCH(three_line, CT_ThreeLine);
HINT_BENCH(three_with_one, CT_ThreeWithOne);
HINT_BENCH(three_with_pair, CT_ThreeWithPair);
HINT_BENCH(three_line_with_singles, CT_ThreeLineWithSingles);
HINT_BENCH(three_line_with_pairs, CT_ThreeLineWithPairs);
HINT_BENCH(four_with_singles, CT_FourWithSingles);
HINT_BENCH(four_with_pairs, CT_FourWithPairs);
HINT_BENCH(bomb, CT_Bomb);
HINT_BENCH(missile, CT_Missile);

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
