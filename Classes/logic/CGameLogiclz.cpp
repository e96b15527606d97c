/*
 * Recognises and compares plays when the rank of m_cbLaiZiCard is wild. Types travel as bit masks:
 * GetCardType appends the readings of a selection as rows and returns the types they form, leaving
 * mixed selections of three or more cards to CLzEnumerator. GetSpecificType types cards as they
 * stand, with `held` supplying the wildcard count that separates the kinds of bomb, and
 * CompareCard builds on it. Ranking and sorting rest on m_classic.
 */
#include "logic/CGameLogiclz.h"

#include <cstring>

#include "logic/CLzEnumerator.h"
#include "logic/CardGrouping.h"

namespace {

constexpr int kMaxWildcards = 4;  // one deck holds four cards of the wildcard rank

void AppendRow(BYTE rows[][MAX_COUNT], BYTE& rowCount, const BYTE cards[], int count) {
  if (rowCount >= LZ_MAX_ROWS) return;
  // The row is zeroed first, so the cells behind a short play read as empty. When the list is
  // full, the row is dropped and the count stays.
  std::memset(rows[rowCount], 0, MAX_COUNT);
  if (count > 0) std::memcpy(rows[rowCount], cards, count);
  ++rowCount;
}

bool IsJoker(BYTE card) { return card == CARD_KING_SMALL || card == CARD_KING_BIG; }

// True when `count` groups of `stride` cards run down by one value from at most an A.
bool IsChain(const CGameLogic& logic, const BYTE groups[], int count, int stride) {
  const int first = logic.GetCardLogicValue(groups[0]);
  if (first > 14) return false;
  for (int i = 1; i < count; ++i) {
    if (logic.GetCardLogicValue(groups[i * stride]) != first - i) return false;
  }
  return true;
}

}  // namespace

BYTE CGameLogiclz::GetCardLogicValue(BYTE card) const {
  // A byte with a low part of 0 is no card and ranks 0; the classic rule alone would give 2 for
  // 0x40.
  return (card & MASK_VALUE) == 0 ? 0 : m_classic.GetCardLogicValue(card);
}

bool CGameLogiclz::IsLaiZi(BYTE card) const {
  // Compares ranks and ignores colour, so the cards of that rank are wild in all colours.
  return GetCardLogicValue(card) == GetCardLogicValue(m_cbLaiZiCard);
}

BYTE CGameLogiclz::GetLaiZiCount(const BYTE cards[], BYTE count) const {
  BYTE n = 0;
  for (int i = 0; i < count && i < MAX_COUNT; ++i) n += IsLaiZi(cards[i]);
  return n;
}

void CGameLogiclz::SortCardList(BYTE cards[], BYTE count, BYTE sortKind, BYTE laiZi) const {
  if (count == 0 || count > MAX_COUNT) return;
  if (sortKind == 1) {
    m_classic.SortCardList(cards, count, 1);
    return;
  }
  int front = 0;
  // 255 means that no rank is to be moved to the front.
  if (laiZi != 255) {
    const BYTE wildValue = GetCardLogicValue(laiZi);
    for (int i = 0; i < count; ++i) {
      if (GetCardLogicValue(cards[i]) != wildValue) continue;
      const BYTE card = cards[i];
      // Swaps each wildcard with the first card not yet known to be wild. With 7 wild, 9 7 3 7
      // becomes 7 7 3 9, and the sort below then orders only the rest, giving 7 7 9 3.
      cards[i] = cards[front];
      cards[front++] = card;
    }
  }
  m_classic.SortCardList(cards + front, BYTE(count - front), 0);
}

void CGameLogiclz::AnalysebCardData(const BYTE cards[], BYTE count,
                                    tagAnalyseResultlz& result) const {
  // The record is not cleared here, not even when the count is refused, so the callers zero it
  // first.
  if (count > MAX_COUNT) return;
  BYTE sorted[MAX_COUNT] = {};
  if (count > 0) std::memcpy(sorted, cards, count);
  m_classic.SortCardList(sorted, count, 0);
  GroupSortedCards(sorted, count, result,
                   [this](BYTE card) { return m_classic.GetCardLogicValue(card); });
}

