// The classic game's messages through the hub: a whole hand, the answers to a deal or a
// landlord's hand that does not add up, and the single-record messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "CMsgNetInDDZTestFixture.h"
#include "engine/core/Log.h"
#include "protocol/records/LandlordRecords.h"

namespace ddztest {
namespace {

class ClassicGameTest : public GameMessageFixture {
 protected:
  // Chair 0 holds deck[0..17), chair 1 deck[17..34), chair 2 deck[34..51); the bottom
  // cards are the last three. The server fills only the own row.
  CMD_S_SendAllCard Deal(uint16_t ownChair, uint16_t firstChair) {
    CMD_S_SendAllCard deal{};
    deal.wCurrentUser = firstChair;
    const std::vector<uint8_t> own = DeckSlice(17 * ownChair, 17);
    std::copy(own.begin(), own.end(), deal.bCardData[ownChair]);
    return deal;
  }
  bool Play(uint16_t player, uint16_t next, std::vector<uint8_t> cards) {
    CMD_S_OutCard play{};
    play.bCardCount = static_cast<uint8_t>(cards.size());
    play.wCurrentUser = next;
    play.wOutCardUser = player;
    std::copy(cards.begin(), cards.end(), play.bCardData);
    return DeliverImage(17, 103, play, kOutCardHeadSize + cards.size());
  }
  bool Pass(uint16_t passer, uint16_t next, bool newRound) {
    CMD_S_PassCard pass{};
    pass.bNewTurn = newRound ? 1 : 0;
    pass.wPassUser = passer;
    pass.wCurrentUser = next;
    return Deliver<17, 104>(pass);
  }
  std::vector<uint8_t> Row(int chair) {
    return std::vector<uint8_t>(Table().m_bHandCardData[chair],
                                Table().m_bHandCardData[chair] + 20);
  }
  static std::vector<uint8_t> Padded(std::vector<uint8_t> cards) {
    cards.resize(20, 0);
    return cards;
  }
};

TEST_F(ClassicGameTest, WholeHand) {
  EnterRoom(CLandlordGame::kKindClassic, 0);
  CCardRecordData::getInstance()->resetCardRiverInfo();
  recorder_.Clear();

  // Deal: 17 cards, chair 1 calls first; acknowledged with an empty 17/8.
  ASSERT_TRUE((Deliver<17, 100>(Deal(0, 1))));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_SEND_CARD});
  EXPECT_EQ(recorder_.posted[0].value, 0u);
  ASSERT_EQ(recorder_.sent.size(), 1u);
  EXPECT_EQ(recorder_.sent[0].main, 17);
  EXPECT_EQ(recorder_.sent[0].sub, 8);
  EXPECT_TRUE(recorder_.sent[0].body.empty());
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_SCORE);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Table().m_vwPlayingCardsCount[c], 17);
  EXPECT_EQ(Table().m_wDealCount, 17);
  EXPECT_EQ(Table().m_wBankerUser, 0xFFFF);
  EXPECT_EQ(Table().m_wCurrentUser, 1);
  EXPECT_EQ(Table().m_wMultiple, 1);
  EXPECT_EQ(Row(0), Padded(DeckSlice(0, 17)));
  EXPECT_EQ(Row(1), Padded({}));
  ExpectConsistent();

  // Calls: chair 1 does not call (the table keeps calling), chair 2 calls.
  ASSERT_TRUE((Deliver<17, 101>(CMD_S_LandScore{1, 2, 1, 0})));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_SCORE);
  EXPECT_EQ(Table().m_bCallState[1], CALL_REFUSED);
  ASSERT_TRUE((Deliver<17, 101>(CMD_S_LandScore{2, 0, 1, 1})));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_DOUBLE_SCORE);
  EXPECT_EQ(Table().m_bCallState[2], CALL_CALLED);
  EXPECT_EQ(Table().m_wLastOutUser, 2);
  EXPECT_EQ(Table().m_wCurrentUser, 0);

  // Grabs: chair 0 grabs (multiple 2), chair 1 refuses.
  ASSERT_TRUE((Deliver<17, 109>(CMD_S_GrabLandlord{0, 1, 1, 2})));
  ASSERT_TRUE((Deliver<17, 109>(CMD_S_GrabLandlord{1, 2, 0, 2})));
  EXPECT_EQ(Table().m_bCallState[0], CALL_GRABBED);
  EXPECT_EQ(Table().m_bCallState[1], CALL_NOT_GRABBED);
  EXPECT_EQ(Table().m_bGrabFlag, 0);
  EXPECT_EQ(Table().m_wMultiple, 2);
  EXPECT_EQ(Table().m_wLastOutUser, 1);

  // Bright start: the own chair is the landlord and takes the bottom cards; the card
  // recorder counts them as seen.
  recorder_.Clear();
  CMD_S_BrightStart bright{0, 2, {0x3D, 0x4E, 0x4F}};
  ASSERT_TRUE((Deliver<17, 106>(bright)));
  EXPECT_EQ(recorder_.Ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_CARD_RIVER, EN_NOTIFY_BRIGHT_START}));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_BRIGHT);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[0], 20);
  std::vector<uint8_t> landlordHand = DeckSlice(0, 17);
  landlordHand.insert(landlordHand.end(), {0x3D, 0x4E, 0x4F});
  EXPECT_EQ(Row(0), landlordHand);
  EXPECT_EQ(Table().m_wCurrentUser, 0);
  EXPECT_EQ(CCardRecordData::getInstance()->count(12), 3);  // K
  EXPECT_EQ(CCardRecordData::getInstance()->count(13), 0);  // small joker
  EXPECT_EQ(CCardRecordData::getInstance()->count(0), 4);   // A
  ExpectConsistent();

  // Game start with open cards: the landlord's row is the sent hand, the turn is empty.
  CMD_S_GameStart start{};
  start.wLandUser = 0;
  start.bLandScore = 4;
  start.wCurrentUser = 0;
  start.bBrightCard = 1;
  std::vector<uint8_t> sorted = landlordHand;
  CGameLogic::Logic()->SortCardList(sorted.data(), 20, 0);
  std::copy(sorted.begin(), sorted.end(), start.bLandCardData);
  Table().m_bTurnCardCount = 3;  // left from an earlier hand
  recorder_.Clear();
  ASSERT_TRUE((Deliver<17, 102>(start)));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_GAME_START});
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_PLAYING);
  EXPECT_EQ(Table().m_bShowCards, 1);
  EXPECT_EQ(Row(0), sorted);
  EXPECT_EQ(Table().m_bTurnCardCount, 0);
  EXPECT_EQ(Table().m_wMultiple, 4);
  EXPECT_EQ(Table().m_wLastOutUser, 0);
  ExpectConsistent();

  // Plays: the landlord's pair of threes, then chair 1's pair of fives.
  recorder_.Clear();
  ASSERT_TRUE((Play(0, 1, {0x13, 0x03})));
  EXPECT_EQ(Table().m_vwPlayingCardsCount[0], 18);
  const std::vector<uint8_t> row0 = Row(0);
  EXPECT_EQ(std::count(row0.begin(), row0.begin() + 18, 0), 0);  // moved to the front
  EXPECT_EQ(std::count(row0.begin() + 18, row0.end(), 0), 2);
  EXPECT_EQ(std::find(row0.begin(), row0.end(), 0x13), row0.end());
  EXPECT_EQ(Table().m_bTurnCardType, CT_Double);
  EXPECT_EQ(Table().m_bTurnCardCount, 2);
  EXPECT_EQ(Table().m_wCurrentUser, 1);
  ASSERT_TRUE((Play(1, 2, {0x25, 0x15})));
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 15);
  EXPECT_EQ(Row(1), Padded({}));
  EXPECT_EQ(Table().m_bTurnCardData[0], 0x25);
  EXPECT_EQ(Table().m_wLastOutUser, 1);
  EXPECT_EQ(recorder_.Ids(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_OUT_CARD, EN_NOTIFY_OUT_CARD}));
  ExpectConsistent();

  // A pass without the new-round flag keeps the turn; with it the next player leads.
  ASSERT_TRUE((Pass(2, 0, false)));
  EXPECT_EQ(Table().m_bTurnCardCount, 2);
  EXPECT_EQ(Table().m_bTurnCardType, CT_Double);
  EXPECT_EQ(Table().m_wCurrentUser, 0);
  ASSERT_TRUE((Pass(0, 1, true)));
  EXPECT_EQ(Table().m_bTurnCardCount, 0);
  EXPECT_EQ(Table().m_bTurnCardType, 0);
  EXPECT_EQ(Table().m_bTurnCardData[0], 0);
  EXPECT_EQ(Table().m_wLastOutUser, 0);
  ASSERT_TRUE((Play(1, 2, {0x16})));
  EXPECT_EQ(Table().m_bTurnCardType, CT_Single);
  ExpectConsistent();

  // Settlement: the left cards are packed, chair 1's right after chair 0's 18.
  const std::vector<uint8_t> ownRow = Row(0);
  const std::vector<uint8_t> left0(ownRow.begin(), ownRow.begin() + 18);
  std::vector<uint8_t> left1 = DeckSlice(17, 17);
  left1.erase(std::remove_if(left1.begin(), left1.end(),
                             [](uint8_t c) { return c == 0x15 || c == 0x25 || c == 0x16; }),
              left1.end());
  const std::vector<uint8_t> left2 = DeckSlice(34, 17);
  CMD_S_GameEnd end{};
  end.lGameScore[0] = -8;
  end.lGameScore[1] = 4;
  end.lGameScore[2] = 4;
  end.bCardCount[0] = 18;
  end.bCardCount[1] = static_cast<uint8_t>(left1.size());
  end.bCardCount[2] = 17;
  std::vector<uint8_t> packed = left0;
  packed.insert(packed.end(), left1.begin(), left1.end());
  packed.insert(packed.end(), left2.begin(), left2.end());
  ASSERT_LE(packed.size(), sizeof(end.bCardData));
  std::copy(packed.begin(), packed.end(), end.bCardData);
  recorder_.Clear();
  ASSERT_TRUE((Deliver<17, 105>(end)));
  EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_GAME_END});
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_FREE);
  EXPECT_EQ(std::memcmp(&Table().m_GameEnd, &end, sizeof(end)), 0);
  EXPECT_EQ(Row(1), Padded(left1));
  EXPECT_EQ(Row(2), Padded(left2));
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 14);  // counts are not changed
  EXPECT_EQ(Table().m_vwPlayingCardsCount[2], 17);
  // The round is counted in the user records: chair 0 lost, chairs 1 and 2 won.
  EXPECT_EQ(Game()->GamePlayerInfo(kOwnUser)->dwLostCount, 1u);
  EXPECT_EQ(Game()->GamePlayerInfo(kTable, 1)->dwWinCount, 1u);
  EXPECT_EQ(Game()->GamePlayerInfo(kTable, 2)->dwWinCount, 1u);
  ExpectConsistent();
  EXPECT_TRUE(recorder_.sent.empty());  // only a deal is acknowledged
}

