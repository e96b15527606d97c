// A set of distinct deck cards as one 64-bit mask, for sorting and counting a hand in a few
// steps instead of comparing cards pairwise.
//
//   bit 4 * (logic value - 3) + colour      for 3..K, A and 2 (logic values 3..15, colours 0..3)
//   bit 52 small joker, bit 56 big joker    (logic values 16 and 17, each the first bit of its
//                                            own group of four)
//
// So bits ascend as the sort order of kind 0 descends (logic value, then byte), and the
// cards of one logic value share one group of four bits. Bytes that are no deck card map to
// bit 63, which no card uses.
#pragma once

#include <cstdint>

#include "logic/CardDefines.h"

namespace cardmask {

constexpr int kNoCard = 63;
constexpr int kGroups = 15;  // logic values 3..17

struct Tables {
  BYTE bitOfCard[256];
  BYTE cardOfBit[64];
  BYTE cardsInGroup[16];  // number of set bits in a group of four
  // The cards of group g with bits n set, highest first, packed into the low bytes of a
  // little-endian word (unused bytes 0).
  uint32_t groupCards[kGroups][16];
  constexpr Tables() : bitOfCard(), cardOfBit(), cardsInGroup(), groupCards() {
    for (int c = 0; c < 256; ++c) {
      const int colour = c >> 4, value = c & 0x0F;
      int bit = kNoCard;
      if (colour <= 3 && value >= 1 && value <= 13) {
        const int logic = value <= 2 ? value + 13 : value;
        bit = 4 * (logic - 3) + colour;
      } else if (c == CARD_KING_SMALL) {
        bit = 52;
      } else if (c == CARD_KING_BIG) {
        bit = 56;
      }
      bitOfCard[c] = BYTE(bit);
      if (bit != kNoCard) cardOfBit[bit] = BYTE(c);
    }
    for (int n = 0; n < 16; ++n) cardsInGroup[n] = BYTE((n & 1) + (n >> 1 & 1) + (n >> 2 & 1) + (n >> 3));
    for (int g = 0; g < kGroups; ++g) {
      for (int n = 0; n < 16; ++n) {
        uint32_t word = 0;
        int at = 0;
        for (int b = 3; b >= 0; --b) {
          if (n >> b & 1) word |= uint32_t(cardOfBit[4 * g + b]) << (8 * at++);
        }
        groupCards[g][n] = word;
      }
    }
  }
};
inline constexpr Tables kTables;

// The logic value of the cards of a bit.
constexpr BYTE LogicValueOfBit(int bit) { return BYTE(bit / 4 + 3); }

// The mask of `count` cards; bit kNoCard is set when one of them is no deck card. Repeated
// cards share a bit, so the mask then holds fewer cards than `count`.
inline uint64_t MaskOf(const BYTE cards[], int count) {
  uint64_t m = 0;
  for (int i = 0; i < count; ++i) m |= uint64_t(1) << kTables.bitOfCard[cards[i]];
  return m;
}

}  // namespace cardmask
