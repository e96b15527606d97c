// The room conversation through the hub: room login answer, room logon, arrivals with the
// sit state, status changes and their notifications, stand-up clearing the others, score,
// right and order changes, refused seats and team counts.
#include "CMsgNetInRoomTestFixture.h"
#include "engine/core/Log.h"

namespace roomtest {
namespace {

using P = std::pair<int, int>;

TEST_F(RoomFixture, RoomLoginAnswerPostsServerIdOrFailure) {
  CMD_GR_LoginRoomRet ret{};
  ret.wServerID = kServer;
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  ASSERT_TRUE((Deliver<100, 100>(ret)));
  ASSERT_TRUE(DeliverBody(100, 101, {}));
  ASSERT_EQ(recorder_.posted().size(), 2u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_LOGIN_ROOM_OK);
  EXPECT_EQ(recorder_.posted()[0].value, kServer);
  EXPECT_EQ(recorder_.posted()[1].id, EN_NOTIFY_LOGIN_ROOM_FAILED);
}

TEST_F(RoomFixture, RoomEntryInOrder) {
  // Room number 12 is below 1000, so this is an ordinary room, where the free own player asks for
  // a seat by sending 8/1. The match-room test uses 1000 to show the opposite.
  EnterRoom(12);
  CAppStatus::App()->SetLoginStage(CAppStatus::kStageRoom);
  // Set to a real id beforehand, so the 0 read after 7/102 shows that the logon steps cleared it.
  CAppStatus::App()->SetRejoinServer(kServer);

  ASSERT_TRUE(DeliverBody(7, 100, Bytes(4, 0)));
  // Another user first, then the local player free: one seat is asked for.
  ASSERT_TRUE(DeliverUserCome(9001, 3, 1, US_SIT, "\xd5\xc5\xc8\xfd", "acc_9001"));
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 0xFFFF, 0xFFFF, US_FREE, "me"));
  EXPECT_EQ(Game()->m_bSitState, CLandlordGame::kSitAsked);
  EXPECT_EQ(SentPairs(), (std::vector<P>{P(8, 1)}));  // any table, any chair
  ASSERT_EQ(users_.entries.size(), 2u);
  EXPECT_EQ(users_.entries[0].id, EN_NOTIFY_USERCOMEIN);
  EXPECT_TRUE(users_.entries[0].owned);  // a copy, not the record in the list
  EXPECT_NE(users_.entries[0].data, Game()->GamePlayerInfo(9001u));
  const tagUserData& other = users_.entries[0].user;
  EXPECT_EQ(other.dwUserID, 9001u);
  EXPECT_STREQ(other.szNickName, "\xd5\xc5\xc8\xfd");  // GBK as received
  EXPECT_STREQ(other.szAccount, "acc_9001");
  EXPECT_EQ(other.wFaceID, 3);
  EXPECT_EQ(other.dwUserRight, 0x10u);
  EXPECT_EQ(other.cbGender, 1);
  EXPECT_EQ(other.cbGenderCopy, 1);
  EXPECT_EQ(other.cbMemberOrder, 2);
  EXPECT_EQ(other.dwGold, 12345u);
  EXPECT_EQ(other.llScore, -77);
  // The arrival's dwRecord begins 9, 4, 21. The first two become the win and lost counts, and the
  // third moves to entry 0 of the list record.
  EXPECT_EQ(other.dwWinCount, 9u);
  EXPECT_EQ(other.dwLostCount, 4u);
  EXPECT_EQ(other.dwRecord[0], 21u);
  EXPECT_EQ(other.dwValue116, 116u);
  EXPECT_EQ(other.wTableID, 3);
  EXPECT_EQ(other.cbUserStatus, US_SIT);
  EXPECT_EQ(other.cbPrevStatus, 0);
  int matchScores = 0;
  for (const auto& p : recorder_.posted()) {
    if (p.id == EN_NOTIFY_MATCH_SCORE && p.value == 0xFFFFFFFFu) ++matchScores;
  }
  EXPECT_EQ(matchScores, 2);

