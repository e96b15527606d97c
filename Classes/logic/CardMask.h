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

// Bit 4g of a "group set" stands for group g (logic value g + 3), so a group set lines up
// with the card mask and shifting it by 4 moves every group one logic value.
constexpr uint64_t kNibbleLow = 0x1111111111111111u;

// The number of cards of every group, one count (0..4) per group of four bits.
constexpr uint64_t GroupCounts(uint64_t mask) {
  const uint64_t pairs = mask - ((mask >> 1) & 0x5555555555555555u);
  return (pairs & 0x3333333333333333u) + ((pairs >> 2) & 0x3333333333333333u);
}

// The groups holding exactly n (1..4) cards, from GroupCounts. A count xor n is 0..7, so
// adding 7 sets the top bit of its four exactly when it is not zero.
constexpr uint64_t GroupsOfCount(uint64_t counts, int n) {
  const uint64_t x = counts ^ (kNibbleLow * uint64_t(n));
  return (~((x + 7 * kNibbleLow) | x) & (8 * kNibbleLow)) >> 3;
}

// The groups holding at least n (1..4) cards, from GroupCounts (a count plus 8 - n reaches 8
// exactly when the count is n or more; nothing carries, as 4 + 7 < 16).
constexpr uint64_t GroupsOfAtLeast(uint64_t counts, int n) {
  return ((counts + kNibbleLow * uint64_t(8 - n)) & (8 * kNibbleLow)) >> 3;
}

// The groups from group g up (all for g <= 0, none for g >= 16).
constexpr uint64_t GroupsFrom(int g) {
  return g <= 0 ? ~uint64_t(0) : g >= 16 ? 0 : ~uint64_t(0) << (4 * g);
}

// The groups of logic values up to an A (3..14), the ones a line may use.
constexpr uint64_t kLineGroups = (uint64_t(1) << 48) - 1;

// The groups g of `groups` whose groups g - n + 1 .. g are all in `groups` too: the tops of
// the runs of n consecutive logic values.
constexpr uint64_t RunTops(uint64_t groups, int n) {
  uint64_t low = groups;
  for (int k = 1; k < n; ++k) low &= groups >> (4 * k);
  return low << (4 * (n - 1));
}

// The lowest group of a non-empty group set.
inline int LowestGroup(uint64_t groups) { return __builtin_ctzll(groups) >> 2; }

// The four bits of group g of a mask.
constexpr unsigned GroupBits(uint64_t mask, int g) { return unsigned(mask >> (4 * g)) & 0x0F; }

// The mask of `count` cards; bit kNoCard is set when one of them is no deck card. Repeated
// cards share a bit, so the mask then holds fewer cards than `count`.
inline uint64_t MaskOf(const BYTE cards[], int count) {
  uint64_t m = 0;
  for (int i = 0; i < count; ++i) m |= uint64_t(1) << kTables.bitOfCard[cards[i]];
  return m;
}

}  // namespace cardmask