BYTE CGameLogiclz::GetType(const tagAnalyseResultlz& g, const BYTE cards[], BYTE count,
                           const BYTE held[]) const {
  if (count == 0 || count > MAX_COUNT) return LCT_Invalid;
  if (count == 1) return LCT_Single;
  if (count == 2) {
    if (cards[0] == CARD_KING_BIG && cards[1] == CARD_KING_SMALL) return LCT_Missile;
    return GetCardLogicValue(cards[0]) == GetCardLogicValue(cards[1]) ? LCT_Double : LCT_Invalid;
  }
  // Counted in `held`, not in `cards`, where wildcards may already be replaced. `held` must
  // therefore have at least `count` readable bytes.
  const int z = GetLaiZiCount(held, count);
  if (g.cbFourCount != 0) {
    // With four equal cards the wildcards used decide: none gives a hard bomb, one to three a soft
    // bomb, and four the bomb made of wildcards alone. The soft bomb test has to come after the
    // other two, because it looks only at the card count.
    if (g.cbFourCount == 1 && count == 4 && z == 0) return LCT_HardBomb;
    if (z == 4 && g.cbFourCount == 1) return LCT_LaiZiBomb;
    if (g.cbFourCount == 1 && count == 4) return LCT_SoftBomb;
    if (g.cbFourCount != 1) return LCT_Invalid;
    if (count == 6 && g.cbSignedCount == 2) return LCT_FourWithSingles;
    if (count == 8 && g.cbDoubleCount == 2) return LCT_FourWithPairs;
    return LCT_Invalid;
  }
  const int triples = g.cbThreeCount;
  if (triples != 0) {
    if (count == 3 && triples == 1) return LCT_Three;
    if (triples >= 2 && !IsChain(m_classic, g.cbThreeCardData, triples, 3)) return LCT_Invalid;
    if (count == 3 * triples) return LCT_ThreeLine;
    // This covers one triple as well as a chain. The extras must be of different ranks here: 4 4 4
    // 3 3 3 with 8 7 matches, with 7 7 it does not.
    if (count == 4 * triples && g.cbSignedCount == triples) return LCT_ThreeWithSingles;
    if (count == 5 * triples && g.cbDoubleCount == triples) return LCT_ThreeWithPairs;
    return LCT_Invalid;
  }
  if (g.cbDoubleCount >= 3) {
    const bool line = IsChain(m_classic, g.cbDoubleCardData, g.cbDoubleCount, 2) &&
                      count == 2 * g.cbDoubleCount;
    return line ? LCT_DoubleLine : LCT_Invalid;
  }
  const bool line = g.cbSignedCount >= 5 && g.cbSignedCount == count &&
                    IsChain(m_classic, g.cbSignedCardData, g.cbSignedCount, 1);
  return line ? LCT_SingleLine : LCT_Invalid;
}

int CGameLogiclz::GetCardType(const BYTE cards[], BYTE count, BYTE rows[][MAX_COUNT],
                              BYTE& rowCount) const {
  if (count == 0 || count > MAX_COUNT) return 0;
  if (count == 1) {
    AppendRow(rows, rowCount, cards, 1);
    return TransListToInt(0, LCT_Single);
  }
  if (count == 2) {
    if (cards[0] == CARD_KING_BIG && cards[1] == CARD_KING_SMALL) {
      AppendRow(rows, rowCount, cards, 2);
      return TransListToInt(0, LCT_Missile);
    }
    if (GetCardLogicValue(cards[0]) == GetCardLogicValue(cards[1])) {
      AppendRow(rows, rowCount, cards, 2);
      return TransListToInt(0, LCT_Double);
    }
    const bool firstWild = IsLaiZi(cards[0]);
    if (!firstWild && !IsLaiZi(cards[1])) return 0;
    if (IsJoker(cards[0]) || IsJoker(cards[1])) return 0;  // a wildcard never pairs a joker
    const BYTE plain = firstWild ? cards[1] : cards[0];
    // The row shows the reading, not the cards held: a wildcard next to 0x09 is listed as 0x09
    // 0x09.
    const BYTE pair[2] = {plain, plain};
    AppendRow(rows, rowCount, pair, 2);
    return TransListToInt(0, LCT_Double);
  }
  const int wildcards = GetLaiZiCount(cards, count);
  // Without wildcards there is nothing to replace, and wildcards alone stand for their own rank,
  // so one direct reading is enough.
  if (wildcards == 0 || wildcards == count) {
    tagAnalyseResultlz groups;
    std::memset(&groups, 0, sizeof(groups));
    AnalysebCardData(cards, count, groups);
    // Appended before the type is known, so a new row can come with a mask of 0; the mask tells
    // whether the cards form a type.
    AppendRow(rows, rowCount, cards, count);
    return TransListToInt(0, GetType(groups, cards, count, cards));
  }
  // More wildcards than a deck holds cannot come from a real hand; enumerating them would
  // take forever (13 readings per wildcard), so such a selection forms no type.
  if (wildcards > kMaxWildcards) return 0;
  return CLzEnumerator(GetCardLogicValue(m_cbLaiZiCard)).Run(cards, count, rows, rowCount);
}

int CGameLogiclz::GetSpecificType(const BYTE cards[], BYTE count, const BYTE held[]) const {
  if (count > MAX_COUNT) return 0;
  if (count <= 2) {
    // One or two cards go through GetCardType, so a wildcard beside a plain card still counts as a
    // pair. The rows it writes are thrown away.
    BYTE scratch[LZ_MAX_ROWS][MAX_COUNT];
    BYTE rowCount = 0;
    return GetCardType(cards, count, scratch, rowCount);
  }
  tagAnalyseResultlz groups;
  std::memset(&groups, 0, sizeof(groups));
  AnalysebCardData(cards, count, groups);
  return TransListToInt(0, GetType(groups, cards, count, held));
}

