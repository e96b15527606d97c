// The hint search of the classic rules: every play of a hand that beats the cards on the
// table, in a fixed order. Used through CGameLogic::SearchAllOutCard.
//
// Threads: any; it only reads its arguments and writes the caller's list.
#pragma once

#include "logic/CardDefines.h"

class CGameLogic;

class CHintSearch {
 public:
  explicit CHintSearch(const CGameLogic& logic) : logic_(logic) {}

  bool Search(const BYTE handCards[], BYTE handCount, const BYTE turnCards[], BYTE turnCount,
              tagAllCanOutCard& out, bool equalTop);

 private:
  void Append(const BYTE cards[], int count);
  void PrepareHand(const BYTE handCards[], BYTE handCount);
  void SearchLeading();
  void SearchGroups(BYTE n, BYTE t);
  void SearchSingleLine(BYTE n, BYTE t, bool equalTop);
  void SearchDoubleLine(BYTE n, BYTE t);
  void SearchTriples(BYTE turnType, const BYTE turnCards[], BYTE turnCount);
  void AddWings(BYTE turnType, BYTE turnCount, const bool used[], BYTE cand[], int& len) const;
  void SearchBombs(BYTE floor);

  const CGameLogic& logic_;
  tagAllCanOutCard* out_ = nullptr;
  int used_bytes_ = 0;
  // Sorted, highest first; the "low end" is the last position. Four spare bytes each for
  // the word-wide writes of the sort.
  BYTE hand_[MAX_COUNT + 4] = {};
  BYTE value_[MAX_COUNT + 4] = {};
  int count_ = 0;
  // The runs of equal logic value in hand_, highest first: run i is runLen_[i] cards from
  // position runStart_[i].
  BYTE runStart_[MAX_COUNT] = {};
  BYTE runLen_[MAX_COUNT] = {};
  int runs_ = 0;
};
