// The relief over the protocol: a poor player finds task 9000 open (state 3) beside task
// 5099 in the ordinary list, claims it (14/13) and is paid once per claim, at most the
// day's allowance; a player who is not poor is neither offered nor paid. Every payment is
// a wealth-ledger row, and a claim made at a table shows the new gold to the room.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "ServerHarness.h"
#include "protocol/records/LoginRecords.h"
#include "protocol/records/RoomRecords.h"

using namespace ddztest;

namespace {

constexpr uint16_t kClassicRoom = 101;

void SetGold(ServerHarness& server, uint32_t userId, int gold) {
  ASSERT_TRUE(server.Store().database().execFixed(
      ("UPDATE accounts SET gold = " + std::to_string(gold) +
       " WHERE user_id = " + std::to_string(userId)).c_str()));
}

// The states of the ordinary list (group 4) by task id.
std::map<uint32_t, uint8_t> OrdinaryStates(TestClient& client) {
  std::map<uint32_t, uint8_t> states;
  if (!client.SendRecord(14, 100, CMD_GP_TaskList{4})) return states;
  auto list = client.WaitFor(14, 200);
  if (!list) return states;
  for (size_t at = 4; at + 20 <= list->body.size(); at += 20) {
    uint32_t id = 0;
    std::memcpy(&id, list->body.data() + at, 4);
    EXPECT_EQ(list->body[at + 9], 4) << "task " << id << " belongs to the ordinary group";
    states[id] = list->body[at + 10];
  }
  return states;
}

// The value of the relief answer (14/113), -1 without one.
int Claim(TestClient& client) {
  if (!client.Send(14, 13, nullptr, 0)) return -1;
  auto answer = client.WaitFor(14, 113);
  return answer ? answer->As<CMD_GP_ReliefResult>().lResult : -1;
}

int64_t Gold(ServerHarness& server, uint32_t userId) { return server.Store().findById(userId)->gold; }

int64_t ReliefRows(ServerHarness& server, uint32_t userId) {
  ddzserver::SqliteStatement s(server.Store().database(),
                               "SELECT COUNT(*), SUM(gold) FROM wealth_ledger "
                               "WHERE user_id = ?1 AND kind = 'relief'");
  s.bind(1, static_cast<std::int64_t>(userId));
  return s.stepRow() ? s.columnInt(0) : -1;
}

}  // namespace

TEST(Relief, APoorPlayerIsOfferedAndPaidOncePerClaimUpToTheDaysAllowance) {
  auto options = FastOptions();
  options.relief.perDay = 2;
  ServerHarness server(options);
  TestClient client;
  uint32_t id = 0;
  ASSERT_TRUE(client.Connect(server.Port()) &&
              RegisterGuest(client, "User_Relief", Digest('e'), &id));

  auto states = OrdinaryStates(client);
  ASSERT_TRUE(states.count(9000) && states.count(5099));
  EXPECT_EQ(states[9000], 0) << "a player with gold is not offered the relief";
  EXPECT_EQ(states[5099], 0) << "no first purchase is ever offered here";
  EXPECT_EQ(Claim(client), 0);
  EXPECT_EQ(ReliefRows(server, id), 0);

  SetGold(server, id, 999);
  EXPECT_EQ(OrdinaryStates(client)[9000], 3);
  EXPECT_EQ(Claim(client), 3000);
  EXPECT_EQ(Gold(server, id), 3999);
  EXPECT_EQ(Claim(client), 0) << "a repeated claim finds the player no longer poor";
  EXPECT_EQ(Gold(server, id), 3999);

  SetGold(server, id, 0);
  EXPECT_EQ(Claim(client), 3000) << "poor again: the second relief of the day";
  SetGold(server, id, 0);
  EXPECT_EQ(OrdinaryStates(client)[9000], 0) << "the day's allowance is used up";
  EXPECT_EQ(Claim(client), 0);
  EXPECT_EQ(Gold(server, id), 0);
  EXPECT_EQ(ReliefRows(server, id), 2) << "one ledger row per relief paid";
}

TEST(Relief, AClaimAtATableShowsTheNewGoldToTheRoom) {
  ServerHarness server;
  TestClient a, b;
  uint32_t idA = 0, idB = 0;
  ASSERT_TRUE(a.Connect(server.Port()) && RegisterGuest(a, "User_ReliefA", Digest('a'), &idA));
  ASSERT_TRUE(b.Connect(server.Port()) && RegisterGuest(b, "User_ReliefB", Digest('b'), &idB));
  ASSERT_TRUE(EnterRoom(a, kClassicRoom, idA, Digest('a')));
  ASSERT_TRUE(EnterRoom(b, kClassicRoom, idB, Digest('b')));
  SetGold(server, idA, 10);

  EXPECT_EQ(Claim(a), 3000);
  bool seen = false;
  for (int i = 0; i < 20 && !seen; ++i) {
    auto score = b.WaitFor(8, 102);
    if (!score) break;
    const auto s = score->As<CMD_GR_UserScore>();
    seen = s.dwUserID == idA && s.dwGold == 3010;
  }
  EXPECT_TRUE(seen) << "the room hears the relief's gold";
}