  // A second free arrival while a seat is asked for changes the list and posts nothing.
  ClearRecords();
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 0xFFFF, 0xFFFF, US_FREE, "me again"));
  EXPECT_STREQ(Game()->MeGameInfo()->szNickName, "me again");
  EXPECT_TRUE(users_.entries.empty());
  EXPECT_TRUE(recorder_.posted().empty());
  EXPECT_TRUE(recorder_.sent().empty());

  // The logon ends, then the server seats the player.
  ASSERT_TRUE(DeliverBody(7, 102, {}));
  EXPECT_EQ(CAppStatus::App()->GetRejoinServer(), 0);
  // The stage is moved away from the room, so the check after the status shows that the seating
  // itself sets kStageRoom again.
  CAppStatus::App()->SetLoginStage(CAppStatus::kStagePlaza);
  ASSERT_TRUE(DeliverStatus(kOwnUser, 3, 2, US_SIT));
  EXPECT_EQ(CAppStatus::App()->GetLoginStage(), CAppStatus::kStageRoom);
  EXPECT_EQ(Game()->m_bSitState, CLandlordGame::kSitSeated);
  EXPECT_EQ(UserIds(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_USER_SIT}));
  EXPECT_EQ(users_.entries[0].user.cbPrevStatus, US_FREE);
  // An arrival hands out a copy, a status change the list record itself, so its receiver must not
  // free it.
  EXPECT_FALSE(users_.entries[0].owned);
  EXPECT_EQ(Game()->getMyChairID(), 2);
  EXPECT_EQ(Game()->getMyTableID(), 3);
  ASSERT_EQ(recorder_.posted().size(), 3u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_MATCH_USER);
  EXPECT_EQ(recorder_.posted()[0].value, 0u);
  EXPECT_EQ(recorder_.posted()[1].id, EN_NOTIFY_MATCH_SCORE);
  EXPECT_EQ(recorder_.posted()[1].value, 1u);
  EXPECT_EQ(recorder_.posted()[2].id, EN_NOTIFY_MATCH_WAIT);
  EXPECT_EQ(recorder_.posted()[2].value, 0u);
}

TEST_F(RoomFixture, OwnArrivalInMatchRoomNeverAsksForSeat) {
  EnterRoom(1000);
  CAppStatus::App()->SetLoginStage(CAppStatus::kStageRoom);
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 0xFFFF, 0xFFFF, US_FREE));
  EXPECT_EQ(Game()->m_bSitState, CLandlordGame::kSitAsked);
  // Only 8/1 is ruled out; other commands may be sent. The sit state still reads kSitAsked, so it
  // alone doesn't tell that a request went out.
  for (const auto& pair : SentPairs()) EXPECT_NE(pair, P(8, 1));
  EXPECT_EQ(UserIds(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_USERCOMEIN}));
}

TEST_F(RoomFixture, OwnArrivalAlreadySeatedAnnouncesItself) {
  EnterRoom(12);
  struct Case {
    uint16_t status;
    std::vector<P> sent;
  };
  const Case cases[] = {
      {US_SIT, {P(23, 1), P(23, 2)}}, {US_READY, {P(23, 1)}}, {US_PLAYING, {P(23, 1)}}};
  for (const Case& c : cases) {
    recorder_.Clear();
    ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, c.status));
    EXPECT_EQ(SentPairs(), c.sent) << "status " << c.status;
    ASSERT_FALSE(recorder_.sent().empty());
    EXPECT_EQ(recorder_.sent()[0].body, Bytes{0});  // CMD_GF_Info: one zero byte
    EXPECT_EQ(Game()->m_bSitState, CLandlordGame::kSitNone);
  }
}

TEST_F(RoomFixture, StatusChangesPostTheirNotificationWithTheListRecord) {
  // The own record must come first: without it a status message is dropped, as the next test
  // shows.
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, US_PLAYING));
  ASSERT_TRUE(DeliverUserCome(9001, 3, 1, US_SIT));
  struct Case {
    uint8_t status;
    EN_NOTIFY_ID posted;  // EN_NOTIFY_NONE: nothing
  };
  const Case cases[] = {
      {US_SIT, EN_NOTIFY_USER_SIT},      {US_READY, EN_NOTIFY_USER_READY},
      {US_PLAYING, EN_NOTIFY_USER_PLAY}, {US_OFFLINE, EN_NOTIFY_USER_OFFLINE_STATUS},
      {US_ANSWER, EN_NOTIFY_NONE},       {US_MATCH_WAIT, EN_NOTIFY_NONE},
      {US_FREE, EN_NOTIFY_USER_STANDUP}};
  // Holds what cbPrevStatus must be. It starts with the status of the arrival and takes over each
  // case's status, also of those that post nothing: US_FREE expects US_MATCH_WAIT as the one
  // before.
  uint8_t previous = US_SIT;
  for (const Case& c : cases) {
    ClearRecords();
    // The arrival was at table 3, chair 1. Moving to 4 and 2 shows that the record takes the seat
    // from the status message.
    ASSERT_TRUE(DeliverStatus(9001, 4, 2, c.status));
    const tagUserData* rec = Game()->GamePlayerInfo(9001u);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->cbUserStatus, c.status);
    EXPECT_EQ(rec->cbPrevStatus, previous);
    EXPECT_EQ(rec->wTableID, 4);
    EXPECT_EQ(rec->wChairID, 2);
    if (c.posted == EN_NOTIFY_NONE) {
      EXPECT_TRUE(users_.entries.empty()) << int(c.status);
    } else {
      ASSERT_EQ(users_.entries.size(), 1u) << int(c.status);
      EXPECT_EQ(users_.entries[0].id, c.posted);
      EXPECT_EQ(users_.entries[0].data, rec);  // the record in the list, not owned
      EXPECT_FALSE(users_.entries[0].owned);
    }
    EXPECT_TRUE(recorder_.posted().empty());  // own-status steps are for the local player
    previous = c.status;
  }
  EXPECT_EQ(Game()->GetUserCount(), 2u);  // another user standing up removes nobody
}