// A deal without own cards, and a landlord's hand that holds neither 16 nor 20 cards after
// the bottom cards, are answered by a request for the whole table instead.
TEST_F(ClassicGameTest, BadDealAndBadLandlordCountAskForTheWholeTable) {
  EnterRoom(CLandlordGame::kKindClassic, 0);
  const Bytes infoBody = {0};

  ASSERT_TRUE((Deliver<17, 100>(Deal(1, 2))));  // the own row (chair 0) is empty
  ASSERT_EQ(recorder_.sent.size(), 1u);
  EXPECT_EQ(recorder_.sent[0].main, 23);
  EXPECT_EQ(recorder_.sent[0].sub, 1);
  EXPECT_EQ(recorder_.sent[0].body, infoBody);
  EXPECT_TRUE(recorder_.posted.empty());

  struct Case {
    const char* name;
    uint16_t landlordCount;
    bool slotAfterCountFilled;
    bool answersWithInfo;
    uint16_t countAfter;
  } cases[] = {
      {"17 cards take the bottom cards", 17, false, false, 20},
      {"13 cards make 16", 13, false, false, 16},
      {"15 cards make 18", 15, false, true, 18},
      {"a filled slot after the count adds nothing", 17, true, true, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE((Deliver<17, 100>(Deal(0, 0))));
    Table().m_vwPlayingCardsCount[1] = c.landlordCount;
    if (c.slotAfterCountFilled) Table().m_bHandCardData[1][c.landlordCount] = 0x2D;
    recorder_.Clear();
    ASSERT_TRUE((Deliver<17, 106>(CMD_S_BrightStart{1, 2, {0x3D, 0x4E, 0x4F}})));
    EXPECT_EQ(Table().m_vwPlayingCardsCount[1], c.countAfter);
    EXPECT_EQ(Game()->m_bGameStatus, STATUS_BRIGHT);
    if (c.answersWithInfo) {
      EXPECT_TRUE(recorder_.posted.empty());
      ASSERT_EQ(recorder_.sent.size(), 1u);
      EXPECT_EQ(recorder_.sent[0].sub, 1);
      EXPECT_EQ(recorder_.sent[0].body, infoBody);
    } else {
      EXPECT_TRUE(recorder_.sent.empty());
      // Another chair is the landlord: the card recorder is not touched.
      EXPECT_EQ(recorder_.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_BRIGHT_START});
    }
  }
}

