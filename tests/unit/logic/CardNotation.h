// Compact card notation for the rule tests: one character per card, "3".."9", "T", "J",
// "Q", "K", "A", "2", "x" (small joker), "X" (big joker); spaces are ignored. The k-th card of
// a rank gets colour k, so every card of a string is a distinct deck card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logic/CGameLogic.h"

namespace cards {

inline BYTE RankValue(char c) {
  switch (c) {
    case 'A': return 1;
    case 'T': return 10;
    case 'J': return 11;
    case 'Q': return 12;
    case 'K': return 13;
    default: return BYTE(c - '0');
  }
}

inline std::vector<BYTE> Parse(const std::string& text) {
  std::vector<BYTE> out;
  int seen[16] = {};
  for (char c : text) {
    if (c == ' ') continue;
    if (c == 'x') {
      out.push_back(CARD_KING_SMALL);
    } else if (c == 'X') {
      out.push_back(CARD_KING_BIG);
    } else {
      const BYTE v = RankValue(c);
      out.push_back(BYTE((seen[v]++ << 4) | v));
    }
  }
  return out;
}

inline std::vector<BYTE> Sorted(const std::string& text) {
  std::vector<BYTE> v = Parse(text);
  CGameLogic::Logic()->SortCardList(v.data(), BYTE(v.size()), 0);
  return v;
}

// Readable form of bytes for failure messages: ranks with their colour, e.g. "3.0 3.1 K.0".
inline std::string Show(const BYTE* c, int n) {
  static const char* kRank = "?A23456789TJQK";
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (!s.empty()) s += ' ';
    if (c[i] == CARD_KING_SMALL) {
      s += "x";
    } else if (c[i] == CARD_KING_BIG) {
      s += "X";
    } else if ((c[i] & 0x0F) <= 13) {
      s += kRank[c[i] & 0x0F];
      s += '.';
      s += char('0' + (c[i] >> 4));
    } else {
      s += "0x" + std::to_string(c[i]);
    }
  }
  return s;
}
inline std::string Show(const std::vector<BYTE>& v) { return Show(v.data(), int(v.size())); }

}  // namespace cards
