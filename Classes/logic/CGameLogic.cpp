/*
 * The card rules of the game: sorting a hand, naming the type of a play, deciding whether one play
 * beats another and taking played cards out of a hand. Nearly all of it works on the logic value
 * of a card, not its byte. Typing a play needs cards sorted by SortCardList, because
 * AnalysebCardData groups neighbours of equal value and GetCardType reads those groups.
 * CompareCard sorts its own copies, while direct callers of GetCardType must sort first. The class
 * methods here keep no state between calls.
 */
#include "logic/CGameLogic.h"

#include <cstring>

#include "logic/CHintSearch.h"
#include "logic/CardGrouping.h"
#include "logic/ILanguageTexts.h"

// Each card once: four colours of thirteen values, then the two kings, 54 in all.
const BYTE CGameLogic::m_cbCardData[54] = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D,
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,
    CARD_KING_SMALL, CARD_KING_BIG,
};

namespace {

// True when the groups of one size, `count` of them with `stride` cards each, run downwards
// through consecutive logic values and the highest is at most an A.
bool IsChain(const CGameLogic& logic, const BYTE groups[], BYTE count, int stride) {
  const int first = logic.GetCardLogicValue(groups[0]);
  if (first > 14) return false;
  for (int i = 1; i < count; ++i) {
    if (logic.GetCardLogicValue(groups[i * stride]) != first - i) return false;
  }
  return true;
}

}  // namespace

CGameLogic* CGameLogic::Logic() {
  // Created on first use and never deleted, so it stays usable during shutdown.
  static CGameLogic* instance = new CGameLogic();
  return instance;
}

// The kings are tested first because they lie outside the colour and value ranges. 0x2D is colour
// 2, value 13 and passes; 0, the empty slot, has value 0 and fails.
bool CGameLogic::IsValidCard(BYTE card) const {
  if (card == CARD_KING_SMALL || card == CARD_KING_BIG) return true;
  const BYTE colour = card >> 4;
  const BYTE value = card & MASK_VALUE;
  return colour <= 3 && value >= 1 && value <= 13;
}

void CGameLogic::SortCardList(BYTE cards[], BYTE count, BYTE sortKind) const {
  // The local arrays hold MAX_COUNT cards, so a longer list is left untouched rather than
  // overrunning them.
  if (count == 0 || count > MAX_COUNT) return;
  // (logic value, byte) orders the bytes totally, so any sort gives the bubble sort's result.
  unsigned keys[MAX_COUNT];
  // The logic value sits above the byte, so it decides first and the byte breaks ties: value 14
  // with byte 0x21 gives 0x0E21 and goes ahead of 0x0E11.
  for (int i = 0; i < count; ++i) keys[i] = (unsigned(GetCardLogicValue(cards[i])) << 8) | cards[i];
  for (int i = 1; i < count; ++i) {
    const unsigned key = keys[i];
    int j = i - 1;
    while (j >= 0 && keys[j] < key) {
      keys[j + 1] = keys[j];
      --j;
    }
    keys[j + 1] = key;
  }
  for (int i = 0; i < count; ++i) cards[i] = BYTE(keys[i] & 0xFF);
  if (sortKind != 1) return;

  tagAnalyseResult groups;
  // The grouping needs the order made above, so kind 1 always sorts by value first. A hand K 9 9 5
  // 5 5 then becomes 5 5 5 9 9 K.
  AnalysebCardData(cards, count, groups);
  BYTE sorted[MAX_COUNT];
  int n = 0;
  auto put = [&](const BYTE* src, int len) {
    if (len > 0) std::memcpy(sorted + n, src, len);
    n += len;
  };
  put(groups.cbFourCardData, groups.cbFourCount * 4);
  put(groups.cbThreeCardData, groups.cbThreeCount * 3);
  put(groups.cbDoubleCardData, groups.cbDoubleCount * 2);
  put(groups.cbSignedCardData, groups.cbSignedCount);
  // Runs of more than four equal values belong to no group; they keep their sorted order
  // behind the groups instead of being dropped.
  for (int i = 0; i < count;) {
    int run = 1;
    while (i + run < count && GetCardLogicValue(cards[i + run]) == GetCardLogicValue(cards[i])) {
      ++run;
    }
    if (run > 4) put(cards + i, run);
    i += run;
  }
  // Copies `count` bytes, which relies on every card having been put exactly once, in a group or
  // in a long run.
  std::memcpy(cards, sorted, count);
}

void CGameLogic::AnalysebCardData(const BYTE cards[], BYTE count, tagAnalyseResult& result) const {
  // Clearing comes before the range check, so an oversized list yields an empty analysis and not
  // old data.
  std::memset(&result, 0, sizeof(result));
  if (count > MAX_COUNT) return;
  GroupSortedCards(cards, count, result, [this](BYTE card) { return GetCardLogicValue(card); });
}

