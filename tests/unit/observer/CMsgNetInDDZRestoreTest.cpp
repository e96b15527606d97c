// The restored table (23/101), read by the status the table model holds when it arrives,
// for the classic and the wildcard game.
#include <gtest/gtest.h>

#include <algorithm>

#include "CMsgNetInDDZTestFixture.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/WildcardRecords.h"

namespace ddztest {
namespace {

class RestoreTest : public GameMessageFixture {
 protected:
  template <typename T>
  bool Scene(uint8_t status, const T& record, size_t length = sizeof(T)) {
    Game()->m_bGameStatus = status;
    return DeliverImage(23, 101, record, length);
  }
  // The trustee events posted, as (chair, flag) at the moment of posting.
  std::vector<std::pair<int, int>> TrusteePosts(bool wildcard) {
    std::vector<std::pair<int, int>> out;
    for (const Posted& p : recorder_.posted) {
      if (p.id != EN_NOTIFY_USER_TRUSTEE) continue;
      const CMD_C_UserTrustee& e = wildcard ? p.table.m_LzTrustee : p.table.m_Trustee;
      out.push_back({e.wChairID, e.wTrustee});
    }
    return out;
  }
  static const std::vector<EN_NOTIFY_ID> kReturnAndOneTrustee;
};

const std::vector<EN_NOTIFY_ID> RestoreTest::kReturnAndOneTrustee = {EN_NOTIFY_USER_RETURN,
                                                                     EN_NOTIFY_USER_TRUSTEE};

TEST_F(RestoreTest, ClassicEveryStatus) {
  EnterRoom(CLandlordGame::kKindClassic, 1);
  const std::vector<uint8_t> own = DeckSlice(17, 17);

  // Free: the base score only, nothing posted.
  ASSERT_TRUE(Scene(STATUS_FREE, CMD_S_StatusFree{250}));
  EXPECT_EQ(Game()->m_lBaseScore, 250);
  EXPECT_TRUE(recorder_.posted.empty());

  // Calling: counts from the own row, a multiple of 0 read as 1.
  CMD_S_StatusScore score{};
  score.lBaseScore = 10;
  score.wCurrentUser = 2;
  score.bScoreInfo[0] = CALL_REFUSED;
  std::copy(own.begin(), own.end(), score.bCardData[1]);
  score.bUserTrustee[2] = 1;
  Table().m_bHandCardData[0][3] = 0x4F;  // stale: rows are cleared first
  ASSERT_TRUE(Scene(STATUS_SCORE, score));
  EXPECT_EQ(recorder_.Ids(), kReturnAndOneTrustee);
  EXPECT_EQ(TrusteePosts(false), (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_SCORE);  // the status is not changed
  EXPECT_EQ(Table().m_wMultiple, 1);
  EXPECT_EQ(Game()->m_lBaseScore, 10);
  EXPECT_EQ(Table().m_wCurrentUser, 2);
  EXPECT_EQ(Table().m_bCallState[0], CALL_REFUSED);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Table().m_vwPlayingCardsCount[c], 17);
  EXPECT_TRUE(std::equal(own.begin(), own.end(), Table().m_bHandCardData[1]));
  EXPECT_EQ(Table().m_bHandCardData[0][3], 0);
  ExpectConsistent();

  // Grabbing: landlord and multiple, rows at 15.
  CMD_S_StatusDoubleScore dbl{};
  dbl.wLandUser = 0;
  dbl.lBaseScore = 20;
  dbl.bLandScore = 2;
  dbl.wCurrentUser = 1;
  dbl.bScoreInfo[0] = CALL_CALLED;
  std::copy(own.begin(), own.end(), dbl.bCardData[1]);
  dbl.bUserTrustee[0] = 1;
  recorder_.Clear();
  ASSERT_TRUE(Scene(STATUS_DOUBLE_SCORE, dbl));
  EXPECT_EQ(recorder_.Ids(), kReturnAndOneTrustee);
  EXPECT_EQ(TrusteePosts(false), (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(Table().m_wBankerUser, 0);
  EXPECT_EQ(Table().m_wMultiple, 2);
  EXPECT_EQ(Game()->m_lBaseScore, 20);
  EXPECT_TRUE(std::equal(own.begin(), own.end(), Table().m_bHandCardData[1]));
  ExpectConsistent();

  // Bright and playing: everything of the table, each row by its own count.
  for (uint8_t status : {STATUS_BRIGHT, STATUS_PLAYING}) {
    SCOPED_TRACE(static_cast<int>(status));
    CMD_S_StatusPlay play{};
    play.wLandUser = 1;
    play.lBaseScore = 30;
    play.bLandScore = 6;
    play.wLastOutUser = 0;
    play.wCurrentUser = 1;
    play.bBackCard[0] = 0x3D;
    play.bBackCard[1] = 0x4E;
    play.bBackCard[2] = 0x4F;
    std::copy(own.begin(), own.begin() + 15, play.bCardData[1]);
    play.bCardCount[0] = 12;
    play.bCardCount[1] = 15;
    play.bCardCount[2] = 17;
    play.bTurnCardCount = 2;
    play.bTurnCardData[0] = 0x2C;  // chair 0's pair of queens (rows of others are unknown)
    play.bTurnCardData[1] = 0x0C;
    play.bUserTrustee[1] = 1;
    play.bBrightCard = 1;
    recorder_.Clear();
    ASSERT_TRUE(Scene(status, play));
    EXPECT_EQ(recorder_.Ids(), kReturnAndOneTrustee);
    EXPECT_EQ(TrusteePosts(false), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(Table().m_wBankerUser, 1);
    EXPECT_EQ(Table().m_wMultiple, 6);
    EXPECT_EQ(Table().m_wLastOutUser, 0);
    EXPECT_EQ(Table().m_bBottomCards[2], 0x4F);
    EXPECT_EQ(Table().m_vwPlayingCardsCount[0], 12);
    EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 15);
    EXPECT_TRUE(std::equal(own.begin(), own.begin() + 15, Table().m_bHandCardData[1]));
    EXPECT_EQ(Table().m_bHandCardData[1][15], 0);
    EXPECT_EQ(Table().m_bTurnCardCount, 2);
    EXPECT_EQ(Table().m_bTurnCardType, CT_Double);
    EXPECT_EQ(Table().m_bShowCards, 1);
    EXPECT_EQ(Game()->m_lBaseScore, 30);
    ExpectConsistent();
  }

  // A status no table is restored in, and a body shorter than its record: nothing.
  const CGameTable before = Table();
  recorder_.Clear();
  ASSERT_TRUE(Scene(7, CMD_S_StatusPlay{}));
  ASSERT_TRUE(Scene(STATUS_PLAYING, CMD_S_StatusPlay{}, 60));
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_EQ(std::memcmp(&before, &Table(), sizeof(CGameTable)), 0);
}

TEST_F(RestoreTest, WildcardEveryStatus) {
  EnterRoom(CLandlordGame::kKindWildcard, 0);
  const std::vector<uint8_t> own = DeckSlice(0, 17);

  ASSERT_TRUE(Scene(STATUS_FREE, CMD_S_StatusFree{40}));
  EXPECT_EQ(Game()->m_lBaseScore, 40);
  EXPECT_TRUE(recorder_.posted.empty());

  // Calling: a 16-bit multiple, and the byte at 76 kept as the call step.
  CMD_LZ_S_StatusScore score{};
  score.wLandScore = 0;
  score.lBaseScore = 11;
  score.wCurrentUser = 1;
  std::copy(own.begin(), own.end(), score.bCardData[0]);
  score.bKeep = 9;
  ASSERT_TRUE(Scene(STATUS_SCORE, score));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_USER_RETURN});
  EXPECT_EQ(Table().m_wMultiple, 1);
  EXPECT_EQ(Table().m_bCallStep, 9);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[2], 17);
  EXPECT_EQ(Game()->m_lBaseScore, 11);
  // The trustee event of the wildcard game ends at chair 2's flag.
  EXPECT_EQ(Table().m_LzTrustee.wChairID, 2);

