// Who gets the chairs of a room with a single table: a person comes before a robot, at
// once between hands and at the end of a running hand, and a person who never says
// "ready" leaves the table after the ready time-out while the others play on.
#include <gtest/gtest.h>

#include "ServerHarness.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/RoomRecords.h"

using namespace ddztest;

namespace {

constexpr uint16_t kClassicRoom = 101;

ddzserver::ServicesOptions OneTableOptions(int64_t readyTimeoutMs) {
  auto options = FastOptions();
  options.tablesPerRoom = 1;
  options.readyTimeoutMs = readyTimeoutMs;
  return options;
}

struct Player {
  TestClient client;
  uint32_t id = 0;
};

bool Join(ServerHarness& server, Player& p, const std::string& account, char digest) {
  return p.client.Connect(server.Port()) &&
         RegisterGuest(p.client, account, Digest(digest), &p.id) &&
         EnterRoom(p.client, kClassicRoom, p.id, Digest(digest));
}

bool AskForAnySeat(TestClient& client) {
  CMD_GR_UserSitReq sit{};
  sit.wChairID = 0xFFFF;
  sit.cbPassLen = 1;
  return client.Send(8, 1, &sit, 6);
}

void SayReady(TestClient& client) {
  CMD_GF_Info info{};
  client.SendRecord(23, 1, info);
  client.Send(23, 2, nullptr, 0);
}

// Reads status messages until `userId` has `status`; a refused seat ends the wait.
bool WaitForStatus(TestClient& client, uint32_t userId, uint8_t status, int timeoutMs = 5000,
                   uint16_t* refusedCode = nullptr) {
  for (int i = 0; i < 200; ++i) {
    auto p = client.Next(timeoutMs);
    if (!p) return false;
    if (p->main == 8 && p->sub == 103) {
      if (refusedCode) *refusedCode = p->As<CMD_GR_SitFailed>().wErrorCode;
      return false;
    }
    if (p->main != 8 || p->sub != 101) continue;
    const auto s = p->As<CMD_GR_UserStatus>();
    if (s.dwUserID == userId && s.cbUserStatus == status) return true;
  }
  return false;
}

// Waits until the other two chairs of the table are taken by robots, seated and ready.
bool WaitForTwoRobots(TestClient& client, uint32_t ownId) {
  int ready = 0;
  for (int i = 0; i < 200 && ready < 2; ++i) {
    auto p = client.Next(3000);
    if (!p) return false;
    if (p->main != 8 || p->sub != 101) continue;
    const auto s = p->As<CMD_GR_UserStatus>();
    if (s.dwUserID != ownId && s.cbUserStatus == 3) ++ready;
  }
  return ready == 2;
}

}  // namespace

TEST(RoomSeating, APersonTakesARobotsChairBetweenHands) {
  ServerHarness server(OneTableOptions(0));
  Player a, b;
  ASSERT_TRUE(Join(server, a, "User_Seat_A", 'a'));
  ASSERT_TRUE(AskForAnySeat(a.client));
  ASSERT_TRUE(WaitForStatus(a.client, a.id, 2));
  ASSERT_TRUE(WaitForTwoRobots(a.client, a.id));  // the one table is full, no hand runs

  ASSERT_TRUE(Join(server, b, "User_Seat_B", 'b'));
  ASSERT_TRUE(AskForAnySeat(b.client));
  uint16_t refused = 0;
  EXPECT_TRUE(WaitForStatus(b.client, b.id, 2, 5000, &refused)) << "refused with " << refused;
  EXPECT_TRUE(server.OnServerThread([&] {
    const auto* table = server.Services().Room(kClassicRoom)->Table(0);
    int people = 0;
    for (uint16_t c = 0; c < 3; ++c) people += table->UserAt(c) == a.id || table->UserAt(c) == b.id;
    return people == 2 && table->FreeChairs() == 0;
  }));
}

TEST(RoomSeating, PeopleWaitForTheRobotsChairsUntilTheRunningHandEnds) {
  ServerHarness server(OneTableOptions(0));
  Player a, waiting[2], late;
  ASSERT_TRUE(Join(server, a, "User_Wait_A", 'c'));
  ASSERT_TRUE(AskForAnySeat(a.client));
  ASSERT_TRUE(WaitForStatus(a.client, a.id, 2));
  SayReady(a.client);
  ASSERT_TRUE(a.client.WaitFor(17, 100));  // dealt: the table plays with two robots

  // The two robots' chairs are promised to one person each; a third person is refused.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Join(server, waiting[i], "User_Wait_" + std::to_string(i), '3' + i));
    ASSERT_TRUE(AskForAnySeat(waiting[i].client));
  }
  ASSERT_TRUE(Join(server, late, "User_Wait_Late", '5'));
  ASSERT_TRUE(AskForAnySeat(late.client));
  auto full = late.client.WaitFor(8, 103);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->As<CMD_GR_SitFailed>().wErrorCode, 12);

  // The server plays the hand for the first person; at its end the others are seated.
  const uint16_t chair = server.OnServerThread(
      [&] { return server.Services().Room(kClassicRoom)->User(a.id)->chair; });
  CMD_C_UserTrustee trustee{chair, 1};
  ASSERT_TRUE(a.client.SendRecord(17, 4, trustee));
  for (Player& p : waiting) {
    uint16_t refused = 0;
    EXPECT_TRUE(WaitForStatus(p.client, p.id, 2, 30000, &refused)) << "refused with " << refused;
  }
  EXPECT_TRUE(server.OnServerThread([&] {
    const auto* table = server.Services().Room(kClassicRoom)->Table(0);
    return table->UserAt(0) + table->UserAt(1) + table->UserAt(2) ==
           a.id + waiting[0].id + waiting[1].id;
  }));
}

TEST(RoomSeating, APersonWhoNeverSaysReadyLeavesAndTheOthersPlay) {
  // Robots come late, so that both people find a free chair.
  auto options = OneTableOptions(1000);
  options.robotDelayMs = 500;
  ServerHarness server(options);
  Player idle, keen;
  ASSERT_TRUE(Join(server, idle, "User_Idle", '1'));
  ASSERT_TRUE(AskForAnySeat(idle.client));
  ASSERT_TRUE(WaitForStatus(idle.client, idle.id, 2));
  ASSERT_TRUE(Join(server, keen, "User_Keen", '2'));
  ASSERT_TRUE(AskForAnySeat(keen.client));
  ASSERT_TRUE(WaitForStatus(keen.client, keen.id, 2));
  SayReady(keen.client);

  // The idle person is stood up, a robot takes the chair and the hand is dealt.
  EXPECT_TRUE(WaitForStatus(keen.client, idle.id, 1));
  EXPECT_TRUE(keen.client.WaitFor(17, 100));
  EXPECT_TRUE(server.OnServerThread([&] {
    const auto* user = server.Services().Room(kClassicRoom)->User(idle.id);
    return user != nullptr && !user->Seated() && user->Connected();
  })) << "the idle person stays in the room, without a seat";
}
