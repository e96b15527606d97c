// Classic card rules: card code, rank order, sorting, grouping, type recognition,
// comparison, removal and the hint search.
//
// Threads: main thread only, though the rules hold no mutable state at all. Every operation
// works on caller-owned fixed buffers and allocates nothing.
#pragma once

#include "logic/CardDefines.h"

class ILanguageTexts;

class CGameLogic {
 public:
  CGameLogic() = default;
  virtual ~CGameLogic() = default;

  // The shared instance: created on first use, never destroyed. Stateless, so nothing to reset.
  static CGameLogic* Logic();

  // The deck: A..K of colours 0 to 3, then the small and the big joker.
  static const BYTE m_cbCardData[54];

  // Inline: every sort, grouping and search asks it for each card, and a call per card
  // costs more than the rule itself.
  BYTE GetCardLogicValue(BYTE card) const {
    const BYTE colour = card & MASK_COLOR;
    const BYTE value = card & MASK_VALUE;
    if (colour == 0x40) return value + 2;
    return (value <= 2 && value > 0) ? value + 13 : value;
  }
  bool IsValidCard(BYTE card) const;

  // Kind 0: descending logic value, ties by descending byte. Kind 1: four-groups, triples,
  // pairs, singles (each part highest first). Count 0 or above 20 leaves the cards as they are.
  void SortCardList(BYTE cards[], BYTE count, BYTE sortKind) const;

  // Groups cards sorted by kind 0. The record is cleared first.
  void AnalysebCardData(const BYTE cards[], BYTE count, tagAnalyseResult& result) const;

  // Type of cards sorted by kind 0, classic numbering.
  BYTE GetCardType(const BYTE cards[], BYTE count) const;
  // The same tests, answered in the wildcard numbering (LzCardType).
  BYTE GetNomalCardType(const BYTE cards[], BYTE count) const;

  // True when the own cards beat the turn. Both sets are sorted on private copies.
  bool CompareCard(const BYTE turnCards[], const BYTE ownCards[], BYTE turnCount,
                   BYTE ownCount) const;

  // Removes every card of `removeCards` from the hand, or changes nothing and fails.
  bool RemoveCard(const BYTE removeCards[], BYTE removeCount, BYTE handCards[],
                  BYTE handCount) const;

  // Lists every play of the hand that beats the turn (turn cards in sorted order; count 0 when
  // leading). True when the list is usable.
  bool SearchAllOutCard(const BYTE handCards[], BYTE handCount, const BYTE turnCards[],
                        BYTE turnCount, tagAllCanOutCard& out, bool equalTop) const;

  // Number of non-zero bytes among the 20 bytes of a hand array.
  BYTE ReturnCardCount(const BYTE hand[MAX_COUNT]) const;

  // Display texts of the random-task codes. The colour flag is accepted and not used.
  const char* GetCardValueCHSString(BYTE taskValue, bool colour,
                                    const ILanguageTexts& texts) const;
  const char* GetCardTypeCHSString(BYTE taskType, const ILanguageTexts& texts) const;

  CGameLogic(const CGameLogic&) = delete;
  CGameLogic& operator=(const CGameLogic&) = delete;
};