// Expects cards sorted from high to low; the missile test, for one, wants the big king first. The
// larger groups are tested first, since fours and triples decide which smaller groups may go with
// them.
BYTE CGameLogic::GetCardType(const BYTE cards[], BYTE count) const {
  if (count == 0 || count > MAX_COUNT) return CT_Invalid;
  if (count == 1) return CT_Single;
  if (count == 2) {
    if (cards[0] == CARD_KING_BIG && cards[1] == CARD_KING_SMALL) return CT_Missile;
    return GetCardLogicValue(cards[0]) == GetCardLogicValue(cards[1]) ? CT_Double : CT_Invalid;
  }
  tagAnalyseResult g;
  AnalysebCardData(cards, count, g);
  if (g.cbFourCount != 0) {
    if (count == 4 && g.cbFourCount == 1) return CT_Bomb;
    // The two extra cards must be different singles: 5 5 5 5 K 9 passes, 5 5 5 5 9 9 does not.
    if (count == 6 && g.cbFourCount == 1 && g.cbSignedCount == 2) return CT_FourWithSingles;
    if (count == 8 && g.cbFourCount == 1 && g.cbDoubleCount == 2) return CT_FourWithPairs;
    return CT_Invalid;
  }
  const BYTE triples = g.cbThreeCount;
  if (triples == 1) {
    if (count == 3) return CT_Three;
    if (count == 4 && g.cbSignedCount == 1) return CT_ThreeWithOne;
    if (count == 5 && g.cbDoubleCount == 1) return CT_ThreeWithPair;
    return CT_Invalid;
  }
  if (triples >= 2) {
    if (!IsChain(*this, g.cbThreeCardData, triples, 3)) return CT_Invalid;
    if (count == 3 * triples) return CT_ThreeLine;
    // Only the total counts here, so the extra cards may also form a pair: 4 4 4 3 3 3 9 9 has 8
    // cards for two triples. With pairs, the next line demands one pair for each triple.
    if (count == 4 * triples) return CT_ThreeLineWithSingles;
    if (count == 5 * triples && g.cbDoubleCount == triples) return CT_ThreeLineWithPairs;
    return CT_Invalid;
  }
  if (g.cbDoubleCount >= 3) {
    // The count check rejects leftovers: 5 5 4 4 3 3 is a line of 6 cards, but one more single
    // makes it invalid.
    const bool line = IsChain(*this, g.cbDoubleCardData, g.cbDoubleCount, 2) &&
                      count == 2 * g.cbDoubleCount;
    return line ? CT_DoubleLine : CT_Invalid;
  }
  // Every card must be a single, so 7 6 5 4 3 passes and a run with a pair in it does not.
  const bool line = g.cbSignedCount >= 5 && g.cbSignedCount == count &&
                    IsChain(*this, g.cbSignedCardData, g.cbSignedCount, 1);
  return line ? CT_SingleLine : CT_Invalid;
}

BYTE CGameLogic::GetNomalCardType(const BYTE cards[], BYTE count) const {
  switch (GetCardType(cards, count)) {
    case CT_Single: return LCT_Single;
    case CT_Double: return LCT_Double;
    case CT_Three: return LCT_Three;
    case CT_SingleLine: return LCT_SingleLine;
    case CT_DoubleLine: return LCT_DoubleLine;
    // The three kinds of triple line become one type here, so the result no longer tells whether
    // extra cards were carried.
    case CT_ThreeLine:
    case CT_ThreeLineWithSingles:
    case CT_ThreeLineWithPairs: return LCT_ThreeLine;
    case CT_ThreeWithOne: return LCT_ThreeWithSingles;
    case CT_ThreeWithPair: return LCT_ThreeWithPairs;
    case CT_FourWithSingles: return LCT_FourWithSingles;
    case CT_FourWithPairs: return LCT_FourWithPairs;
    case CT_Bomb: return LCT_HardBomb;
    case CT_Missile: return LCT_Missile;
    default: return LCT_Invalid;
  }
}