namespace {

// The range of grouped cards that decides a comparison of two plays of one type.
struct Range {
  const BYTE* cards;
  int count;
  int stride;
};

// `count` is the number of groups, so a stride of 1 reads only that many leading cards: three
// pairs give three cards, taken from the first two pairs. That is enough, because the groups run
// downwards and the highest rank comes first. The null range belongs to types settled before any
// ranks are compared.
Range DecidingRange(const tagAnalyseResultlz& g, int type) {
  switch (type) {
    case LCT_HardBomb:
    case LCT_SoftBomb: return {g.cbFourCardData, g.cbFourCount, 1};
    case LCT_Single:
    case LCT_SingleLine: return {g.cbSignedCardData, g.cbSignedCount, 1};
    case LCT_Double:
    case LCT_DoubleLine: return {g.cbDoubleCardData, g.cbDoubleCount, 1};
    case LCT_Three:
    case LCT_ThreeLine: return {g.cbThreeCardData, g.cbThreeCount, 1};
    case LCT_ThreeWithSingles:
    case LCT_ThreeWithPairs: return {g.cbThreeCardData, g.cbThreeCount, 3};
    case LCT_FourWithSingles:
    case LCT_FourWithPairs: return {g.cbFourCardData, g.cbFourCount, 4};
    default: return {nullptr, 0, 1};
  }
}

int TypeOf(int mask) {
  // The lowest type wins if several bits are set; the masks made by GetSpecificType carry one at
  // most.
  for (int t = 1; t <= LCT_Missile; ++t) {
    if (mask & (1 << t)) return t;
  }
  return LCT_Invalid;
}

}  // namespace

bool CGameLogiclz::CompareCard(const BYTE turnCards[], const BYTE ownCards[], BYTE turnCount,
                               BYTE ownCount, const BYTE turnHeld[], const BYTE ownHeld[]) const {
  if (turnCount > MAX_COUNT || ownCount > MAX_COUNT) return false;
  const int own = GetSpecificType(ownCards, ownCount, ownHeld);
  const int turn = GetSpecificType(turnCards, turnCount, turnHeld);
  const auto has = [](int mask, int type) { return (mask & (1 << type)) != 0; };
  const int bombs = (1 << LCT_SoftBomb) | (1 << LCT_HardBomb) | (1 << LCT_LaiZiBomb) |
                    (1 << LCT_Missile);
  const int hardOrHigher = (1 << LCT_HardBomb) | (1 << LCT_LaiZiBomb) | (1 << LCT_Missile);

  if (own == 0) return false;
  // From here the ranking runs downwards: missile, bomb of wildcards, hard bomb, soft bomb, then
  // the other types. A hard bomb against a soft one passes the tests on the turn and wins at the
  // `hardOrHigher` test; two bombs of the same kind fall through to the ranks.
  if (has(own, LCT_Missile)) return true;
  if (has(turn, LCT_Missile)) return false;
  if (has(own, LCT_LaiZiBomb)) return true;
  if (has(turn, LCT_LaiZiBomb)) return false;
  if (has(turn, LCT_HardBomb) && !(own & hardOrHigher)) return false;
  if (has(turn, LCT_SoftBomb) && !(own & bombs)) return false;
  if (!(turn & bombs) && has(own, LCT_SoftBomb)) return true;
  if (!(turn & hardOrHigher) && has(own, LCT_HardBomb)) return true;
  const int softOrHard = (1 << LCT_SoftBomb) | (1 << LCT_HardBomb);
  // Without a soft or hard bomb on either side, type and card count must both match, so an own
  // play that is no bomb never beats an empty turn.
  if ((own != turn || ownCount != turnCount) && !(own & softOrHard) && !(turn & softOrHard)) {
    return false;
  }

  const int type = TypeOf(own);
  const bool bomb = type == LCT_HardBomb || type == LCT_SoftBomb;
  if (bomb ? own != turn : ownCount != turnCount) return false;
  tagAnalyseResultlz t, o;
  std::memset(&t, 0, sizeof(t));
  std::memset(&o, 0, sizeof(o));
  AnalysebCardData(turnCards, turnCount, t);
  AnalysebCardData(ownCards, ownCount, o);
  const Range ownRange = DecidingRange(o, type);
  // Both plays have the same type by now, so `type` picks the matching group in either record.
  const Range turnRange = DecidingRange(t, type);
  if (ownRange.cards == nullptr) return false;
  int turnHigh = 0;
  for (int i = 0; i < turnRange.count; ++i) {
    const int v = GetCardLogicValue(turnRange.cards[i * turnRange.stride]);
    if (v > turnHigh) turnHigh = v;
  }
  for (int i = 0; i < ownRange.count; ++i) {
    // One deciding card above the turn's highest is enough: 8 8 8 with a 4 beats 7 7 7 with an A,
    // because the carried cards are not in the range. Equal ranks do not win.
    if (GetCardLogicValue(ownRange.cards[i * ownRange.stride]) > turnHigh) return true;
  }
  return false;
}

// Adds a type to a mask as the bit with its number. LCT_Invalid discards the mask and gives 0,
// while a number above LCT_Missile leaves it as it was.
int CGameLogiclz::TransListToInt(int mask, BYTE type) {
  if (type == LCT_Invalid) return 0;
  if (type > LCT_Missile) return mask;
  return mask | (1 << type);
}
