// The consistency check of the table record: a table that holds together passes; each
// broken rule is found.
#include <gtest/gtest.h>

#include <functional>

#include "database/CGameTable.h"
#include "database/TableConsistency.h"

namespace {

// Status PLAYING: landlord chair 0 holds 20 cards with the bottom cards, chair 1 unknown
// (17), the own chair 2 holds 15 after a play of two that is the turn.
CGameTable PlayingTable() {
  CGameTable t;
  for (int i = 0; i < 17; ++i)
    t.m_bHandCardData[0][i] = static_cast<uint8_t>(0x01 + i % 13 + (i / 13) * 16);
  t.m_bBottomCards[0] = t.m_bHandCardData[0][17] = 0x4E;
  t.m_bBottomCards[1] = t.m_bHandCardData[0][18] = 0x4F;
  t.m_bBottomCards[2] = t.m_bHandCardData[0][19] = 0x3D;
  t.m_vwPlayingCardsCount[0] = 20;
  t.m_vwPlayingCardsCount[1] = 17;
  for (int i = 0; i < 15; ++i)
    t.m_bHandCardData[2][i] = static_cast<uint8_t>(0x21 + i % 12 + (i / 12) * 16);
  t.m_vwPlayingCardsCount[2] = 15;
  t.m_bTurnCardData[0] = 0x3A;
  t.m_bTurnCardData[1] = 0x3B;
  t.m_bTurnCardCount = 2;
  t.m_wBankerUser = 0;
  return t;
}

TEST(GameTableConsistency, ConsistentTablesPass) {
  EXPECT_TRUE(CheckTableConsistency(CGameTable(), 0).ok);
  const TableCheckResult r = CheckTableConsistency(PlayingTable(), 103);
  EXPECT_TRUE(r.ok) << r.problem;
  // While a new hand is called the turn and bottom cards may be the last hand's.
  CGameTable calling = PlayingTable();
  calling.m_bTurnCardData[0] = calling.m_bHandCardData[2][0];
  calling.m_vwPlayingCardsCount[0] = 17;
  for (int i = 17; i < 20; ++i) calling.m_bHandCardData[0][i] = 0;
  calling.m_bBottomCards[0] = calling.m_bHandCardData[2][1];
  EXPECT_TRUE(CheckTableConsistency(calling, 100).ok);
  // Another chair as landlord: the client knows only the bottom cards in its row.
  CGameTable otherLandlord = PlayingTable();
  for (int i = 0; i < 20; ++i) otherLandlord.m_bHandCardData[0][i] = 0;
  otherLandlord.m_bHandCardData[0][5] = 0x4E;
  otherLandlord.m_bHandCardData[0][9] = 0x3D;
  const TableCheckResult partly = CheckTableConsistency(otherLandlord, 103);
  EXPECT_TRUE(partly.ok) << partly.problem;
}

TEST(GameTableConsistency, BrokenRulesAreFound) {
  struct Case {
    const char* name;
    uint8_t status;
    std::function<void(CGameTable&)> breakIt;
  };
  const Case cases[] = {
      {"count above 20", 103, [](CGameTable& t) { t.m_vwPlayingCardsCount[1] = 21; }},
      {"turn count above 20", 103, [](CGameTable& t) { t.m_bTurnCardCount = 21; }},
      {"card after the count", 103, [](CGameTable& t) { t.m_bHandCardData[2][15] = 0x2D; }},
      {"row partly known", 103, [](CGameTable& t) { t.m_bHandCardData[2][3] = 0; }},
      {"landlord row partly known beyond the bottom cards", 103,
       [](CGameTable& t) { t.m_bHandCardData[0][3] = 0; }},
      {"not a card", 103, [](CGameTable& t) { t.m_bHandCardData[2][0] = 0x0E; }},
      {"card twice in one row", 103,
       [](CGameTable& t) { t.m_bHandCardData[2][1] = t.m_bHandCardData[2][0]; }},
      {"card in two rows", 103,
       [](CGameTable& t) { t.m_bHandCardData[2][0] = t.m_bHandCardData[0][0]; }},
      {"played card still held", 103,
       [](CGameTable& t) { t.m_bTurnCardData[0] = t.m_bHandCardData[2][4]; }},
      {"bottom card with a farmer", 102,
       [](CGameTable& t) { t.m_bBottomCards[0] = t.m_bHandCardData[2][2]; }},
      {"more than 54 cards", 103,
       [](CGameTable& t) {
         t.m_vwPlayingCardsCount[1] = 20;
         t.m_vwPlayingCardsCount[2] = 15;
         t.m_vwPlayingCardsCount[0] = 20;
         t.m_bHandCardData[2][15] = 0;
       }},
  };
  for (const Case& c : cases) {
    CGameTable t = PlayingTable();
    c.breakIt(t);
    const TableCheckResult r = CheckTableConsistency(t, c.status);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_FALSE(r.problem.empty()) << c.name;
  }
}

}  // namespace