TEST_F(RoomFixture, StatusIgnoredForUnknownUserOrWithoutOwnRecord) {
  ASSERT_TRUE(DeliverUserCome(9001, 3, 1, US_SIT));
  ASSERT_TRUE(DeliverStatus(9001, 3, 1, US_READY));  // no own record yet
  EXPECT_EQ(Game()->GamePlayerInfo(9001u)->cbUserStatus, US_SIT);
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, US_PLAYING));
  ClearRecords();
  ASSERT_TRUE(DeliverStatus(4242, 3, 2, US_READY));
  EXPECT_EQ(Game()->GetUserCount(), 2u);
  EXPECT_EQ(Game()->GamePlayerInfo(4242u), nullptr);
  EXPECT_TRUE(users_.entries.empty());
  EXPECT_TRUE(recorder_.posted().empty());
}

TEST_F(RoomFixture, OwnStandUpLeavesOnlyOwnRecord) {
  // The arrivals come in the order 9003, 7001, 9001, 10, so the expected order by id can't be the
  // order of arrival. User 10 sits at table 8, which shows that users of other tables are dropped
  // as well.
  ASSERT_TRUE(DeliverUserCome(9003, 3, 2, US_SIT));
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, US_PLAYING));
  ASSERT_TRUE(DeliverUserCome(9001, 3, 1, US_SIT));
  ASSERT_TRUE(DeliverUserCome(10, 8, 1, US_SIT));
  ClearRecords();
  ASSERT_TRUE(DeliverStatus(kOwnUser, 0xFFFF, 0xFFFF, US_FREE));
  ASSERT_EQ(Game()->GetUserCount(), 1u);
  EXPECT_NE(Game()->MeGameInfo(), nullptr);
  std::vector<uint32_t> stoodUp;
  // The copy in e.user is read rather than e.data, because the others' records have left the list
  // by now and the pointer may no longer be valid.
  for (const auto& e : users_.entries) {
    EXPECT_EQ(e.id, EN_NOTIFY_USER_STANDUP);
    stoodUp.push_back(e.user.dwUserID);
  }
  EXPECT_EQ(stoodUp, (std::vector<uint32_t>{kOwnUser, 10, 9001, 9003}));  // then user-id order
  // Own-status steps of a status other than 2 and 16: only the wait notice.
  ASSERT_EQ(recorder_.posted().size(), 1u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_MATCH_WAIT);
}

TEST_F(RoomFixture, OwnStatusAnswerAndMatchWait) {
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, US_SIT));
  ClearRecords();
  ASSERT_TRUE(DeliverStatus(kOwnUser, 3, 0, US_ANSWER));
  EXPECT_EQ(SentPairs(), (std::vector<P>{P(8, 3)}));
  EXPECT_TRUE(recorder_.sent()[0].body.empty());
  ClearRecords();
  ASSERT_TRUE(DeliverStatus(kOwnUser, 3, 0, US_MATCH_WAIT));
  ASSERT_EQ(recorder_.posted().size(), 1u);
  EXPECT_EQ(recorder_.posted()[0].id, EN_NOTIFY_MATCH_USER);
  // The value tells the two uses of this notice apart: 1 for US_MATCH_WAIT here, 0 for US_SIT in
  // the room entry test.
  EXPECT_EQ(recorder_.posted()[0].value, 1u);
  EXPECT_TRUE(recorder_.sent().empty());
}