// Tells whether the own cards beat the cards of the turn. Both are copied and sorted, so the
// callers' arrays keep their order.
bool CGameLogic::CompareCard(const BYTE turnCards[], const BYTE ownCards[], BYTE turnCount,
                             BYTE ownCount) const {
  if (turnCount > MAX_COUNT || ownCount > MAX_COUNT) return false;
  BYTE turn[MAX_COUNT] = {};
  BYTE own[MAX_COUNT] = {};
  if (turnCount > 0) std::memcpy(turn, turnCards, turnCount);
  if (ownCount > 0) std::memcpy(own, ownCards, ownCount);
  SortCardList(turn, turnCount, 0);
  SortCardList(own, ownCount, 0);
  const BYTE turnType = GetCardType(turn, turnCount);
  const BYTE ownType = GetCardType(own, ownCount);

  // The order of these tests matters: missile first, then bombs against other types, then equal
  // type and length. An empty turn has an invalid type, so against it only a missile or a bomb
  // returns true here. A single line of six does not beat one of five.
  if (ownType == CT_Invalid) return false;
  if (ownType == CT_Missile) return true;
  if (turnType == CT_Missile) return false;
  if (ownType == CT_Bomb && turnType != CT_Bomb) return true;
  if (turnType == CT_Bomb && ownType != CT_Bomb) return false;
  if (ownType != turnType || ownCount != turnCount || ownType > CT_Bomb) return false;

  switch (ownType) {
    case CT_FourWithSingles:
    case CT_FourWithPairs: {
      tagAnalyseResult t, o;
      AnalysebCardData(turn, turnCount, t);
      AnalysebCardData(own, ownCount, o);
      // The fours decide, not the top card: in K 9 5 5 5 5 the highest card is only carried along.
      // Equal values do not beat.
      return GetCardLogicValue(o.cbFourCardData[0]) > GetCardLogicValue(t.cbFourCardData[0]);
    }
    case CT_ThreeWithOne:
    case CT_ThreeWithPair:
    case CT_ThreeLineWithSingles:
    case CT_ThreeLineWithPairs: {
      tagAnalyseResult t, o;
      AnalysebCardData(turn, turnCount, t);
      AnalysebCardData(own, ownCount, o);
      // In a line the first triple is the highest one, so comparing it settles the whole line.
      return GetCardLogicValue(o.cbThreeCardData[0]) > GetCardLogicValue(t.cbThreeCardData[0]);
    }
    default:
      return GetCardLogicValue(own[0]) > GetCardLogicValue(turn[0]);
  }
}

// All or nothing: the hand is written only after every card was found. The rest moves to the front
// in its old order and the tail is not cleared, so A B C D without B leaves A C D D, and the
// caller must lower its count itself.
bool CGameLogic::RemoveCard(const BYTE removeCards[], BYTE removeCount, BYTE handCards[],
                            BYTE handCount) const {
  if (removeCount > handCount || handCount > MAX_COUNT) return false;
  BYTE copy[MAX_COUNT];
  if (handCount > 0) std::memcpy(copy, handCards, handCount);
  bool cleared[MAX_COUNT] = {};
  int removed = 0;
  for (int r = 0; r < removeCount; ++r) {
    for (int i = 0; i < handCount; ++i) {
      // A slot can be used once only, so removing the same byte twice needs two such cards in the
      // hand.
      if (!cleared[i] && copy[i] == removeCards[r]) {
        cleared[i] = true;
        ++removed;
        break;
      }
    }
  }
  if (removed != removeCount) return false;
  int n = 0;
  for (int i = 0; i < handCount; ++i) {
    if (!cleared[i]) handCards[n++] = copy[i];
  }
  return true;
}

bool CGameLogic::SearchAllOutCard(const BYTE handCards[], BYTE handCount, const BYTE turnCards[],
                                  BYTE turnCount, tagAllCanOutCard& out, bool equalTop) const {
  return CHintSearch(*this).Search(handCards, handCount, turnCards, turnCount, out, equalTop);
}

BYTE CGameLogic::ReturnCardCount(const BYTE hand[MAX_COUNT]) const {
  BYTE n = 0;
  // Non-zero bytes are counted wherever they stand, so gaps do no harm, but the array must really
  // have MAX_COUNT slots.
  for (int i = 0; i < MAX_COUNT; ++i) n += hand[i] != 0;
  return n;
}

namespace {

// "0" .. "255": the decimal text of every task value code, built at compile time.
struct DecimalTexts {
  // Three digits and the terminator are the longest case.
  char text[256][4];
  constexpr DecimalTexts() : text() {
    for (int v = 0; v < 256; ++v) {
      // For 207 the digits are 2, then 20 % 10 = 0, then 7; for 7 both tests fail and one digit is
      // written.
      int n = 0;
      if (v >= 100) text[v][n++] = char('0' + v / 100);
      if (v >= 10) text[v][n++] = char('0' + v / 10 % 10);
      text[v][n++] = char('0' + v % 10);
      text[v][n] = '\0';
    }
  }
};
constexpr DecimalTexts kDecimal;

}  // namespace

const char* CGameLogic::GetCardValueCHSString(BYTE taskValue, bool /*colour*/,
                                              const ILanguageTexts& texts) const {
  switch (taskValue) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    case 14: return texts.GetText("CT_KingSmall");
    case 15: return texts.GetText("CT_KingBig");
    // A BYTE cannot leave the table's 256 rows, and the returned pointer stays valid because the
    // table is static.
    default: return kDecimal.text[taskValue];
  }
}

const char* CGameLogic::GetCardTypeCHSString(BYTE taskType, const ILanguageTexts& texts) const {
  switch (taskType) {
    case 0: return "";
    case 1: return texts.GetText("CT_Single");
    case 2: return texts.GetText("CT_Double");
    case 4: return texts.GetText("CT_SingleLine");
    case 5: return texts.GetText("CT_DoubleLine");
    case 7:
    case 8: return texts.GetText("CT_ThreeTake");
    case 11: return texts.GetText("CT_Bomb");
    case 12: return texts.GetText("CT_Missile");
    // Codes without a case, such as 3 or 6, get the text for an unknown type, while 0 gives an
    // empty one.
    default: return texts.GetText("CT_Unknow");
  }
}