TEST_F(ClassicGameTest, CallsPlaysAndIgnoredMessages) {
  EnterRoom(CLandlordGame::kKindClassic, 2);
  ASSERT_TRUE((Deliver<17, 100>(Deal(2, 0))));

  // The calling is over when the next chair is none, whatever the call byte says.
  ASSERT_TRUE((Deliver<17, 101>(CMD_S_LandScore{0, 0xFFFF, 3, 0})));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_PLAYING);
  EXPECT_EQ(Table().m_wMultiple, 3);
  // A call outside the calling is ignored.
  recorder_.Clear();
  ASSERT_TRUE((Deliver<17, 101>(CMD_S_LandScore{1, 2, 9, 1})));
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_EQ(Table().m_wMultiple, 3);
  EXPECT_EQ(Table().m_bCallState[1], CALL_NONE);

  // A play of two cards by a player with one card left leaves it 0 cards, not 65535.
  Table().m_vwPlayingCardsCount[1] = 1;
  ASSERT_TRUE((Play(1, 2, {0x22, 0x12})));
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 0);
  // A play of no cards changes nothing and posts nothing.
  recorder_.Clear();
  ASSERT_TRUE((Play(0, 1, {})));
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_EQ(Table().m_wCurrentUser, 2);

  // A message whose class is not the one its sub command names is logged and ignored;
  // the status the game start sets before that check stays.
  Game()->m_bGameStatus = STATUS_BRIGHT;
  net_recv::CSingleTypeNetRecvMessage<CMD_S_PassCard, 17, 104> wrong;
  wrong.wSubCmdID = 102;
  engine::LogCapture log;
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(EN_NOTIFY_IN_NET_MSG, static_cast<CNetMsg*>(&wrong), false, 0));
  EXPECT_TRUE(log.contains("error of dynamic_cast< CMD_S_GameStart const * const >(msg) "));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_PLAYING);
  EXPECT_TRUE(recorder_.posted.empty());

  // Without a current room of a card game every message is ignored.
  Game()->m_wCurServerID = 99;
  ASSERT_TRUE((Deliver<17, 100>(Deal(2, 0))));
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_PLAYING);
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_TRUE(recorder_.sent.empty());
}

