// The card byte, the card-type numberings and the fixed records shared by the classic and
// the wildcard card rules. Everything here is plain data; no allocation anywhere.
#pragma once

#include <cstdint>

typedef std::uint8_t BYTE;

// Card byte: one byte per card.
//
//   bit  7 6 5 4 | 3 2 1 0
//        colour  | value
//
//   colour (bits 7..4): 0, 1, 2, 3 for the four suits (0x0_, 0x1_, 0x2_, 0x3_); 4 for the jokers.
//   value  (bits 3..0): 1 = A, 2..10, 11 = J, 12 = Q, 13 = K;
//                       with colour 4: 14 (0x4E) small joker, 15 (0x4F) big joker.
//   0x00 marks an empty slot of a fixed 20-byte hand array.
//
// Logic value (the rank order of every comparison): 3..K = 3..13, A = 14, 2 = 15,
// small joker 16, big joker 17.
constexpr BYTE MASK_COLOR = 0xF0;
constexpr BYTE MASK_VALUE = 0x0F;
constexpr BYTE CARD_KING_SMALL = 0x4E;
constexpr BYTE CARD_KING_BIG = 0x4F;

// No hand or play ever holds more cards than this; every hand or play buffer has this size.
constexpr int MAX_COUNT = 20;

// Classic numbering of card types.
enum CardType : BYTE {
  CT_Invalid = 0,
  CT_Single = 1,
  CT_Double = 2,
  CT_Three = 3,
  CT_SingleLine = 4,
  CT_DoubleLine = 5,
  CT_ThreeLine = 6,
  CT_ThreeWithOne = 7,
  CT_ThreeWithPair = 8,
  CT_ThreeLineWithSingles = 9,
  CT_ThreeLineWithPairs = 10,
  CT_FourWithSingles = 11,
  CT_FourWithPairs = 12,
  CT_Bomb = 13,
  CT_Missile = 14,
};

// Wildcard numbering of card types; bit n of a type mask stands for type n.
enum LzCardType : BYTE {
  LCT_Invalid = 0,
  LCT_Single = 1,
  LCT_Double = 2,
  LCT_Three = 3,
  LCT_SingleLine = 4,
  LCT_DoubleLine = 5,
  LCT_ThreeLine = 6,
  LCT_ThreeWithSingles = 7,
  LCT_ThreeWithPairs = 8,
  LCT_FourWithSingles = 9,
  LCT_FourWithPairs = 10,
  LCT_SoftBomb = 11,
  LCT_HardBomb = 12,
  LCT_LaiZiBomb = 13,
  LCT_Missile = 14,
};

// Grouping of a sorted set by how many cards share a logic value. Every array lists its
// groups from the highest rank down; runs of more than four equal values are left out.
struct tagAnalyseResult {
  BYTE cbFourCount;
  BYTE cbThreeCount;
  BYTE cbDoubleCount;
  BYTE cbSignedCount;
  BYTE cbFourCardData[MAX_COUNT];
  BYTE cbThreeCardData[MAX_COUNT];
  BYTE cbDoubleCardData[MAX_COUNT];
  BYTE cbSignedCardData[MAX_COUNT];
};

// Capacity of the hint list. A 20-card hand yields at most 22 candidates holding at most
// 162 card bytes in all (the derivation is in CHintSearch.cpp), so nothing is ever cut off.
constexpr int MAX_HINT_COUNT = 22;
constexpr int MAX_HINT_CARDS = 162;

// Candidate plays of the hint search; candidate i starts at the sum of the lengths before it.
struct tagAllCanOutCard {
  BYTE cbCardTypeCount;
  BYTE cbEachHandCardCount[MAX_HINT_COUNT];
  BYTE cbCardData[MAX_HINT_CARDS];
};

// Grouping record of the wildcard rules (cleared by the caller before it is filled).
struct tagAnalyseResultlz {
  BYTE cbFourCount;
  BYTE cbThreeCount;
  BYTE cbDoubleCount;
  BYTE cbSignedCount;
  BYTE cbFourCardData[60];
  BYTE cbThreeCardData[200];
  BYTE cbDoubleCardData[200];
  BYTE cbSignedCardData[201];
};

// Interpretation rows of the wildcard type search: at most one row per type.
constexpr int LZ_MAX_ROWS = 20;
typedef BYTE LzRows[LZ_MAX_ROWS][MAX_COUNT];
