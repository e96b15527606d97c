// Wildcard card rules: one rank of the deal is a wildcard that may stand for any rank from
// A to K. Which types a selection can form (with one reading of the wildcards per type), the
// type of a read selection, and whether one read play beats another.
//
// Threads: main thread only. The wildcard is the only state; every operation works on
// caller-owned fixed buffers and allocates nothing.
#pragma once

#include "logic/CGameLogic.h"
#include "logic/CardDefines.h"

class CGameLogiclz {
 public:
  CGameLogiclz() = default;
  virtual ~CGameLogiclz() = default;

  // A byte whose value nibble is the wildcard rank (colour nibble 0); 0 while unset.
  void SetLaiZiCard(BYTE card) { m_cbLaiZiCard = card & MASK_VALUE; }
  BYTE GetLaiZiCard() const { return m_cbLaiZiCard; }

  // The classic logic value, except 0 for a byte whose value nibble is 0.
  BYTE GetCardLogicValue(BYTE card) const;
  bool IsLaiZi(BYTE card) const;
  BYTE GetLaiZiCount(const BYTE cards[], BYTE count) const;

  // Cards of the rank of `laiZi` first (unless it is 255), the rest sorted as the classic
  // kind 0. Kind 1 gives the classic count order of all cards.
  void SortCardList(BYTE cards[], BYTE count, BYTE sortKind, BYTE laiZi) const;

  // Sorts a copy and groups it as the classic grouping does; the caller clears the record.
  void AnalysebCardData(const BYTE cards[], BYTE count, tagAnalyseResultlz& result) const;

  // Type of grouped cards; the held cards (wildcards unreplaced) tell which bomb it is.
  BYTE GetType(const tagAnalyseResultlz& result, const BYTE cards[], BYTE count,
               const BYTE held[]) const;

  // Every type the selection can form: a mask (bit n = type n), and one row per type appended
  // at `rowCount` (the held order, each wildcard replaced by the rank it stands for).
  int GetCardType(const BYTE cards[], BYTE count, BYTE rows[][MAX_COUNT], BYTE& rowCount) const;

  // Mask with the one type of already read cards.
  int GetSpecificType(const BYTE cards[], BYTE count, const BYTE held[]) const;

  // True when the own read play beats the turn's read play.
  bool CompareCard(const BYTE turnCards[], const BYTE ownCards[], BYTE turnCount, BYTE ownCount,
                   const BYTE turnHeld[], const BYTE ownHeld[]) const;

  // The mask with the bit of `type` set; type 0 yields 0.
  static int TransListToInt(int mask, BYTE type);

  CGameLogiclz(const CGameLogiclz&) = delete;
  CGameLogiclz& operator=(const CGameLogiclz&) = delete;

 private:
  BYTE m_cbLaiZiCard = 0;
  CGameLogic m_classic;
};
