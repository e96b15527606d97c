// The hint search of the classic rules: every play of a hand that beats the cards on the
// table, in a fixed order. Used through CGameLogic::SearchAllOutCard.
//
// A hand of distinct deck cards is searched through its card mask (DeckHandSearch), any other
// hand sorted card by card (SortedHandSearch); both give the same lists.
//
// Threads: any; it only reads its arguments and writes the caller's list.
#pragma once

#include "logic/CardDefines.h"

class CGameLogic;
struct HintTurn;

class CHintSearch {
 public:
  explicit CHintSearch(const CGameLogic& logic) : logic_(logic) {}

  bool Search(const BYTE handCards[], BYTE handCount, const BYTE turnCards[], BYTE turnCount,
              tagAllCanOutCard& out, bool equalTop) const;

 private:
  HintTurn ReadTurn(const BYTE turnCards[], BYTE turnCount) const;

  const CGameLogic& logic_;
};