  // Doubling: the base score first, the multiple at 76.
  CMD_LZ_S_StatusDoubleScore dbl{};
  dbl.lBaseScore = 12;
  dbl.wCurrentUser = 2;
  dbl.bScoreInfo[1] = CALL_CALLED;
  std::copy(own.begin(), own.end(), dbl.bCardData[0]);
  dbl.bUserTrustee[1] = 1;
  dbl.wLandScore = 300;
  recorder_.Clear();
  ASSERT_TRUE(Scene(STATUS_DOUBLE_SCORE, dbl));
  EXPECT_EQ(recorder_.Ids(), kReturnAndOneTrustee);
  EXPECT_EQ(TrusteePosts(true), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(Table().m_wMultiple, 300);
  EXPECT_EQ(Game()->m_lBaseScore, 12);
  EXPECT_EQ(Table().m_bCallState[1], CALL_CALLED);

  // Playing: the wildcard and the replaced turn.
  CMD_LZ_S_StatusPlay play{};
  play.wLandUser = 0;
  play.lBaseScore = 13;
  play.wLandScore = 4;
  play.wLastOutUser = 2;
  play.wCurrentUser = 0;
  play.bBackCard[0] = 0x3D;
  std::copy(own.begin(), own.end(), play.bCardData[0]);
  play.bCardCount[0] = 17;
  play.bCardCount[1] = 17;
  play.bCardCount[2] = 14;
  play.bTurnCardCount = 3;
  play.bTurnCardData[0] = 0x39;  // two nines and a wildcard 8, read as three nines
  play.bTurnCardData[1] = 0x29;
  play.bTurnCardData[2] = 0x38;
  play.bTurnChangeCardData[0] = 0x39;
  play.bTurnChangeCardData[1] = 0x29;
  play.bTurnChangeCardData[2] = 0x09;
  play.bLaiziCard = 0x18;
  recorder_.Clear();
  ASSERT_TRUE(Scene(STATUS_PLAYING, play));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_USER_RETURN});
  EXPECT_EQ(Table().m_bLzCard, 0x18);
  EXPECT_EQ(Game()->GetGameLogiclz().GetLaiZiCard(), 8);
  EXPECT_EQ(Table().m_bTurnReplaceCard[2], 0x09);
  EXPECT_EQ(Table().m_bTurnCardData[2], 0x38);
  EXPECT_EQ(Table().m_bTurnCardType, LCT_Three);
  EXPECT_EQ(Table().m_wMultiple, 4);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[2], 14);
  ExpectConsistent();

  // A wildcard table in STATUS_BRIGHT is not restored.
  const CGameTable before = Table();
  recorder_.Clear();
  ASSERT_TRUE(Scene(STATUS_BRIGHT, play));
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_EQ(std::memcmp(&before, &Table(), sizeof(CGameTable)), 0);
}

}  // namespace
}  // namespace ddztest