// Messages of one record: what each stores and posts, with which value.
TEST_F(ClassicGameTest, SingleRecordMessages) {
  EnterRoom(CLandlordGame::kKindClassic, 0);
  ASSERT_TRUE((Deliver<17, 100>(Deal(0, 0))));
  recorder_.Clear();

  ASSERT_TRUE((Deliver<17, 4>(CMD_C_UserTrustee{2, 1})));
  ASSERT_TRUE((Deliver<17, 110>(CMD_S_RandomTask{2, 7, 3, 0, 500})));
  ASSERT_TRUE((Deliver<17, 111>(CMD_S_RandomTask_Finish{700})));
  ASSERT_TRUE((Deliver<17, 113>(CMD_S_MatchCellScore{-40})));
  CMD_S_SendAllCard all = Deal(0, 0);
  std::copy_n(CGameLogic::m_cbCardData + 17, 17, all.bCardData[1]);
  ASSERT_TRUE((Deliver<17, 114>(all)));
  ASSERT_TRUE((Deliver<17, 115>(CMD_S_UserOffline{1, 1})));
  // The played-cards summary: one A and both jokers played; the own hand holds 4 A.
  CMD_S_CardRiver river{};
  river.bCount[0] = 1;
  river.bCount[13] = 1;
  river.bCount[14] = 1;
  ASSERT_TRUE((Deliver<17, 112>(river)));

  ASSERT_EQ(recorder_.Ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_USER_TRUSTEE, EN_NOTIFY_RANDOM_TASK,
                                       EN_NOTIFY_RANDOM_TASK_FINISH, EN_NOTIFY_CELL_SCORE,
                                       EN_NOTIFY_DEBUG_POKER, EN_NOTIFY_USER_OFFLINE,
                                       EN_NOTIFY_CARD_RIVER}));
  EXPECT_EQ(recorder_.posted[2].value, 700u);
  EXPECT_EQ(static_cast<int32_t>(recorder_.posted[3].value), -40);
  EXPECT_EQ(recorder_.posted[0].table.m_Trustee.wChairID, 2);
  EXPECT_EQ(recorder_.posted[0].table.m_Trustee.wTrustee, 1);
  // The task is stored before it is announced.
  EXPECT_EQ(recorder_.posted[1].table.m_RandomTask.bTaskType, 2);
  EXPECT_EQ(recorder_.posted[1].table.m_RandomTask.bCardType, 7);
  EXPECT_EQ(recorder_.posted[1].table.m_RandomTask.bKeyCard, 3);
  EXPECT_EQ(recorder_.posted[1].table.m_RandomTask.lCredit, 500);
  EXPECT_EQ(std::memcmp(&Table().m_AllCards, &all, sizeof(all)), 0);
  EXPECT_EQ(Table().m_Offline.wChairID, 1);
  EXPECT_EQ(Table().m_Offline.wOffline, 1);
  // Chair 0 holds A (0x01, 0x11) and K (0x0D): A = 4 - 1 played - 2 held.
  EXPECT_EQ(CCardRecordData::getInstance()->count(0), 1);
  EXPECT_EQ(CCardRecordData::getInstance()->count(12), 3);
  EXPECT_EQ(CCardRecordData::getInstance()->count(13), 0);
  EXPECT_EQ(CCardRecordData::getInstance()->count(5), 3);  // one 6 held, none played
  EXPECT_TRUE(recorder_.sent.empty());
}

// The handler lives while any starter still needs it; stopped, messages change nothing.
TEST_F(ClassicGameTest, ReceivesWhileStartedCountsCalls) {
  EnterRoom(CLandlordGame::kKindClassic, 0);
  CMsgNetInDDZ::StartReceive();  // the fixture started it once already
  CMsgNetInDDZ::StopReceive();
  ASSERT_NE(CMsgNetInDDZ::Instance(), nullptr);
  CMsgNetInDDZ::StopReceive();
  EXPECT_EQ(CMsgNetInDDZ::Instance(), nullptr);
  ASSERT_TRUE((Deliver<17, 100>(Deal(0, 0))));
  EXPECT_TRUE(recorder_.posted.empty());
  EXPECT_EQ(Game()->m_bGameStatus, STATUS_FREE);
}

}  // namespace
}  // namespace ddztest
