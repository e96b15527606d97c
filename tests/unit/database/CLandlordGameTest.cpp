// The table model's lists and queries: current type, kind and room, base score, seat
// queries, the settlement count and the gateway and ready requests.
#include <cstring>

#include "CGamePlayerFixture.h"
#include "database/CLandlordGame.h"

namespace {

using P = std::pair<int, int>;

// Keeps the shared table model from carrying lists over between tests by resetting it on both
// sides of each one. The own user gets a fixed id, since seat queries, settlement and the ready
// request recognise the own record by it.
class LandlordGameTest : public sessiontest::SessionFixture {
 protected:
  static constexpr uint32_t kOwn = 500;
  void SetUp() override {
    SessionFixture::SetUp();
    CLandlordGame::ResetForTests();
    player()->m_dwUserID = kOwn;
  }
  void TearDown() override {
    CLandlordGame::ResetForTests();
    SessionFixture::TearDown();
  }
  CLandlordGame* G() { return CLandlordGame::Game(); }

  // The type a kind belongs to is not a named member here; it is held in bytes 2 and 3 of cbHead.
  // memcpy writes it there without an alignment problem.
  static tagGameKind Kind(uint16_t kindId, uint16_t typeId) {
    tagGameKind k{};
    k.wKindID = kindId;
    std::memcpy(k.cbHead + 2, &typeId, 2);
    return k;
  }
  static tagGameServer Room(uint16_t server, uint16_t kind, uint32_t cell) {
    tagGameServer r{};
    r.wServerID = server;
    r.wKindID = kind;
    r.dwCellScore = cell;
    return r;
  }
  // Goes through UserComing(), the way a record enters the list in play. Table and chair are not
  // checked here, so tests can also add users with a chair the table does not have.
  void AddUser(uint32_t id, uint16_t table, uint16_t chair, uint8_t status = US_PLAYING) {
    tagUserData u;
    u.dwUserID = id;
    u.wTableID = table;
    u.wChairID = chair;
    u.cbUserStatus = status;
    G()->UserComing(u);
  }
};

TEST_F(LandlordGameTest, TypesEmptyKindsAndSelectKindRespectsCurrentType) {
  tagGameType type{};
  type.wTypeID = 1;
  G()->StoreGameKind(Kind(203, 1));
  G()->StoreGameType(type);
  // Storing a type empties the kinds collected so far. Types therefore have to come before their
  // kinds, which is why kind 203 is stored a second time below.
  EXPECT_TRUE(G()->m_mapGameKind.empty());
  G()->StoreGameKind(Kind(203, 1));
  G()->StoreGameKind(Kind(2001, 2));
  EXPECT_TRUE(G()->SelectKind(2001));  // no current type yet
  G()->m_wCurTypeID = 1;
  EXPECT_EQ(G()->CurKind(), nullptr);  // the current kind belongs to another type
  // Kind 2001 belongs to type 2 while type 1 is current, and 77 is not listed at all. Both
  // selections are refused, and a refusal leaves the current kind id as it was, still 2001.
  EXPECT_FALSE(G()->SelectKind(2001));
  EXPECT_FALSE(G()->SelectKind(77));
  EXPECT_EQ(G()->m_wCurKindID, 2001);
  EXPECT_TRUE(G()->SelectKind(203));
  ASSERT_NE(G()->CurKind(), nullptr);
  EXPECT_EQ(G()->CurKind()->wKindID, 203);
  EXPECT_EQ(G()->CurType()->wTypeID, 1);
}

TEST_F(LandlordGameTest, CurRoomTakesFirstOfCurrentKindAndBaseScore) {
  EXPECT_EQ(G()->CurRoom(), nullptr);
  // Without a current room the base score falls back to 1. With true the model's own m_lBaseScore
  // is returned, whether there is a room or not.
  EXPECT_EQ(G()->CurrentRoomBaseScore(false), 1);
  G()->m_lBaseScore = 30;
  EXPECT_EQ(G()->CurrentRoomBaseScore(true), 30);

  // The three rooms share server id 9, so the id alone does not settle which one is current. The
  // cell scores differ to show which was taken.
  G()->AppendGameServer(Room(9, 2001, 100));
  G()->AppendGameServer(Room(9, 203, 200));
  G()->AppendGameServer(Room(9, 203, 300));
  G()->m_wCurServerID = 9;
  EXPECT_EQ(G()->CurRoom()->dwCellScore, 100u);  // no current kind: the first listed
  G()->StoreGameKind(Kind(203, 0));
  ASSERT_TRUE(G()->SelectKind(203));
  // With kind 203 current the room of kind 2001 is passed over, and of the two that match the
  // first one wins, 200 and not 300.
  EXPECT_EQ(G()->CurRoom()->dwCellScore, 200u);
  EXPECT_EQ(G()->CurrentRoomBaseScore(false), 200);
  G()->m_wCurServerID = 10;
  EXPECT_EQ(G()->CurRoom(), nullptr);
}

TEST_F(LandlordGameTest, SeatQueries) {
  // Without an own record: chairs below 3 map to themselves.
  EXPECT_EQ(G()->StationToLocation(2), 2);
  // A chair outside the table maps to view 0 instead of being passed through, so the result can
  // still index three views.
  EXPECT_EQ(G()->StationToLocation(7), 0);
  EXPECT_EQ(G()->getMyChairID(), CGameTable::kNoChair);
  AddUser(900, 4, 0);
  AddUser(kOwn, 4, 2);
  AddUser(100, 4, 1);
  AddUser(50, 4, 1);  // same chair, lower id
  AddUser(60, 4, 5);  // not a chair of the table
  AddUser(70, 8, 0);
  // The own chair is always seen at view 0: (chair - 2 + 3) % 3 gives 1 for chair 0, 2 for chair 1
  // and 0 for chair 2.
  const uint16_t views[3] = {1, 2, 0};  // own chair 2: next is 0, previous is 1
  for (uint16_t chair = 0; chair < 3; ++chair)
    EXPECT_EQ(G()->StationToLocation(chair), views[chair]);
  // Two users claim chair 1; the search meets the lower id first, so 50 is found although 100 was
  // added earlier.
  EXPECT_EQ(G()->GamePlayerInfo(uint16_t(4), uint16_t(1))->dwUserID, 50u);
  EXPECT_EQ(G()->GamePlayerInfo(uint16_t(4), uint16_t(3)), nullptr);
  tagUserData same[3] = {};
  // Users are visited by ascending id. 50 goes to chair 1, 60 is passed over for chair 5, 100
  // overwrites chair 1 and 500 goes to chair 2. That makes three copies, so the walk ends before
  // 900 is reached and chair 0 stays empty.
  EXPECT_EQ(G()->GameSameTableUsers(4, same), 3);  // stops after the third copy
  EXPECT_EQ(same[0].dwUserID, 0u);                 // 900 comes after the third
  EXPECT_EQ(same[1].dwUserID, 100u);               // 50, then 100 over it
  EXPECT_EQ(same[2].dwUserID, kOwn);
  EXPECT_EQ(G()->getMyTableID(), 4);
}

TEST_F(LandlordGameTest, ChangeRoundCountsOwnTableChairsOnly) {
  AddUser(kOwn, 4, 0);
  AddUser(501, 4, 1);
  AddUser(502, 4, 7);  // chair above 2: not counted
  AddUser(503, 4, 2);
  AddUser(504, 5, 1);  // another table
  // Indexed by chair. Anything above 0 counts as a win and the rest as a loss, so chair 2 with a
  // score of 0 gets a loss.
  const int32_t scores[3] = {-20, 1, 0};
  G()->ChangeRound(scores);
  auto wl = [&](uint32_t id) {
    const tagUserData* u = G()->GamePlayerInfo(id);
    return std::make_pair(u->dwWinCount, u->dwLostCount);
  };
  EXPECT_EQ(wl(kOwn), std::make_pair(0u, 1u));
  EXPECT_EQ(wl(501), std::make_pair(1u, 0u));
  EXPECT_EQ(wl(503), std::make_pair(0u, 1u));
  // Chair 7 would index past the three scores, so this user has to be left out although the table
  // matches.
  EXPECT_EQ(wl(502), std::make_pair(0u, 0u));
  EXPECT_EQ(wl(504), std::make_pair(0u, 0u));
}

TEST_F(LandlordGameTest, GatewayAndReadyRequests) {
  G()->LoginRoom(0x1234);
  G()->LoginPlaza();
  ASSERT_EQ(recorder_.sent().size(), 2u);
  EXPECT_EQ(recorder_.sent()[0].main, 100);
  EXPECT_EQ(recorder_.sent()[0].sub, 1);
  // The 16-bit room number goes out low byte first, 0x1234 as 0x34, 0x12. The plaza logon uses the
  // same message with number 0.
  EXPECT_EQ(recorder_.sent()[0].body, (sessiontest::Bytes{0x34, 0x12}));
  EXPECT_EQ(recorder_.sent()[1].body, (sessiontest::Bytes{0, 0}));

  struct Case {
    bool ownRecord;
    uint8_t status;
    size_t sent;  // 23/1, then 23/2 when ready may be said
  };
  // Ready is said when there is no own record or the user just sits. Someone already ready or
  // playing gets by with the first message, 23/1.
  for (const Case& c : {Case{false, 0, 2}, Case{true, US_SIT, 2}, Case{true, US_READY, 1},
                        Case{true, US_PLAYING, 1}}) {
    // Drops the previous case's own record; without this the status of an earlier case could
    // decide the later one.
    CLandlordGame::ResetForTests();
    if (c.ownRecord) AddUser(kOwn, 1, 0, c.status);
    recorder_.Clear();
    G()->IAmReady();
    ASSERT_EQ(recorder_.sent().size(), c.sent) << int(c.status);
    EXPECT_EQ(P(recorder_.sent()[0].main, recorder_.sent()[0].sub), P(23, 1));
    if (c.sent == 2) {
      EXPECT_EQ(P(recorder_.sent()[1].main, recorder_.sent()[1].sub), P(23, 2));
    }
  }
}

TEST_F(LandlordGameTest, InitGameDataAndTableInit) {
  G()->m_bGameStatus = 103;
  G()->m_dwTeamCount = 4;
  CGameTable& t = G()->GetGameTable();
  t.m_GameEnd.lGameScore[0] = 9;
  t.m_RandomTask.lCredit = 5;
  t.m_bTurnCardCount = 3;
  t.m_bTurnCardType = 4;
  t.m_vwPlayingCardsCount[1] = 12;
  // Clears the status, the settlement, the random task and the current turn, but not the hand rows
  // and their counts.
  G()->InitGameData();
  EXPECT_EQ(G()->m_bGameStatus, 0);
  EXPECT_EQ(G()->m_dwTeamCount, 0u);
  EXPECT_EQ(t.m_GameEnd.lGameScore[0], 0);
  EXPECT_EQ(t.m_RandomTask.lCredit, 0);
  EXPECT_EQ(t.m_wLastOutUser, 255);
  EXPECT_EQ(t.m_bTurnCardCount, 0);
  EXPECT_EQ(t.m_bTurnCardType, 0);
  EXPECT_EQ(t.m_vwPlayingCardsCount[1], 12);  // rows and counts keep their values
}

}  // namespace