TEST_F(RoomFixture, ScoreChangeUpdatesRecordAndOwnPlayer) {
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, US_PLAYING));
  ASSERT_TRUE(DeliverUserCome(9001, 3, 1, US_PLAYING));
  CMD_GR_UserScore score{};
  score.dwValue0 = 1;
  score.dwUserID = kOwnUser;
  score.dwGold = 5000;
  score.dwValue16 = 16;
  score.dwValue24 = 24;
  // Minus 2 to the 40th, -1099511627776, doesn't fit in 32 bits, so a score cut to 32 bits
  // anywhere on the way would fail the check.
  score.llScore = -(int64_t(1) << 40);
  score.dwValue48 = 48;
  score.dwValue52 = 52;
  for (uint16_t roomNumber : {uint16_t(12), uint16_t(1200)}) {
    // The reset drops what came before, so the own player has to arrive again and each pass has
    // one room with id kServer: 12 first, then 1200.
    CLandlordGame::ResetForTests();
    ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, US_PLAYING));
    EnterRoom(roomNumber);
    ClearRecords();
    ASSERT_TRUE((Deliver<8, 102>(score)));
    const tagUserData* me = Game()->MeGameInfo();
    EXPECT_EQ(me->dwValue20, 1u);
    EXPECT_EQ(me->dwGold, 5000u);
    // The field numbers differ between message and record: 24 lands in dwValue56, 48 in dwValue80
    // and 52 in dwValue84. The value 16 is checked only on the own player, as m_dwProfileA.
    EXPECT_EQ(me->dwValue56, 24u);
    EXPECT_EQ(me->llScore, -(int64_t(1) << 40));
    EXPECT_EQ(me->dwValue80, 48u);
    EXPECT_EQ(me->dwValue84, 52u);
    EXPECT_EQ(player()->m_lGold, 5000);
    EXPECT_EQ(player()->m_dwProfileA, 16u);
    EXPECT_EQ(player()->m_dwCoupons, 48u);
    EXPECT_EQ(player()->m_dwProfileB, 52u);
    std::vector<EN_NOTIFY_ID> expected{EN_NOTIFY_REFRESH_WEALTH};
    // 1200 is a match room, so two match notices come before the wealth notice; 12 gives the
    // wealth notice alone.
    if (roomNumber > 999) {
      expected = {EN_NOTIFY_MATCH_SCORE, EN_NOTIFY_MATCH_PROCESS, EN_NOTIFY_REFRESH_WEALTH};
    }
    EXPECT_EQ(recorder_.ids(), expected) << roomNumber;
    for (const auto& p : recorder_.posted()) EXPECT_EQ(p.value, 0xFFFFFFFFu);
  }
  // A user not in the list changes nothing and posts nothing.
  ClearRecords();
  // A marker value: if the message were applied, its 5000 would replace the 1.
  player()->m_lGold = 1;
  score.dwUserID = 4242;
  ASSERT_TRUE((Deliver<8, 102>(score)));
  EXPECT_TRUE(recorder_.posted().empty());
  EXPECT_EQ(player()->m_lGold, 1);
}

TEST_F(RoomFixture, RightOrderSitFailedAndTeams) {
  ASSERT_TRUE(DeliverUserCome(kOwnUser, 3, 0, US_SIT));
  CMD_GR_UserRight right{kOwnUser, 0xABCD};
  ASSERT_TRUE((Deliver<8, 104>(right)));
  CMD_GR_MemberOrder order{};
  order.dwUserID = kOwnUser;
  order.cbMemberOrder = 5;
  ASSERT_TRUE((Deliver<8, 105>(order)));
  EXPECT_EQ(Game()->MeGameInfo()->dwUserRight, 0xABCDu);
  EXPECT_EQ(Game()->MeGameInfo()->cbMemberOrder, 5);

  // Set by hand, so that the refusal has a pending request to take back to kSitNone.
  Game()->m_bSitState = CLandlordGame::kSitAsked;
  // Braces give the two bytes 7 and 0, the little-endian code that the log shows as 7; the reason
  // follows directly.
  Bytes refused{7, 0};
  const Bytes reason = prototest::Text("\xd7\xf9\xce\xbb");  // GBK text
  refused.insert(refused.end(), reason.begin(), reason.end());
  {
    // The capture has to exist before the delivery. The reason is sent as GBK, two bytes a
    // character here, and is expected in the log as UTF-8 with three.
    engine::LogCapture log;
    ASSERT_TRUE(DeliverBody(8, 103, refused));
    EXPECT_TRUE(log.contains("can't sit down > : 7(\xe5\xba\xa7\xe4\xbd\x8d)"));
  }
  EXPECT_EQ(Game()->m_bSitState, CLandlordGame::kSitNone);

  // 8/106 sets the count to 4 and the empty 8/107 adds one, hence 5 below.
  ASSERT_TRUE((Deliver<8, 106>(uint16_t(4))));
  ASSERT_TRUE(DeliverBody(8, 107, {}));
  EXPECT_EQ(Game()->m_dwTeamCount, 5u);
}

}  // namespace
}  // namespace roomtest
