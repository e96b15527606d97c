// The gateway and the rooms over loopback TCP: routing to a room and back, an unknown room,
// the room logon, sitting, robots filling the table, the deal, a whole hand to settlement
// and the restore of a player who comes back during a hand.
#include <gtest/gtest.h>

#include "ServerHarness.h"
#include "engine/core/Log.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/records/RoomRecords.h"

using namespace ddztest;

namespace {

constexpr uint16_t kClassicRoom = 101;

// Sits anywhere and says it is ready; returns the own chair or 0xFFFF.
uint16_t SitAndReady(TestClient& client, uint32_t userId) {
  CMD_GR_UserSitReq sit{};
  sit.wTableID = 0;
  sit.wChairID = 0xFFFF;
  sit.cbPassLen = 1;
  if (!client.Send(8, 1, &sit, 6)) return 0xFFFF;
  for (int i = 0; i < 50; ++i) {
    auto status = client.WaitFor(8, 101);
    if (!status) return 0xFFFF;
    const auto s = status->As<CMD_GR_UserStatus>();
    if (s.dwUserID != userId || s.cbUserStatus != 2) continue;
    CMD_GF_Info info{};
    client.SendRecord(23, 1, info);
    client.Send(23, 2, nullptr, 0);
    return s.wChairID;
  }
  return 0xFFFF;
}

int CardsIn(const uint8_t row[20]) {
  int n = 0;
  for (int i = 0; i < 20; ++i) n += row[i] != 0;
  return n;
}

}  // namespace

TEST(Gateway, RoutesToARoomAndBackAndRefusesAnUnknownRoom) {
  ServerHarness server;
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_Gate", Digest('1'), &userId));

  CMD_GR_LoginRoom unknown{999};
  ASSERT_TRUE(client.SendRecord(100, 1, unknown));
  auto refused = client.Next();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->main, 100);
  EXPECT_EQ(refused->sub, 101);

  client.ClearSkipped();
  ASSERT_TRUE(EnterRoom(client, kClassicRoom, userId, Digest('1')));
  // The room's conversation: own arrival first, table statuses, then the logon finish.
  const auto& seen = client.Skipped();
  ASSERT_FALSE(seen.empty());
  auto firstCome = std::find_if(seen.begin(), seen.end(),
                                [](const Packet& p) { return p.main == 8 && p.sub == 100; });
  ASSERT_NE(firstCome, seen.end());
  const auto own = firstCome->As<CMD_GR_UserCome>();
  EXPECT_EQ(own.dwUserID, userId);
  EXPECT_LE(own.wUserStatus, 1) << "a new arrival is free, so the client asks for a seat";
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                          [](const Packet& p) { return p.main == 10 && p.sub == 101; }));

  CMD_GR_LoginRoom back{0};
  ASSERT_TRUE(client.SendRecord(100, 1, back));
  auto home = client.WaitFor(100, 100);
  ASSERT_TRUE(home);
  EXPECT_EQ(home->As<CMD_GR_LoginRoomRet>().wServerID, 0);
  // Back at the login service the account requests are answered again.
  ASSERT_TRUE(client.Send(21, 1, nullptr, 0));
  EXPECT_TRUE(client.WaitFor(21, 101));
}

TEST(Room, LogonIsCheckedAgainstTheAccount) {
  ServerHarness server;
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_Room", Digest('2'), &userId));
  CMD_GR_LoginRoom route{kClassicRoom};
  ASSERT_TRUE(client.SendRecord(100, 1, route));
  ASSERT_TRUE(client.WaitFor(100, 100));
  CMD_GR_LogonByUserID logon{};
  logon.dwUserID = userId;
  std::strncpy(logon.szPassWord, Digest('3').c_str(), 32);
  ASSERT_TRUE(client.SendRecord(7, 11, logon));
  auto error = client.Next();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->main, 7);
  EXPECT_EQ(error->sub, 101);
  std::strncpy(logon.szPassWord, Digest('2').c_str(), 32);
  ASSERT_TRUE(client.SendRecord(7, 11, logon));
  EXPECT_TRUE(client.WaitFor(7, 102));
}

