// The random task of a hand over the real protocol: it follows the deal (17/110) as one
// of the server's set, a player who drops and comes back to the running hand hears it
// again after the restored scene, and a room whose chance is 0 deals none.
#include <gtest/gtest.h>

#include <cstring>

#include "ServerHarness.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/records/RoomRecords.h"
#include "server/net/RandomTaskRules.h"

using namespace ddztest;

namespace {

constexpr uint16_t kClassicRoom = 101;

bool SitAndReady(TestClient& client, uint32_t userId) {
  CMD_GR_UserSitReq sit{};
  sit.wTableID = 0;
  sit.wChairID = 0xFFFF;
  sit.cbPassLen = 1;
  if (!client.Send(8, 1, &sit, 6)) return false;
  for (int i = 0; i < 50; ++i) {
    auto status = client.WaitFor(8, 101);
    if (!status) return false;
    const auto s = status->As<CMD_GR_UserStatus>();
    if (s.dwUserID != userId || s.cbUserStatus != 2) continue;
    CMD_GF_Info info{};
    client.SendRecord(23, 1, info);
    client.Send(23, 2, nullptr, 0);
    return true;
  }
  return false;
}

bool OfTheSet(const CMD_S_RandomTask& task) {
  for (int i = 0; i < ddzserver::random_task::Count(); ++i) {
    const ddzserver::RandomTask t = ddzserver::random_task::Pick(i);
    if (t.kind == task.bTaskType && t.cardType == task.bCardType && t.keyCard == task.bKeyCard &&
        t.credit == task.lCredit)
      return true;
  }
  return false;
}

TEST(RoomRandomTask, TheDealsTaskIsToldAgainToAPlayerWhoReturnsToTheHand) {
  auto options = FastOptions();
  options.turnTimeoutMs = 60000;  // the hand waits for the absent player's call
  ServerHarness server(options);
  uint32_t userId = 0;
  CMD_S_RandomTask dealt{};
  {
    TestClient first;
    ASSERT_TRUE(first.Connect(server.Port()));
    ASSERT_TRUE(RegisterGuest(first, "User_Task", Digest('a'), &userId));
    ASSERT_TRUE(EnterRoom(first, kClassicRoom, userId, Digest('a')));
    ASSERT_TRUE(SitAndReady(first, userId));
    ASSERT_TRUE(first.WaitFor(17, 100));
    auto task = first.Next();
    ASSERT_TRUE(task);
    ASSERT_EQ(task->main, 17);
    ASSERT_EQ(task->sub, 110) << "the task follows the deal";
    ASSERT_EQ(task->body.size(), sizeof(CMD_S_RandomTask));
    dealt = task->As<CMD_S_RandomTask>();
    EXPECT_TRUE(OfTheSet(dealt)) << int(dealt.bTaskType) << "/" << int(dealt.bCardType) << "/"
                                 << int(dealt.bKeyCard) << " for " << dealt.lCredit;
  }  // the connection drops mid-hand

  TestClient again;
  ASSERT_TRUE(again.Connect(server.Port()));
  CMD_GP_LogonAccounts logon{};
  std::strncpy(logon.szAccounts, "User_Task", 127);
  std::strncpy(logon.szPassWord, Digest('a').c_str(), 32);
  ASSERT_TRUE(again.SendRecord(18, 12, logon));
  ASSERT_TRUE(again.WaitFor(18, 102));
  ASSERT_TRUE(EnterRoom(again, kClassicRoom, userId, Digest('a')));
  CMD_GF_Info info{};
  ASSERT_TRUE(again.SendRecord(23, 1, info));
  ASSERT_TRUE(again.WaitFor(23, 101));
  auto told = again.WaitFor(17, 110);
  ASSERT_TRUE(told) << "the returning player hears the task again";
  EXPECT_EQ(std::memcmp(told->body.data(), &dealt, sizeof(dealt)), 0);
}

TEST(RoomRandomTask, ARoomWithoutChanceDealsNoTask) {
  auto options = FastOptions();
  options.randomTaskPercent = 0;
  ServerHarness server(options);
  TestClient client;
  uint32_t userId = 0;
  ASSERT_TRUE(client.Connect(server.Port()));
  ASSERT_TRUE(RegisterGuest(client, "User_NoTask", Digest('b'), &userId));
  ASSERT_TRUE(EnterRoom(client, kClassicRoom, userId, Digest('b')));
  ASSERT_TRUE(SitAndReady(client, userId));
  ASSERT_TRUE(client.WaitFor(17, 100));
  // The call of the first chair comes next whoever it is; the task would have come before.
  client.ClearSkipped();
  auto called = client.WaitFor(17, 101);
  ASSERT_TRUE(called);
  for (const Packet& p : client.Skipped()) {
    EXPECT_FALSE(p.main == 17 && p.sub == 110) << "a task was dealt";
  }
}

}  // namespace
