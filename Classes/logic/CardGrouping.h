// Grouping shared by the classic and the wildcard rules.
#pragma once

#include <cstring>

#include "logic/CardDefines.h"

// Appends the cards of `sorted` (descending logic value) to the singles, pairs, triples and
// fours of `result`, one group per run of equal logic value. A run of more than four cards
// (only wildcard work rows have one, e.g. 8-8-8-8 with a wildcard read as 8) is left out.
template <typename Result, typename LogicValue>
void GroupSortedCards(const BYTE sorted[], BYTE count, Result& result, LogicValue logicValue) {
  for (int i = 0; i < count;) {
    const BYTE value = logicValue(sorted[i]);
    int run = 1;
    while (i + run < count && logicValue(sorted[i + run]) == value) ++run;
    switch (run) {
      case 1:
        result.cbSignedCardData[result.cbSignedCount++] = sorted[i];
        break;
      case 2:
        std::memcpy(result.cbDoubleCardData + result.cbDoubleCount++ * 2, sorted + i, 2);
        break;
      case 3:
        std::memcpy(result.cbThreeCardData + result.cbThreeCount++ * 3, sorted + i, 3);
        break;
      case 4:
        std::memcpy(result.cbFourCardData + result.cbFourCount++ * 4, sorted + i, 4);
        break;
      default:
        break;
    }
    i += run;
  }
}