TEST(Room, SeatsAreChosenOrFoundAndATakenSeatIsRefused) {
  auto options = FastOptions();
  options.robotsPerTable = 0;  // people only: those who sit anywhere must meet
  ServerHarness server(options);
  TestClient clients[3];
  uint32_t ids[3] = {};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(clients[i].Connect(server.Port()));
    const std::string account = "User_Seat" + std::to_string(i);
    ASSERT_TRUE(RegisterGuest(clients[i], account, Digest(static_cast<char>('a' + i)), &ids[i]));
    ASSERT_TRUE(EnterRoom(clients[i], kClassicRoom, ids[i], Digest(static_cast<char>('a' + i))));
  }
  // A chosen seat is taken as asked; the same seat for somebody else is refused.
  CMD_GR_UserSitReq chosen{};
  chosen.wTableID = 2;
  chosen.wChairID = 1;
  chosen.cbPassLen = 1;
  ASSERT_TRUE(clients[0].Send(8, 1, &chosen, 6));
  auto status = clients[0].WaitFor(8, 101);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->As<CMD_GR_UserStatus>().wTableID, 2);
  EXPECT_EQ(status->As<CMD_GR_UserStatus>().wChairID, 1);
  ASSERT_TRUE(clients[1].Send(8, 1, &chosen, 6));
  auto refused = clients[1].WaitFor(8, 103);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->As<CMD_GR_SitFailed>().wErrorCode, 13);

  // Those who sit anywhere join the table where somebody waits, and the hand starts.
  CMD_GF_Info info{};
  clients[0].SendRecord(23, 1, info);
  clients[0].Send(23, 2, nullptr, 0);
  for (int i = 1; i < 3; ++i) {
    const uint16_t chair = SitAndReady(clients[i], ids[i]);
    ASSERT_LT(chair, 3);
  }
  for (auto& client : clients) {
    auto deal = client.WaitFor(17, 100);
    ASSERT_TRUE(deal);
  }
  EXPECT_TRUE(server.OnServerThread(
      [&] { return server.Services().Room(kClassicRoom)->Table(2)->Playing(); }));
}

TEST(Room, RobotsFillTheTableAndEachClientSeesOnlyItsOwnCards) {
  struct Case {
    uint16_t room;
    uint16_t dealSub;  // the classic and the wildcard deal share one layout
  };
  for (const Case& c : {Case{kClassicRoom, 100}, Case{201, 300}}) {
    ServerHarness server;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    uint32_t userId = 0;
    ASSERT_TRUE(RegisterGuest(client, "User_Deal", Digest('4'), &userId));
    ASSERT_TRUE(EnterRoom(client, c.room, userId, Digest('4')));
    const uint16_t chair = SitAndReady(client, userId);
    ASSERT_LT(chair, 3) << c.room;

    auto deal = client.WaitFor(17, c.dealSub);
    ASSERT_TRUE(deal) << c.room;
    const auto cards = deal->As<CMD_S_SendAllCard>();
    for (uint16_t ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(CardsIn(cards.bCardData[ch]), ch == chair ? 17 : 0) << c.room << " chair " << ch;
    }
    // Two robots came into the room and sat at the table.
    int robotsSeated = 0;
    for (const Packet& p : client.Skipped()) {
      if (p.main != 8 || p.sub != 101) continue;
      const auto s = p.As<CMD_GR_UserStatus>();
      if (s.dwUserID != userId && s.cbUserStatus == 2) ++robotsSeated;
    }
    EXPECT_EQ(robotsSeated, 2) << c.room;
  }
}

