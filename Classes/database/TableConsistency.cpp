#include "database/TableConsistency.h"

#include <cstdio>

#include "database/CLandlordGame.h"
#include "engine/core/Log.h"
#include "protocol/records/LandlordRecords.h"

namespace {

constexpr int kDeckSize = 54;

bool IsDeckCard(uint8_t card) {
  if (card == 0x4E || card == 0x4F) return true;
  const uint8_t colour = card >> 4;
  const uint8_t value = card & 0x0F;
  return colour <= 3 && value >= 1 && value <= 13;
}

// Index 0..53 of a deck card.
int DeckIndex(uint8_t card) {
  if (card == 0x4E) return 52;
  if (card == 0x4F) return 53;
  return (card >> 4) * 13 + (card & 0x0F) - 1;
}

TableCheckResult Fail(const char* format, int a = 0, int b = 0, int c = 0) {
  char text[160];
  std::snprintf(text, sizeof(text), format, a, b, c);
  return TableCheckResult{false, text};
}

// Where each deck card was last seen: -1 nowhere, 0..2 a chair's row.
struct Holders {
  int chair[kDeckSize];
  Holders() {
    for (int& c : chair) c = -1;
  }
};

// True when `chair` is the known landlord and every card known in its row is a bottom card.
bool OnlyBottomCardsKnown(const CGameTable& t, uint8_t gameStatus, int chair, const uint8_t* row,
                          int count) {
  const bool landlordKnown = gameStatus == STATUS_BRIGHT || gameStatus == STATUS_PLAYING;
  if (!landlordKnown || chair != t.m_wBankerUser) return false;
  for (int i = 0; i < count; ++i) {
    if (row[i] == 0) continue;
    bool isBottom = false;
    for (uint8_t bottom : t.m_bBottomCards) isBottom = isBottom || (bottom != 0 && bottom == row[i]);
    if (!isBottom) return false;
  }
  return true;
}

}  // namespace

TableCheckResult CheckTableConsistency(const CGameTable& t, uint8_t gameStatus) {
  const int maxCards = CGameTable::kMaxHandCards;
  if (t.m_wDealCount > maxCards) return Fail("deal count %d above 20", t.m_wDealCount);
  if (t.m_bTurnCardCount > maxCards) return Fail("turn count %d above 20", t.m_bTurnCardCount);

  int total = 0;
  Holders holders;
  for (int chair = 0; chair < CGameTable::kChairs; ++chair) {
    const int count = t.m_vwPlayingCardsCount[chair];
    if (count > maxCards) return Fail("chair %d holds %d cards", chair, count);
    total += count;
    const uint8_t* row = t.m_bHandCardData[chair];
    int known = 0;
    for (int i = 0; i < count; ++i) known += row[i] != 0 ? 1 : 0;
    for (int i = count; i < maxCards; ++i) {
      if (row[i] != 0)
        return Fail("chair %d: card 0x%02X after its %d cards", chair, row[i], count);
    }
    if (known == 0) continue;  // a hand the client does not see
    // Of another player's hand the client sees only the bottom cards its landlord took.
    if (known != count && !OnlyBottomCardsKnown(t, gameStatus, chair, row, count)) {
      return Fail("chair %d: %d of its %d cards known", chair, known, count);
    }
    for (int i = 0; i < count; ++i) {
      if (row[i] == 0) continue;
      if (!IsDeckCard(row[i])) return Fail("chair %d: 0x%02X is not a card", chair, row[i]);
      int& holder = holders.chair[DeckIndex(row[i])];
      if (holder >= 0) {
        return Fail("card 0x%02X held by chairs %d and %d", row[i], holder, chair);
      }
      holder = chair;
    }
  }

  const bool calling = gameStatus == STATUS_SCORE || gameStatus == STATUS_DOUBLE_SCORE;
  if (total + (calling ? 3 : 0) > kDeckSize) return Fail("%d cards in the hands", total);

  // The turn belongs to the hand being played (or just ended); while a new hand is called
  // it may still be the last one's.
  if (gameStatus == STATUS_PLAYING || gameStatus == STATUS_FREE) {
    for (int i = 0; i < t.m_bTurnCardCount; ++i) {
      const uint8_t card = t.m_bTurnCardData[i];
      if (!IsDeckCard(card)) return Fail("turn card 0x%02X is not a card", card);
      const int holder = holders.chair[DeckIndex(card)];
      if (holder >= 0) return Fail("turn card 0x%02X still in chair %d's hand", card, holder);
    }
  }

  // Once the landlord is known the bottom cards are his.
  const bool landlordKnown = gameStatus == STATUS_BRIGHT || gameStatus == STATUS_PLAYING;
  if (landlordKnown && t.m_wBankerUser < CGameTable::kChairs) {
    for (uint8_t card : t.m_bBottomCards) {
      if (card == 0) continue;
      if (!IsDeckCard(card)) return Fail("bottom card 0x%02X is not a card", card);
      const int holder = holders.chair[DeckIndex(card)];
      if (holder >= 0 && holder != t.m_wBankerUser) {
        return Fail("bottom card 0x%02X in chair %d's hand, landlord %d", card, holder,
                    t.m_wBankerUser);
      }
    }
  }
  return TableCheckResult{};
}

bool VerifyTableConsistency(CLandlordGame& game, const char* after) {
#ifdef NDEBUG
  (void)game;
  (void)after;
  return true;
#else
  const TableCheckResult result = CheckTableConsistency(game.GetGameTable(), game.m_bGameStatus);
  if (!result.ok) {
    engine::log("table model inconsistent after %s: %s", after != nullptr ? after : "?",
                result.problem.c_str());
  }
  return result.ok;
#endif
}
