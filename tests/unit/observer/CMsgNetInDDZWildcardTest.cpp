// The wildcard game's messages through the hub: a whole hand, from the deal to the
// settlement, with the wildcard's replacements on the table.
#include <gtest/gtest.h>

#include <algorithm>

#include "CMsgNetInDDZTestFixture.h"
#include "protocol/records/WildcardRecords.h"

namespace ddztest {
namespace {

class WildcardGameTest : public GameMessageFixture {
 protected:
  std::vector<uint8_t> Row(int chair) {
    return std::vector<uint8_t>(Table().m_bHandCardData[chair],
                                Table().m_bHandCardData[chair] + 20);
  }
};

TEST_F(WildcardGameTest, WholeHand) {
  EnterRoom(CLandlordGame::kKindWildcard, 1);
  CCardRecordData::getInstance()->resetCardRiverInfo();
  recorder_.Clear();

  // Deal: chair 1 (own) holds deck[17..34).
  CMD_LZ_S_SendAllCard deal{};
  deal.wCurrentUser = 2;
  const std::vector<uint8_t> own = DeckSlice(17, 17);
  std::copy(own.begin(), own.end(), deal.bCardData[1]);
  ASSERT_TRUE((Deliver<17, 300>(deal)));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_SEND_CARD});
  ASSERT_EQ(recorder_.sent.size(), 1u);
  EXPECT_EQ(recorder_.sent[0].sub, 8);
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_SCORE);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Table().m_vwPlayingCardsCount[c], 17);

  // Call byte 1 refuses and keeps the table calling; byte 0 refuses and moves it on.
  ASSERT_TRUE((Deliver<17, 301>(CMD_LZ_S_LandScore{2, 0, 1, 1})));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_SCORE);
  EXPECT_EQ(Table().m_bCallState[2], CALL_REFUSED);
  ASSERT_TRUE((Deliver<17, 301>(CMD_LZ_S_LandScore{0, 1, 1, 0})));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_DOUBLE_SCORE);
  EXPECT_EQ(Table().m_bCallState[0], CALL_REFUSED);
  // A call outside the calling is ignored.
  ASSERT_TRUE((Deliver<17, 301>(CMD_LZ_S_LandScore{1, 2, 3, 3})));
  EXPECT_EQ(Table().m_bCallState[1], CALL_NONE);
  // Doubling, as a classic grab.
  ASSERT_TRUE((Deliver<17, 309>(CMD_LZ_S_UserDouble{1, 2, 1, 2})));
  EXPECT_EQ(Table().m_bCallState[1], CALL_GRABBED);
  EXPECT_EQ(Table().m_wMultiple, 2);

  // Bright start names the landlord only: the hand stays, nothing is posted.
  recorder_.Clear();
  ASSERT_TRUE((Deliver<17, 306>(CMD_LZ_S_BrightStart{1, 2, 0})));
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_BRIGHT);
  EXPECT_EQ(Table().m_wBankerUser, 1);
  EXPECT_EQ(Table().m_wCurrentUser, 1);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 17);
  // The open-hand answer is accepted and changes nothing.
  const CGameTable before = Table();
  ASSERT_TRUE((Deliver<17, 307>(CMD_LZ_S_BrightCard{})));
  EXPECT_EQ(std::memcmp(&before, &Table(), sizeof(CGameTable)), 0);

  // Game start: bottom cards to the landlord, the wildcard rank 7.
  CMD_LZ_S_GameStart start{};
  start.wLandUser = 1;
  start.bLandScore = 2;
  start.wCurrentUser = 1;
  start.bBackCard[0] = 0x3D;
  start.bBackCard[1] = 0x4E;
  start.bBackCard[2] = 0x4F;
  start.bLaiziCard = 0x27;
  ASSERT_TRUE((Deliver<17, 302>(start)));
  EXPECT_EQ(recorder_.Ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_CARD_RIVER, EN_NOTIFY_GAME_START}));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_PLAYING);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 20);
  EXPECT_EQ(Table().m_bHandCardData[1][19], 0x4F);
  EXPECT_EQ(Table().m_bLzCard, 0x27);
  EXPECT_EQ(Game()->GetGameLogiclz().GetLaiZiCard(), 7);
  EXPECT_EQ(CCardRecordData::getInstance()->count(13), 0);
  ExpectConsistent();

  // A pair: a held 5 and the wildcard 0x27 read as a 5.
  CMD_LZ_S_OutCard play{};
  play.bCardCount = 2;
  play.wCurrentUser = 2;
  play.wOutCardUser = 1;
  play.bCardData[0] = 0x15;
  play.bCardData[1] = 0x27;
  play.bChangeCardData[0] = 0x15;
  play.bChangeCardData[1] = 0x05;
  recorder_.Clear();
  ASSERT_TRUE(DeliverImage(17, 303, play, sizeof(play)));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_OUT_CARD});
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 18);
  const std::vector<uint8_t> row = Row(1);
  EXPECT_EQ(std::find(row.begin(), row.end(), 0x27), row.end());
  EXPECT_EQ(Table().m_bTurnCardData[1], 0x27);
  EXPECT_EQ(Table().m_bTurnReplaceCard[1], 0x05);
  EXPECT_EQ(Table().m_bTurnCardType, LCT_Double);
  ExpectConsistent();

  // Passes: the turn stays until one ends the round.
  ASSERT_TRUE((Deliver<17, 304>(CMD_LZ_S_PassCard{0, 0, 2, 0})));
  EXPECT_EQ(Table().m_bTurnCardCount, 2);
  ASSERT_TRUE((Deliver<17, 304>(CMD_LZ_S_PassCard{1, 0, 0, 1})));
  EXPECT_EQ(Table().m_bTurnCardCount, 0);
  EXPECT_EQ(Table().m_wCurrentUser, 1);

  // Settlement into the wildcard record; the left cards are packed.
  CMD_LZ_S_GameEnd end{};
  end.lGameScore[0] = -2;
  end.lGameScore[1] = 4;
  end.lGameScore[2] = -2;
  end.bCardCount[0] = 2;
  end.bCardCount[1] = 1;
  end.bCardCount[2] = 1;
  const uint8_t packed[] = {0x01, 0x02, 0x3D, 0x3C};
  std::copy(std::begin(packed), std::end(packed), end.bCardData);
  recorder_.Clear();
  ASSERT_TRUE((Deliver<17, 305>(end)));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_GAME_END});
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_FREE);
  EXPECT_EQ(std::memcmp(&Table().m_LzGameEnd, &end, sizeof(end)), 0);
  EXPECT_EQ(Table().m_bHandCardData[0][0], 0x01);
  EXPECT_EQ(Table().m_bHandCardData[0][1], 0x02);
  EXPECT_EQ(Table().m_bHandCardData[1][0], 0x3D);
  EXPECT_EQ(Table().m_bHandCardData[2][0], 0x3C);
  EXPECT_EQ(Game()->GamePlayerInfo(kOwnUser)->dwWinCount, 1u);
}