TEST(Room, ATrusteeHandIsPlayedToSettlementAndBooked) {
  struct Game {
    uint16_t room, deal, play, trustee, end;
  };
  for (const Game& g : {Game{kClassicRoom, 100, 2, 4, 105}, Game{201, 300, 202, 204, 305}}) {
    SCOPED_TRACE(g.room);
    ServerHarness server;
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    uint32_t userId = 0;
    ASSERT_TRUE(RegisterGuest(client, "User_Hand", Digest('5'), &userId));
    ASSERT_TRUE(EnterRoom(client, g.room, userId, Digest('5')));
    const uint16_t chair = SitAndReady(client, userId);
    ASSERT_LT(chair, 3);
    ASSERT_TRUE(client.WaitFor(17, g.deal));
    client.Send(17, 8, nullptr, 0);
    {
      // A play during the calling is refused and logged; the connection stays.
      engine::LogCapture log;
      uint8_t play[41] = {1, 0x13};
      play[21] = 0x13;
      ASSERT_TRUE(client.Send(17, g.play, play, g.play == 2 ? 2 : sizeof(play)));
      ASSERT_TRUE(client.Send(21, 1, nullptr, 0));
      ASSERT_TRUE(client.WaitFor(21, 101));
      EXPECT_TRUE(log.contains("refused"));
    }
    CMD_C_UserTrustee trustee{chair, 1};
    ASSERT_TRUE(client.SendRecord(17, g.trustee, trustee));

    auto end = client.WaitFor(17, g.end, 30000);
    ASSERT_TRUE(end);
    const auto result = end->As<CMD_S_GameEnd>();
    EXPECT_EQ(result.lGameScore[0] + result.lGameScore[1] + result.lGameScore[2], 0);
    // The own score message carries the gold the store now holds.
    std::optional<Packet> score;
    for (int i = 0; i < 3; ++i) {
      score = client.WaitFor(8, 102);
      if (score && score->As<CMD_GR_UserScore>().dwUserID == userId) break;
    }
    ASSERT_TRUE(score);
    EXPECT_EQ(score->As<CMD_GR_UserScore>().dwGold,
              static_cast<uint32_t>(server.Store().findById(userId)->gold));
    // After the hand the player is seated again, ready to say so for the next one.
    bool seatedAgain = false;
    for (int i = 0; i < 10 && !seatedAgain; ++i) {
      auto status = client.WaitFor(8, 101);
      seatedAgain = status && status->As<CMD_GR_UserStatus>().dwUserID == userId &&
                    status->As<CMD_GR_UserStatus>().cbUserStatus == 2;
    }
    EXPECT_TRUE(seatedAgain);

    // Leaving the table between hands stands the player up.
    ASSERT_TRUE(client.Send(8, 4, nullptr, 0));
    bool free = false;
    for (int i = 0; i < 10 && !free; ++i) {
      auto status = client.WaitFor(8, 101);
      free = status && status->As<CMD_GR_UserStatus>().dwUserID == userId &&
             status->As<CMD_GR_UserStatus>().cbUserStatus == 1;
    }
    EXPECT_TRUE(free);
  }
}

TEST(Room, APlayerWhoDropsDuringAHandIsSentBackAndRestored) {
  auto options = FastOptions();
  options.turnTimeoutMs = 60000;  // the hand waits for the absent player's call
  ServerHarness server(options);
  uint32_t userId = 0;
  uint16_t chair = 0xFFFF;
  {
    TestClient first;
    ASSERT_TRUE(first.Connect(server.Port()));
    ASSERT_TRUE(RegisterGuest(first, "User_Back", Digest('6'), &userId));
    ASSERT_TRUE(EnterRoom(first, kClassicRoom, userId, Digest('6')));
    chair = SitAndReady(first, userId);
    ASSERT_LT(chair, 3);
    ASSERT_TRUE(first.WaitFor(17, 100));
  }  // the connection drops mid-hand

  TestClient again;
  ASSERT_TRUE(again.Connect(server.Port()));
  CMD_GP_LogonAccounts logon{};
  std::strncpy(logon.szAccounts, "User_Back", 127);
  std::strncpy(logon.szPassWord, Digest('6').c_str(), 32);
  ASSERT_TRUE(again.SendRecord(18, 12, logon));
  auto rejoin = again.WaitFor(18, 106);
  ASSERT_TRUE(rejoin) << "the rejoin server comes before the logon finish";
  EXPECT_EQ(rejoin->As<CMD_GP_LogonServerID>().wServerID, kClassicRoom);
  ASSERT_TRUE(again.WaitFor(18, 102));

  again.ClearSkipped();
  ASSERT_TRUE(EnterRoom(again, kClassicRoom, userId, Digest('6')));
  auto own = std::find_if(again.Skipped().begin(), again.Skipped().end(), [&](const Packet& p) {
    return p.main == 8 && p.sub == 100 && p.As<CMD_GR_UserCome>().dwUserID == userId;
  });
  ASSERT_NE(own, again.Skipped().end());
  EXPECT_EQ(own->As<CMD_GR_UserCome>().wUserStatus, 5) << "still playing";
  EXPECT_EQ(own->As<CMD_GR_UserCome>().wChairID, chair);

  // The returning client asks for the table: the option, then the scene of its status.
  CMD_GF_Info info{};
  ASSERT_TRUE(again.SendRecord(23, 1, info));
  auto option = again.WaitFor(23, 100);
  ASSERT_TRUE(option);
  EXPECT_NE(option->As<CMD_GF_Option>().bGameStatus, STATUS_FREE);
  auto scene = again.Next();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->main, 23);
  EXPECT_EQ(scene->sub, 101);
  EXPECT_FALSE(scene->body.empty());
}
