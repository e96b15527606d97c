// Whole hands through the real network path: room entry through the gateway, the user
// list, the seat, a classic and a wildcard hand to their settlement with the table model
// checked after every game message, and a connection dropped by the server mid-hand that
// the client's watchdog restores.
#include <cstring>

#include <string>
#include <vector>

#include "E2eFixture.h"
#include "ServerDatabase.h"
#include "database/CTaskData.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/records/LoginRecords.h"
#include "TableChecker.h"
#include "database/CGamePlayer.h"
#include "web/CHTTPRequest.h"

namespace e2e {
namespace {

class ClientHand : public E2eFixture {
 protected:
  // Robots answer at once; the client's own turn runs out after a second and the server
  // then plays for it (trustee), so a hand takes seconds.
  ServerOptions Options() const override {
    ServerOptions o;
    o.turnTimeoutS = 1;
    return o;
  }

  // Logs in and enters the first room of `kind`; the room's server id.
  uint16_t LogonAndEnter(ClientCore& client, uint16_t kind) {
    CGamePlayer::getInstance()->LogonToPlaza();
    if (!client.RunUntil([&] { return client.Count(EN_NOTIFY_LOGON_FINISH) > 0; },
                         kLogonSeconds))
      return 0;
    for (const tagGameServer& room : CLandlordGame::Game()->m_vecGameServer) {
      if (room.wKindID == kind) {
        client.SetRoomToEnter(room.wServerID);  // again after a new logon
        client.EnterRoom(room.wServerID);
        break;
      }
    }
    return client.RunUntil([&] { return client.RoomEntered() != 0; }, kLogonSeconds)
               ? client.RoomEntered()
               : 0;
  }

  static void ExpectNoProblems(const TableChecker& checker) {
    EXPECT_TRUE(checker.Problems().empty());
    for (const std::string& p : checker.Problems()) ADD_FAILURE() << p;
  }
};

// Robots that think a little, so that a hand lasts long enough to drop a link in it.
class ClientReconnect : public ClientHand {
 protected:
  ServerOptions Options() const override {
    ServerOptions o = ClientHand::Options();
    o.robotDelayMs = 400;
    o.turnTimeoutS = 3;
    return o;
  }
};

class ClientHandKinds : public ClientHand, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(ClientHandKinds, WholeHandToSettlementKeepsTheModelInStepWithTheServer) {
  const uint16_t kind = GetParam();
  ClientCore& client = NewClient();
  TableChecker checker;
  const uint16_t room = LogonAndEnter(client, kind);
  ASSERT_NE(room, 0) << "the gateway routed the client to a room of kind " << kind;
  CLandlordGame* game = CLandlordGame::Game();
  ASSERT_NE(game->CurRoom(), nullptr);
  EXPECT_EQ(game->CurRoom()->wKindID, kind);

  ASSERT_TRUE(client.RunUntil([&] { return checker.Settlements() > 0; }, kHandSeconds))
      << "no settlement; plays seen " << checker.Plays();
  ExpectNoProblems(checker);
  EXPECT_GT(checker.Plays(), 0);

  // The user list holds the three players of the table, the own record among them.
  const tagUserData* me = game->MeGameInfo();
  ASSERT_NE(me, nullptr);
  tagUserData atTable[3] = {};
  EXPECT_EQ(game->GameSameTableUsers(me->wTableID, atTable), 3);
  EXPECT_GT(client.Count(EN_NOTIFY_USERCOMEIN), 0);
  EXPECT_GT(client.Count(EN_NOTIFY_USER_SIT), 0);
  // The client is ready again at once, so the next hand's deal may already be in.
  EXPECT_GE(client.Count(EN_NOTIFY_SEND_CARD), 1);
  EXPECT_GE(client.Count(EN_NOTIFY_GAME_START), 1);
  EXPECT_EQ(client.Count(EN_NOTIFY_GAME_END), 1);

