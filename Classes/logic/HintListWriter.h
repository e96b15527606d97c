// Appends candidates to the hint list. The search keeps one on its stack and never lets its
// address out, so its counters stay in registers however many card bytes it writes.
#pragma once

#include <cstdint>
#include <cstring>

#include "logic/CardDefines.h"

// Copies n <= 24 bytes with a few word moves instead of a call.
inline void CopyShort(BYTE* to, const BYTE* from, int n) {
  auto move8 = [&](int at) {
    uint64_t w;
    std::memcpy(&w, from + at, 8);
    std::memcpy(to + at, &w, 8);
  };
  auto move4 = [&](int at) {
    uint32_t w;
    std::memcpy(&w, from + at, 4);
    std::memcpy(to + at, &w, 4);
  };
  if (n >= 8) {
    move8(0);
    if (n > 16) move8(8);
    move8(n - 8);
  } else if (n >= 4) {
    move4(0);
    move4(n - 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

class HintListWriter {
 public:
  explicit HintListWriter(tagAllCanOutCard& out) : out_(out) {}

  // The place of a new candidate of n cards, for the caller to fill, or null when the list is
  // full. The bound derived in CHintSearch.cpp keeps a full list out of reach; the check only
  // guards the buffer.
  BYTE* Add(int n) {
    if (count_ >= MAX_HINT_COUNT || used_ + n > MAX_HINT_CARDS) return nullptr;
    BYTE* to = out_.cbCardData + used_;
    out_.cbEachHandCardCount[count_++] = BYTE(n);
    used_ += n;
    return to;
  }

  void Append(const BYTE cards[], int n) {
    if (BYTE* to = Add(n)) CopyShort(to, cards, n);
  }

  // A candidate of n <= 4 cards packed into the low bytes of `word`, the bytes above them 0
  // (they land behind the candidate, where the list stays zero).
  void AppendWord(uint32_t word, int n) {
    if (count_ >= MAX_HINT_COUNT || used_ + n > MAX_HINT_CARDS) return;
    if (used_ + 4 <= MAX_HINT_CARDS) {
      std::memcpy(out_.cbCardData + used_, &word, 4);
    } else {
      for (int i = 0; i < n; ++i) out_.cbCardData[used_ + i] = BYTE(word >> (8 * i));
    }
    out_.cbEachHandCardCount[count_++] = BYTE(n);
    used_ += n;
  }

  int count() const { return count_; }
  // Writes the number of candidates into the list.
  void Finish() { out_.cbCardTypeCount = BYTE(count_); }

 private:
  tagAllCanOutCard& out_;
  int count_ = 0;
  int used_ = 0;
};
