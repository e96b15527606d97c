// The enumeration of all readings of a selection holding wildcards (the work of
// CGameLogiclz::GetCardType for three or more cards, some but not all of them wildcards).
//
// Readings are tried in a fixed order, and which row is kept for a type depends on that order,
// so the walk is exactly the rule's: every scan position, every substitution, every
// evaluation in turn. What makes it fast is how a reading is evaluated: instead of sorting and
// grouping the row, rank counts are updated as one position changes, the card type is read
// from bit sets of the ranks held once, twice, three and four times, and a kept row is
// compared by its cached classic type and key. The last wildcard of a reading runs through
// the deck on a copy of the counts with its one card added, so the innermost loop writes no
// shared state. An evaluation of an unchanged row is skipped; it could not change anything.
//
// Threads: any; one object per call.
#pragma once

#include <cstdint>

#include "logic/CardDefines.h"

class CLzEnumerator {
 public:
  // `wildValue` is the logic value of the wildcard rank.
  explicit CLzEnumerator(BYTE wildValue) : wild_value_(wildValue) {}

  // Appends one row per type found at `rowCount`; returns the type mask. Needs 3 to 20 cards
  // with 1 to 4 wildcards among them, not all wildcards.
  int Run(const BYTE held[], BYTE count, BYTE rows[][MAX_COUNT], BYTE& rowCount);

 private:
  struct Reading {
    BYTE type;  // classic card type
    BYTE key;   // the logic value the classic comparison looks at
  };

  // Values held once, twice, three times, four times, more (index 1..5; 0 is a sink).
  struct Counts {
    std::uint32_t byCount[6] = {};  // bit v: value v is in the class
    int size[6] = {};               // number of values in the class
    void Move(int from, int to, int value);
  };

  void Scan(int level, int start);
  void ScanDeepest(int level, int p);
  void Set(int pos, BYTE card);
  void AddValue(int value);
  void RemoveValue(int value);
  void Evaluate();
  void EvaluateReading(const Counts& counts, int wildRankCards);
  BYTE WildcardType(const Counts& counts) const;
  Reading ClassicReading(const Counts& counts) const;
  static bool Beats(const Reading& own, const Reading& turn);

  const BYTE wild_value_;
  BYTE work_[MAX_COUNT] = {};
  BYTE value_[MAX_COUNT] = {};       // classic logic value of each work card
  bool wild_[MAX_COUNT] = {};        // held card is a wildcard
  BYTE next_wild_[MAX_COUNT + 1] = {};  // first wildcard position at or after p
  int count_ = 0;
  int wild_count_ = 0;
  int wild_rank_cards_ = 0;          // work cards with the wildcard's logic value
  BYTE rank_count_[32] = {};
  Counts counts_;
  bool dirty_ = true;

  BYTE (*rows_)[MAX_COUNT] = nullptr;
  BYTE* row_count_ = nullptr;
  int mask_ = 0;
  std::int8_t row_of_type_[16] = {};
  Reading kept_[16] = {};
};