  // The settlement counted the hand in the own record, and the wealth the room reported
  // afterwards is what the server stored.
  EXPECT_EQ(me->dwWinCount + me->dwLostCount, 1u);
  const int32_t myScore = checker.LastScores()[me->wChairID];
  EXPECT_EQ(me->dwWinCount, myScore >= 1 ? 1u : 0u);
  CGamePlayer* player = CGamePlayer::getInstance();
  const std::string query = "queryuserinfo?userID=" + std::to_string(player->CurrentUserID()) +
                            "&sessionID=" + player->m_szPassword;
  int serverChips = -1;
  EXPECT_TRUE(client.RunUntil(
      [&] {
        auto truth = AskServer(query);
        serverChips = truth ? CHTTPRequest::GetIntFromJsonByKey(*truth, "Chips") : -1;
        return truth != nullptr && static_cast<int64_t>(serverChips) ==
                                       static_cast<int64_t>(game->MeGameInfo()->dwGold);
      },
      kLogonSeconds))
      << "client " << game->MeGameInfo()->dwGold << ", server " << serverChips;
}

// The game record of the player information (main 21, sub 203) counts the hands the
// server settled: after two hands it answers what the store holds.
TEST_F(ClientHand, GameRecordAfterTwoHandsIsWhatTheServerSettled) {
  ClientCore& client = NewClient();
  TableChecker checker;
  ASSERT_NE(LogonAndEnter(client, CLandlordGame::kKindClassic), 0);
  ASSERT_TRUE(client.RunUntil([&] { return checker.Settlements() >= 2; }, 2 * kHandSeconds));
  client.SetAutoReady(false);

  CGamePlayer* player = CGamePlayer::getInstance();
  ServerDatabase db(server_.DatabasePath());
  ASSERT_TRUE(db.IsOpen()) << db.OpenError();
  const std::vector<std::string> me = {std::to_string(player->CurrentUserID())};
  long long played = -1, won = -1;
  // Asked until the answer matches the store, since one more hand may be settling.
  EXPECT_TRUE(client.RunUntil(
      [&] {
        played = db.Number("SELECT wins + losses FROM accounts WHERE user_id = ?1", me);
        won = db.Number("SELECT wins FROM accounts WHERE user_id = ?1", me);
        auto* ask = new net_send::CSingleTypeNetOutMessage<CMD_GP_TaskCount, 21, 203>();
        ask->body.dwUserID = player->CurrentUserID();
        ask->SendSelfToNetwork();
        client.RunUntil([] { return false; }, 0.3);
        CTaskData* tasks = CTaskData::getInstance();
        return played >= 2 && tasks->GetGamesPlayed() == played && tasks->GetGamesWon() == won;
      },
      kLogonSeconds))
      << "server " << played << "/" << won << ", client " << CTaskData::getInstance()->GetGamesPlayed()
      << "/" << CTaskData::getInstance()->GetGamesWon();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClientHandKinds,
                         ::testing::Values(CLandlordGame::kKindClassic,
                                           CLandlordGame::kKindWildcard),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                           return info.param == CLandlordGame::kKindClassic ? "Classic"
                                                                            : "Wildcard";
                         });

TEST_F(ClientReconnect, ConnectionDroppedMidHandIsRestoredByTheWatchdog) {
  ClientCore& client = NewClient();
  TableChecker checker;
  ASSERT_NE(LogonAndEnter(client, CLandlordGame::kKindClassic), 0);
  ASSERT_TRUE(client.RunUntil([&] { return checker.Plays() >= 2; }, kHandSeconds));
  ASSERT_EQ(checker.Settlements(), 0) << "the hand must still run";
  CLandlordGame* game = CLandlordGame::Game();
  const uint16_t table = game->MeGameInfo()->wTableID;
  const uint16_t chair = game->MeGameInfo()->wChairID;

  const int restoresBefore = checker.Restores();  // the table info asked for at the seat
  const int logonsBefore = client.Count(EN_NOTIFY_LOGON_FINISH);
  const uint32_t userId = CGamePlayer::getInstance()->CurrentUserID();
  auto dropped = AskServer("testdropconnection?userID=" + std::to_string(userId));
  ASSERT_NE(dropped, nullptr);
  ASSERT_GE(CHTTPRequest::GetIntFromJsonByKey(*dropped, "Closed"), 1);

  // The watchdog logs in again, the login service names the room of the running hand,
  // the room sends the table back, and the hand goes on to its settlement.
  ASSERT_TRUE(client.RunUntil([&] { return checker.Restores() > restoresBefore; }, kHandSeconds))
      << "no restored table";
  EXPECT_GT(client.Count(EN_NOTIFY_LOGON_FINISH), logonsBefore) << "the watchdog logged in again";
  EXPECT_EQ(game->MeGameInfo()->wTableID, table);
  EXPECT_EQ(game->MeGameInfo()->wChairID, chair);
  ASSERT_TRUE(client.RunUntil([&] { return checker.Settlements() > 0; }, kHandSeconds));
  // The settlement's left cards match what the restored model tracked (checked there).
  ExpectNoProblems(checker);
}

}  // namespace
}  // namespace e2e