TEST_F(WildcardGameTest, GameStartWithABadLandlordCountAsksForTheWholeTable) {
  EnterRoom(CLandlordGame::kKindWildcard, 0);
  CMD_LZ_S_SendAllCard deal{};
  const std::vector<uint8_t> own = DeckSlice(0, 17);
  std::copy(own.begin(), own.end(), deal.bCardData[0]);
  ASSERT_TRUE((Deliver<17, 300>(deal)));
  Table().m_vwPlayingCardsCount[0] = 14;  // 14 + 3 is neither 16 nor 20
  recorder_.Clear();
  CMD_LZ_S_GameStart start{};
  start.bBackCard[0] = 0x3D;
  start.bBackCard[1] = 0x4E;
  start.bBackCard[2] = 0x4F;
  start.bLaiziCard = 0x03;
  ASSERT_TRUE((Deliver<17, 302>(start)));
  EXPECT_TRUE(recorder_.posted.empty());
  ASSERT_EQ(recorder_.sent.size(), 1u);
  EXPECT_EQ(recorder_.sent[0].main, 23);
  EXPECT_EQ(recorder_.sent[0].sub, 1);
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_PLAYING);
  EXPECT_EQ(Game()->GetGameLogiclz().GetLaiZiCard(), 3);
}

}  // namespace
}  // namespace ddztest
