#include "logic/CLzEnumerator.h"

#include <cstring>

namespace {

// Classic logic value of any byte.
inline int ClassicValue(BYTE card) {
  const int colour = card >> 4;
  const int value = card & MASK_VALUE;
  if (colour == 4) return value + 2;
  return (value == 1 || value == 2) ? value + 13 : value;
}

// Wildcard-rules logic value: as the classic one, but 0 for a zero value nibble.
inline int LzValue(BYTE card) { return (card & MASK_VALUE) == 0 ? 0 : ClassicValue(card); }

inline int Highest(std::uint32_t set) { return set ? 31 - __builtin_clz(set) : 0; }

// The `size` values of `set` form one run of consecutive values whose top is at most an A.
inline bool IsChain(std::uint32_t set, int size) {
  const int high = Highest(set);
  const int low = __builtin_ctz(set);
  return high <= 14 && high - low + 1 == size;
}

// Class of a rank held c times: 1..4, 5 for more; 0 (a sink never read) for none.
constexpr BYTE kClass[MAX_COUNT + 2] = {0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5,
                                        5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

}  // namespace

int CLzEnumerator::Run(const BYTE held[], BYTE count, BYTE rows[][MAX_COUNT], BYTE& rowCount) {
  count_ = count;
  rows_ = rows;
  row_count_ = &rowCount;
  std::memset(row_of_type_, -1, sizeof(row_of_type_));
  for (int p = 0; p < count_; ++p) {
    work_[p] = held[p];
    value_[p] = BYTE(ClassicValue(held[p]));
    wild_[p] = LzValue(held[p]) == wild_value_;
    wild_count_ += wild_[p];
    wild_rank_cards_ += wild_[p];
    AddValue(value_[p]);
  }
  next_wild_[count_] = BYTE(count_);
  for (int p = count_ - 1; p >= 0; --p) next_wild_[p] = wild_[p] ? BYTE(p) : next_wild_[p + 1];
  dirty_ = true;
  Scan(1, 0);
  return mask_;
}

void CLzEnumerator::Scan(int level, int start) {
  // Substitution deck: 0x01 (A), 0x02, 0x03 .. 0x0D (K); the fourth level skips the 2.
  for (int p = start; p < count_;) {
    if (!wild_[p]) {
      // A run of plain positions evaluates the same row again and again: once is enough.
      Evaluate();
      p = next_wild_[p];
      continue;
    }
    if (level < wild_count_) {
      for (int k = 0; k < 13; ++k) {
        Set(p, BYTE(k + 1));
        Scan(level + 1, p + 1);
        Evaluate();
      }
    } else {
      ScanDeepest(level, p);
    }
    ++p;
  }
}

inline void CLzEnumerator::Counts::Move(int from, int to, int value) {
  const std::uint32_t bit = 1u << value;
  byCount[kClass[from]] &= ~bit;
  byCount[kClass[to]] |= bit;
  --size[kClass[from]];
  ++size[kClass[to]];
}

inline void CLzEnumerator::AddValue(int value) {
  const int c = rank_count_[value]++;
  counts_.Move(c, c + 1, value);
}

inline void CLzEnumerator::RemoveValue(int value) {
  const int c = rank_count_[value]--;
  counts_.Move(c, c - 1, value);
}

void CLzEnumerator::ScanDeepest(int level, int p) {
  // The last wildcard runs through the deck with nothing nested below it: take its card out
  // of the counts once, and read each substitution from a copy of the counts with the one
  // card added. Each of these readings is evaluated, exactly as Set + Evaluate would.
  RemoveValue(value_[p]);
  const int otherWildRank = wild_rank_cards_ - (LzValue(work_[p]) == wild_value_);
  for (int k = 0; k < 13; ++k) {
    if (level == 4 && k == 1) continue;
    const BYTE card = BYTE(k + 1);
    const int value = ClassicValue(card);
    work_[p] = card;
    Counts with = counts_;
    with.Move(rank_count_[value], rank_count_[value] + 1, value);
    EvaluateReading(with, otherWildRank + (value == wild_value_));
  }
  value_[p] = BYTE(ClassicValue(work_[p]));
  AddValue(value_[p]);
  wild_rank_cards_ = otherWildRank + (value_[p] == wild_value_);
  dirty_ = false;  // the row as it stands now was the last one evaluated
}

inline void CLzEnumerator::Set(int pos, BYTE card) {
  const BYTE old = work_[pos];
  if (old == card) return;
  const int value = ClassicValue(card);
  wild_rank_cards_ += (LzValue(card) == wild_value_) - (LzValue(old) == wild_value_);
  if (value != value_[pos]) {
    RemoveValue(value_[pos]);
    AddValue(value);
    value_[pos] = BYTE(value);
  }
  work_[pos] = card;
  dirty_ = true;
}

BYTE CLzEnumerator::WildcardType(const Counts& k) const {
  const int n = count_;
  const int z = wild_count_;
  const int fours = k.size[4];
  const int threes = k.size[3];
  const int pairs = k.size[2];
  const int singles = k.size[1];
  if (fours != 0) {
    if (fours == 1 && n == 4 && z == 0) return LCT_HardBomb;
    if (z == 4 && fours == 1) return LCT_LaiZiBomb;
    if (fours == 1 && n == 4) return LCT_SoftBomb;
    if (fours != 1) return LCT_Invalid;
    if (n == 6 && singles == 2) return LCT_FourWithSingles;
    if (n == 8 && pairs == 2) return LCT_FourWithPairs;
    return LCT_Invalid;
  }
  if (threes != 0) {
    if (n == 3 && threes == 1) return LCT_Three;
    if (threes >= 2 && !IsChain(k.byCount[3], threes)) return LCT_Invalid;
    if (n == 3 * threes) return LCT_ThreeLine;
    if (n == 4 * threes && singles == threes) return LCT_ThreeWithSingles;
    if (n == 5 * threes && pairs == threes) return LCT_ThreeWithPairs;
    return LCT_Invalid;
  }
  if (pairs >= 3) return IsChain(k.byCount[2], pairs) && n == 2 * pairs ? LCT_DoubleLine : LCT_Invalid;
  if (singles >= 5 && singles == n && IsChain(k.byCount[1], singles)) return LCT_SingleLine;
  return LCT_Invalid;
}

CLzEnumerator::Reading CLzEnumerator::ClassicReading(const Counts& k) const {
  // The classic type of the sorted row, read from the counts (three or more cards).
  const int n = count_;
  const int fours = k.size[4];
  const int threes = k.size[3];
  const int pairs = k.size[2];
  const int singles = k.size[1];
  const std::uint32_t present =
      k.byCount[1] | k.byCount[2] | k.byCount[3] | k.byCount[4] | k.byCount[5];
  const BYTE top = BYTE(Highest(present));  // the first card of the sorted row
  const BYTE topFour = BYTE(Highest(k.byCount[4]));
  const BYTE topThree = BYTE(Highest(k.byCount[3]));
  if (fours != 0) {
    if (n == 4 && fours == 1) return {CT_Bomb, top};
    if (n == 6 && fours == 1 && singles == 2) return {CT_FourWithSingles, topFour};
    if (n == 8 && fours == 1 && pairs == 2) return {CT_FourWithPairs, topFour};
    return {CT_Invalid, 0};
  }
  if (threes == 1) {
    if (n == 3) return {CT_Three, top};
    if (n == 4 && singles == 1) return {CT_ThreeWithOne, topThree};
    if (n == 5 && pairs == 1) return {CT_ThreeWithPair, topThree};
    return {CT_Invalid, 0};
  }
  if (threes >= 2) {
    if (!IsChain(k.byCount[3], threes)) return {CT_Invalid, 0};
    if (n == 3 * threes) return {CT_ThreeLine, top};
    if (n == 4 * threes) return {CT_ThreeLineWithSingles, topThree};
    if (n == 5 * threes && pairs == threes) return {CT_ThreeLineWithPairs, topThree};
    return {CT_Invalid, 0};
  }
  if (pairs >= 3) {
    if (IsChain(k.byCount[2], pairs) && n == 2 * pairs) return {CT_DoubleLine, top};
    return {CT_Invalid, 0};
  }
  if (singles >= 5 && singles == n && IsChain(k.byCount[1], singles)) return {CT_SingleLine, top};
  return {CT_Invalid, 0};
}

bool CLzEnumerator::Beats(const Reading& own, const Reading& turn) {
  // The classic comparison of two sets of equal size.
  if (own.type == CT_Invalid) return false;
  if (own.type == CT_Missile) return true;
  if (turn.type == CT_Missile) return false;
  if (own.type == CT_Bomb && turn.type != CT_Bomb) return true;
  if (turn.type == CT_Bomb && own.type != CT_Bomb) return false;
  if (own.type != turn.type || own.type > CT_Bomb) return false;
  return own.key > turn.key;
}

void CLzEnumerator::Evaluate() {
  if (!dirty_) return;
  dirty_ = false;
  EvaluateReading(counts_, wild_rank_cards_);
}

void CLzEnumerator::EvaluateReading(const Counts& counts, int wildRankCards) {
  const BYTE type = WildcardType(counts);
  if (type == LCT_Invalid) return;
  const int row = row_of_type_[type];
  if (row < 0) {
    if (*row_count_ >= LZ_MAX_ROWS) return;  // the caller's rows are full
    row_of_type_[type] = std::int8_t(*row_count_);
    std::memcpy(rows_[*row_count_], work_, MAX_COUNT);
    kept_[type] = ClassicReading(counts);
    ++*row_count_;
    mask_ |= 1 << type;
    return;
  }
  // Kept: the last reading that beat the kept one or still holds a card of the wildcard rank.
  const Reading reading = ClassicReading(counts);
  if (wildRankCards > 0 || Beats(reading, kept_[type])) {
    std::memcpy(rows_[row], work_, MAX_COUNT);
    kept_[type] = reading;
  }
}
