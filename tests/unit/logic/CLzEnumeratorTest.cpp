// The fast enumeration of wildcard readings against a plain, line-by-line rendering of the
// rule: every reading is sorted, grouped and typed from scratch, and kept rows are compared
// with the classic comparison. Same mask, same rows, same order, on a large seeded set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "CardNotation.h"
#include "logic/CGameLogiclz.h"

namespace {

int PlainGetCardType(const CGameLogiclz& lz, const BYTE held[], BYTE count,
                     BYTE rows[][MAX_COUNT], BYTE& n) {
  const CGameLogic& classic = *CGameLogic::Logic();
  auto append = [&](const BYTE* cards, int len) {
    std::memset(rows[n], 0, MAX_COUNT);
    std::memcpy(rows[n], cards, len);
    ++n;
  };
  if (count == 1) {
    append(held, 1);
    return 1 << LCT_Single;
  }
  if (count == 2) {
    if (held[0] == 0x4F && held[1] == 0x4E) {
      append(held, 2);
      return 1 << LCT_Missile;
    }
    if (lz.GetCardLogicValue(held[0]) == lz.GetCardLogicValue(held[1])) {
      append(held, 2);
      return 1 << LCT_Double;
    }
    if (!lz.IsLaiZi(held[0]) && !lz.IsLaiZi(held[1])) return 0;
    if (held[0] >= 0x4E || held[1] >= 0x4E) return 0;
    const BYTE plain = lz.IsLaiZi(held[0]) ? held[1] : held[0];
    const BYTE pair[2] = {plain, plain};
    append(pair, 2);
    return 1 << LCT_Double;
  }
  const int c = lz.GetLaiZiCount(held, count);
  auto typeOf = [&](const BYTE* cards) {
    tagAnalyseResultlz g;
    std::memset(&g, 0, sizeof(g));
    lz.AnalysebCardData(cards, count, g);
    return lz.GetType(g, cards, count, held);
  };
  if (c == 0 || c == count) {
    append(held, count);
    const BYTE type = typeOf(held);
    return type ? 1 << type : 0;
  }

  BYTE work[MAX_COUNT] = {};
  std::memcpy(work, held, count);
  int rowOfType[16];
  std::fill(rowOfType, rowOfType + 16, -1);
  int mask = 0;
  const BYTE wildValue = lz.GetCardLogicValue(lz.GetLaiZiCard());
  auto evaluate = [&] {
    const BYTE type = typeOf(work);
    if (type == 0) return;
    const int r = rowOfType[type];
    if (r >= 0) {
      if (classic.CompareCard(rows[r], work, count, count)) std::memcpy(rows[r], work, MAX_COUNT);
      for (int i = 0; i < count; ++i) {
        if (lz.GetCardLogicValue(work[i]) == wildValue) {
          std::memcpy(rows[r], work, MAX_COUNT);
          break;
        }
      }
    } else {
      rowOfType[type] = n;
      std::memcpy(rows[n], work, MAX_COUNT);
      ++n;
      mask |= 1 << type;
    }
  };
  std::function<void(int, int)> scan = [&](int level, int start) {
    for (int p = start; p < count; ++p) {
      if (lz.IsLaiZi(held[p])) {
        for (int k = 0; k < 13; ++k) {
          if (level == 4 && k == 1) continue;
          work[p] = CGameLogic::m_cbCardData[k];
          if (level < c) scan(level + 1, p + 1);
          evaluate();
        }
      } else {
        evaluate();
      }
    }
  };
  scan(1, 0);
  return mask;
}

// Cards of a random play shape (line, pair line, triples with or without wings, four with
// wings, bomb) with `wildcards` of its cards turned into wildcards: readings of such
// selections compete for the kept rows far more often than readings of random picks.
std::vector<BYTE> ShapedSelection(std::mt19937& rng, BYTE wildRank, int wildcards) {
  std::vector<int> counts(16, 0);  // cards per logic value 3..15
  const int shape = int(rng() % 5);
  const int top = 7 + int(rng() % 9);  // highest value of the shape, 7..15
  auto run = [&](int length, int per) {
    for (int i = 0; i < length && top - i >= 3; ++i) counts[top - i] += per;
  };
  switch (shape) {
    case 0: run(5 + int(rng() % 8), 1); break;
    case 1: run(3 + int(rng() % 5), 2); break;
    case 2: {
      const int m = 1 + int(rng() % 4);
      run(m, 3);
      const int wing = int(rng() % 3);  // none, singles, pairs
      for (int i = 0; i < m && wing; ++i) counts[3 + int(rng() % 13)] += wing;
      break;
    }
    case 3: {
      counts[top] = 4;
      const int wing = 1 + int(rng() % 2);
      for (int i = 0; i < 2; ++i) counts[3 + int(rng() % 13)] += wing;
      break;
    }
    default: counts[top] = 4; break;
  }
  std::vector<BYTE> sel;
  const int wildValue = CGameLogic::Logic()->GetCardLogicValue(wildRank);
  for (int v = 3; v <= 15; ++v) {
    if (v == wildValue) continue;  // the rank of the wildcards only appears as wildcards
    const int value = v == 14 ? 1 : v == 15 ? 2 : v;
    for (int k = 0; k < std::min(counts[v], 4); ++k) sel.push_back(BYTE((k << 4) | value));
  }
  if (int(sel.size()) <= wildcards || sel.size() + wildcards > 20) return {};
  std::shuffle(sel.begin(), sel.end(), rng);
  for (int i = 0; i < wildcards; ++i) sel[i] = BYTE((i << 4) | wildRank);  // stand-ins
  return sel;
}

// A selection of `size` cards, `wildcards` of them of the wildcard rank, the others random.
std::vector<BYTE> RandomSelection(std::mt19937& rng, BYTE wildRank, int wildcards, int size) {
  std::vector<BYTE> wild, other;
  for (BYTE card : CGameLogic::m_cbCardData) {
    ((card & 0x0F) == wildRank && card < 0x40 ? wild : other).push_back(card);
  }
  std::shuffle(wild.begin(), wild.end(), rng);
  std::shuffle(other.begin(), other.end(), rng);
  std::vector<BYTE> sel(wild.begin(), wild.begin() + wildcards);
  sel.insert(sel.end(), other.begin(), other.begin() + (size - wildcards));
  return sel;
}

std::vector<BYTE> Selection(std::mt19937& rng, BYTE wildRank, int wildcards, int size) {
  std::vector<BYTE> sel = rng() % 2 ? ShapedSelection(rng, wildRank, wildcards)
                                    : RandomSelection(rng, wildRank, wildcards, size);
  if (rng() % 2) {
    std::shuffle(sel.begin(), sel.end(), rng);  // any held order
  } else {
    // The order of a hand on the wildcard table: wildcards first, the rest sorted.
    CGameLogiclz sorter;
    sorter.SortCardList(sel.data(), BYTE(sel.size()), 0, wildRank);
  }
  return sel;
}

void ExpectSame(CGameLogiclz& lz, const std::vector<BYTE>& sel, BYTE firstRow) {
  BYTE fast[LZ_MAX_ROWS][MAX_COUNT], plain[LZ_MAX_ROWS][MAX_COUNT];
  std::memset(fast, 0, sizeof(fast));
  std::memset(plain, 0, sizeof(plain));
  BYTE nFast = firstRow, nPlain = firstRow;
  const int maskFast = lz.GetCardType(sel.data(), BYTE(sel.size()), fast, nFast);
  const int maskPlain = PlainGetCardType(lz, sel.data(), BYTE(sel.size()), plain, nPlain);
  ASSERT_EQ(maskFast, maskPlain) << cards::Show(sel) << " wild " << int(lz.GetLaiZiCard());
  ASSERT_EQ(nFast, nPlain) << cards::Show(sel);
  for (int r = 0; r < nPlain; ++r) {
    ASSERT_EQ(0, std::memcmp(fast[r], plain[r], MAX_COUNT))
        << cards::Show(sel) << " row " << r << ": " << cards::Show(fast[r], int(sel.size()))
        << " != " << cards::Show(plain[r], int(sel.size()));
  }
}

TEST(CLzEnumerator, MatchesThePlainEnumeration) {
  std::mt19937 rng(77031);
  CGameLogiclz lz;
  // Per wildcard count: how many selections (the plain version of four wildcards costs
  // about 36,000 full evaluations each and more for long selections).
  const int perCount[5] = {0, 3000, 1500, 120, 14};
  int interesting = 0;
  for (int wildcards = 1; wildcards <= 4; ++wildcards) {
    for (int i = 0; i < perCount[wildcards]; ++i) {
      const BYTE wildRank = BYTE(1 + rng() % 13);
      lz.SetLaiZiCard(wildRank);
      const int size = std::max(2, wildcards) + int(rng() % (21 - std::max(2, wildcards)));
      const std::vector<BYTE> sel = Selection(rng, wildRank, wildcards, size);
      if (sel.empty()) continue;
      ExpectSame(lz, sel, BYTE(i % 7 == 0 ? 2 : 0));
      if (HasFatalFailure()) return;
      BYTE rows[LZ_MAX_ROWS][MAX_COUNT];
      BYTE n = 0;
      interesting += __builtin_popcount(lz.GetCardType(sel.data(), BYTE(sel.size()), rows, n)) > 1;
    }
  }
  // The set must exercise kept-row replacement, i.e. selections with several readings.
  EXPECT_GT(interesting, 300) << interesting;
}

// Hand-picked selections where several readings of one type compete for the kept row.
TEST(CLzEnumerator, MatchesThePlainEnumerationOnCompetingReadings) {
  CGameLogiclz lz;
  lz.SetLaiZiCard(0x05);
  const char* selections[] = {
      "5 8 8 8",  "5 5 8 8",     "5 5 5 8",      "5 3 4 6 7",   "5 5 3 4 6 7 9",
      "5 5 5 5 9 K", "5 5 5 5 3 4 6 7", "5 5 9 9 T T", "5 5 5 Q Q K K A", "5 A K Q J",
      "5 5 3 3 3 4 4", "5 5 5 5 6 6 6 7 7 7 8 8 8 9", "5 X x", "5 5 2 2",
      "5 5 5 5 3 3 4 4 6 6 7 7 8 8 9 9 T T J J",
  };
  for (const char* text : selections) {
    std::vector<BYTE> sel = cards::Parse(text);
    ExpectSame(lz, sel, 0);
    std::reverse(sel.begin(), sel.end());
    ExpectSame(lz, sel, 0);
  }
}

}  // namespace
