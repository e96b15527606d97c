// Matches against the real services over loopback, on the raw protocol: a quick match run
// by one person and robots to its prize, a scheduled match signed up at the login service
// (fee taken, left with the fee returned, signed up again, called to the room), and an
// entrant cut off mid-match who comes back to its stage and rank. The person never plays
// a card: its turns time out and the server plays for it.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RoomRecords.h"
#include "server/store/CSqliteDatabase.h"

using namespace ddztest;

namespace {

// These repeat the match setup that the server runs with. The tests compare them with the records
// it sends and with the gold it takes, so a change on the server side has to be made here too.
constexpr uint16_t kQuickRoom = 301;
constexpr uint16_t kScheduledRoom = 303;
constexpr int32_t kQuickMatch = 1;
constexpr int32_t kScheduledMatch = 3;
constexpr int64_t kQuickFee = 100;
constexpr int64_t kScheduledFee = 200;

// Short times keep a whole match within seconds: turns run out after 150 ms and robots fill the
// six places after 100 ms. The scheduled start is put an hour away so that it cannot begin during
// a test that is not about it; the scheduled test sets its own.
ddzserver::ServicesOptions MatchOptions() {
  ddzserver::ServicesOptions options = FastOptions();
  options.turnTimeoutMs = 150;
  options.matches.fieldPlayers = 6;
  options.matches.fillAfterMs = 100;
  options.matches.handsPerStage = 1;
  options.matches.scheduledStartMs = 3600000;
  return options;
}

struct LedgerSum {
  int64_t rows = 0;
  int64_t gold = 0;
};

// Counts and sums one user's ledger rows of one kind. Fees are stored as negative gold, so a
// single quick sign-up gives rows 1 and gold -100. SUM over no rows is NULL, which COALESCE turns
// into 0.
LedgerSum Ledger(ddzserver::CServerStore& store, uint32_t userId, const char* kind) {
  // The server works on the same database from its own thread. The lock is declared before the
  // statement, so it is released only after the statement is destroyed.
  std::lock_guard<std::mutex> lock(store.database().mutex());
  ddzserver::SqliteStatement s(store.database(),
                               "SELECT COUNT(*), COALESCE(SUM(gold), 0) FROM wealth_ledger "
                               "WHERE user_id = ?1 AND kind = ?2");
  s.bind(1, static_cast<int64_t>(userId));
  s.bind(2, std::string(kind));
  LedgerSum sum;
  if (s.stepRow()) {
    sum.rows = s.columnInt(0);
    sum.gold = s.columnInt(1);
  }
  return sum;
}

// A missing account gives -1, which sets it apart from an account with no gold.
int64_t Gold(ServerHarness& server, uint32_t userId) {
  auto account = server.Store().findById(userId);
  return account ? account->gold : -1;
}

// The sub command selects the action on the same record: 1 signs up, 3 leaves.
bool SendJoin(TestClient& client, uint16_t sub, int32_t matchId) {
  CMD_GP_MatchJoin join{};
  join.lMatchID = matchId;
  return client.SendRecord(43, sub, join);
}

// The 43/101 answer to a sign-up or leave.
std::optional<CMD_GP_MatchSignUpResult> JoinAnswer(TestClient& client, uint16_t sub,
                                                  int32_t matchId) {
  if (!SendJoin(client, sub, matchId)) return std::nullopt;
  auto answer = client.WaitFor(43, 101);
  if (!answer) return std::nullopt;
  return answer->As<CMD_GP_MatchSignUpResult>();
}

// What a person sees of a match until its prize notice.
struct MatchView {
  std::vector<uint8_t> statuses;       // 43/100
  std::vector<uint16_t> stages;        // 43/116, stage numbers
  std::vector<CMD_GP_MatchRankRet> ranks;  // 43/108
  uint32_t stageCount = 0;             // 43/118
  bool waited = false;                 // own status 16 between hands
  int randomTasks = 0;                 // 17/110 offers
  std::optional<CMD_GR_MatchSendPrize> prize;
};

// Reads messages and sorts them into the view until the prize notice or the deadline. It stops
// right at the prize, so whatever the server sends after it is still there for the caller to read.
// The deadline is looked at between reads, so the call may run up to 500 ms over.
void Watch(TestClient& client, uint32_t userId, MatchView& view, int timeoutMs,
           uint16_t untilStageChangeFrom = 0xFFFF) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!view.prize && std::chrono::steady_clock::now() < deadline) {
    auto p = client.Next(500);
    // A quiet half second is normal while hands are played, so it does not end the watch.
    if (!p) continue;
    if (p->main == 8 && p->sub == 101) {
      const auto s = p->As<CMD_GR_UserStatus>();
      if (s.dwUserID == userId && s.cbUserStatus == 16) view.waited = true;
    }
    if (p->main == 17 && p->sub == 110) ++view.randomTasks;
    if (p->main != 43) continue;
    if (p->sub == 100) view.statuses.push_back(p->As<CMD_GP_MatchStatus>().cbMatchStatus);
    if (p->sub == 108) view.ranks.push_back(p->As<CMD_GP_MatchRankRet>());
    if (p->sub == 118) view.stageCount = p->As<tagMatchProcessArr>().dwCount;
    if (p->sub == 104) view.prize = p->As<CMD_GR_MatchSendPrize>();
    if (p->sub == 116) {
      view.stages.push_back(p->As<tagCurProcess>().wStage);
      if (untilStageChangeFrom != 0xFFFF && view.stages.back() != untilStageChangeFrom) return;
    }
  }
}

// A rank that is not in the table wins nothing: with prizes for ranks 1 to 3, rank 5 gives 0.
int64_t PrizeFor(uint16_t rank, const std::vector<std::pair<uint16_t, int64_t>>& table) {
  for (const auto& [r, gold] : table) {
    if (r == rank) return gold;
  }
  return 0;
}

TEST(MatchService, AQuickMatchRunsWithOnePersonAndRobotsToItsPrizePaidOnce) {
  ServerHarness server(MatchOptions());
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_Quick", Digest('a'), &userId));
  const int64_t before = Gold(server, userId);
  ASSERT_TRUE(EnterRoom(client, kQuickRoom, userId, Digest('a')));

  // WaitFor passes over other messages, so these waits must follow the order in which the server
  // sends on entry: the match record first, then the person's status.
  auto record = client.WaitFor(43, 103);
  ASSERT_TRUE(record);
  const auto info = record->As<CMD_GP_MatchRoomInfo>();
  EXPECT_EQ(info.dwMatchID, 1u);
  EXPECT_EQ(info.wMatchType, 1);
  EXPECT_EQ(info.lServerID, kQuickRoom);
  EXPECT_EQ(info.lFeeChips, kQuickFee);
  EXPECT_EQ(info.wNeedPlayers, 6);
  // The first and last numbers of each entry are the rank and its gold, the same pairs that are
  // given to PrizeFor below.
  EXPECT_STREQ(info.szRewardTable, "1,1,2000;2,1,800;3,1,300");
  auto status = client.WaitFor(43, 100);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->As<CMD_GP_MatchStatus>().cbMatchStatus, 0) << "not signed up yet";

  auto answer = JoinAnswer(client, 1, kQuickMatch);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->lResult, 1);
  EXPECT_EQ(answer->lSignedUp, 1);
  EXPECT_EQ(Gold(server, userId), before - kQuickFee);
  auto again = JoinAnswer(client, 1, kQuickMatch);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->lResult, 1) << "a repeated sign-up is answered again";
  EXPECT_EQ(Gold(server, userId), before - kQuickFee) << "and costs nothing more";

  MatchView view;
  Watch(client, userId, view, 60000);
  ASSERT_TRUE(view.prize) << "the match ends with a prize notice";
  EXPECT_EQ(view.stageCount, 2u);
  ASSERT_FALSE(view.statuses.empty());
  EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(), 7), view.statuses.end())
      << "the match-begins status";
  // Watch returned at the prize notice, so the status that closes the match is still unread here.
  auto after = client.WaitFor(43, 100);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->As<CMD_GP_MatchStatus>().cbMatchStatus, 0) << "out of the match after the prize";
  ASSERT_FALSE(view.ranks.empty());
  // The first rank notice belongs to the first stage, where the whole field of six is still in.
  EXPECT_EQ(view.ranks.front().wPlayers, 6) << "robots filled the field";
  EXPECT_TRUE(view.waited) << "the person waits in status 16 between hands";
  EXPECT_EQ(view.randomTasks, 0) << "a match hand pays no chips, so it offers no random task";
  EXPECT_EQ(view.stages.front(), 0);

  const uint16_t rank = view.prize->wRank;
  ASSERT_GE(rank, 1);
  ASSERT_LE(rank, 6);
  // Promoted players see the final stage; a player out after the first stage does not.
  const bool reachedFinal =
      std::find(view.stages.begin(), view.stages.end(), 1) != view.stages.end();
  // Three of the six go on to stage 1, so a person ranked 2 must have seen that stage and one
  // ranked 4 must not. How the robots play decides the rank, so the test checks that the messages
  // agree instead of expecting a fixed place.
  EXPECT_EQ(reachedFinal, rank <= 3) << "rank " << rank;
  EXPECT_EQ(view.prize->cbWin, rank == 1 ? 1 : 0);
  const int64_t prize = PrizeFor(rank, {{1, 2000}, {2, 800}, {3, 300}});
  // Ranks 4 to 6 still get a notice, but with no items, so the first item is read only when there
  // is a prize.
  EXPECT_EQ(view.prize->wItemCount, prize > 0 ? 1 : 0);
  if (prize > 0) {
    EXPECT_EQ(view.prize->items[0].lValue, prize);
    EXPECT_EQ(view.prize->items[0].lKind, 1);
  }
  // Rank 2, for example, ends at before - 100 + 800, which is 700 up.
  EXPECT_EQ(Gold(server, userId), before - kQuickFee + prize) << "match hands pay no chips";
  // The balance alone could hide a double payment that was taken back; the row counts show that
  // the fee and the prize were each booked once.
  const LedgerSum fees = Ledger(server.Store(), userId, "match-fee");
  const LedgerSum prizes = Ledger(server.Store(), userId, "match-prize");
  EXPECT_EQ(fees.rows, 1);
  EXPECT_EQ(fees.gold, -kQuickFee);
  EXPECT_EQ(prizes.rows, prize > 0 ? 1 : 0);
  EXPECT_EQ(prizes.gold, prize);

  // The next instance takes a new fee; leaving it before the start returns that fee once.
  auto next = JoinAnswer(client, 1, kQuickMatch);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->lResult, 1);
  auto left = JoinAnswer(client, 3, kQuickMatch);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->lResult, 1);
  EXPECT_EQ(left->lSignedUp, 0);
  // Only the arrival of an answer is required for the second leave; the balance and the single
  // refund row below prove that it paid nothing back again.
  auto leftAgain = JoinAnswer(client, 3, kQuickMatch);
  ASSERT_TRUE(leftAgain);
  EXPECT_EQ(Gold(server, userId), before - kQuickFee + prize);
  EXPECT_EQ(Ledger(server.Store(), userId, "match-fee").rows, 2);
  EXPECT_EQ(Ledger(server.Store(), userId, "match-refund").rows, 1);
}

TEST(MatchService, AScheduledMatchIsSignedUpAtTheLoginServiceAndCallsItsPlayers) {
  ddzserver::ServicesOptions options = MatchOptions();
  // The start is 4 seconds away and the call to the room comes 2.5 seconds ahead of it, so about
  // 1.5 seconds after the schedule begins. The sign-up steps before the call need to fit in that
  // time.
  options.matches.scheduledStartMs = 4000;
  options.matches.comeAheadMs = 2500;
  ServerHarness server(options);
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_Sched", Digest('b'), &userId));
  const int64_t before = Gold(server, userId);

  CMD_GP_GetMatchList ask{203, 1007};
  ASSERT_TRUE(client.SendRecord(43, 13, ask));
  std::vector<CMD_GP_MatchRoomInfo> records;
  std::optional<tagMatchNow> scheduled;
  // Exactly six messages are read and all must be of main command 43. They may come in any mix, as
  // long as three are match records and one 43/102 is for the scheduled match.
  for (int i = 0; i < 6; ++i) {
    auto p = client.Next();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->main, 43);
    if (p->sub == 103) records.push_back(p->As<CMD_GP_MatchRoomInfo>());
    if (p->sub == 102 && p->As<tagMatchNow>().lMatchID == kScheduledMatch) {
      scheduled = p->As<tagMatchNow>();
    }
  }
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].wMatchType, 1);
  EXPECT_EQ(records[1].wMatchType, 2);
  EXPECT_EQ(records[2].wMatchType, 3);
  EXPECT_EQ(records[2].lServerID, kScheduledRoom);
  EXPECT_EQ(records[2].lChannelID, 1007) << "the client keeps the records of its own channel";
  ASSERT_TRUE(scheduled);
  EXPECT_GT(scheduled->dwSeconds, 0u);
  EXPECT_LE(scheduled->dwSeconds, 4u);
  EXPECT_EQ(scheduled->cbSignedUp, 0);

  auto signedUp = JoinAnswer(client, 1, kScheduledMatch);
  ASSERT_TRUE(signedUp);
  EXPECT_EQ(signedUp->lResult, 1);
  EXPECT_EQ(Gold(server, userId), before - kScheduledFee);
  auto left = JoinAnswer(client, 3, kScheduledMatch);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->lResult, 1);
  EXPECT_EQ(left->lSignedUp, 0);
  EXPECT_EQ(Gold(server, userId), before) << "the fee comes back on leaving before the start";
  // The balance is not checked right here, but the one after the next sign-up is exactly one fee
  // below the start, so this refused request cannot have cost anything.
  auto unknown = JoinAnswer(client, 1, 77);
  ASSERT_TRUE(unknown);
  EXPECT_NE(unknown->lResult, 1) << "no such match";
  auto again = JoinAnswer(client, 1, kScheduledMatch);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->lResult, 1);
  EXPECT_EQ(Gold(server, userId), before - kScheduledFee) << "a new sign-up pays again";

  auto come = client.WaitFor(43, 111, 6000);
  ASSERT_TRUE(come) << "the match-come move";
  const auto move = come->As<CMD_GP_MatchCome>();
  EXPECT_EQ(move.wServerID, kScheduledRoom);
  // The call comes 2500 ms ahead, which is at most 3 when given in whole seconds.
  EXPECT_LE(move.wSeconds, 3);
  ASSERT_TRUE(EnterRoom(client, kScheduledRoom, userId, Digest('b')));
  auto roomRecord = client.WaitFor(43, 103);
  ASSERT_TRUE(roomRecord);
  EXPECT_EQ(roomRecord->As<CMD_GP_MatchRoomInfo>().lChannelID, 1007) << "in the room as well";
  MatchView view;
  // No 43/100 is waited for between entering the room and this call, so the first status that the
  // view collects is the one sent on arrival.
  Watch(client, userId, view, 60000);
  ASSERT_FALSE(view.statuses.empty());
  EXPECT_EQ(view.statuses.front(), 1) << "signed up on arrival";
  EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(), 7), view.statuses.end());
  ASSERT_TRUE(view.prize);
  const int64_t prize = PrizeFor(view.prize->wRank, {{1, 5000}, {2, 2000}, {3, 1000}});
  // Two fees of 200 were taken and one was returned, so a single fee remains to be paid: rank 1
  // ends at before - 200 + 5000.
  EXPECT_EQ(Gold(server, userId), before - kScheduledFee + prize);
  EXPECT_EQ(Ledger(server.Store(), userId, "match-fee").rows, 2);
  EXPECT_EQ(Ledger(server.Store(), userId, "match-refund").rows, 1);
  EXPECT_EQ(Ledger(server.Store(), userId, "match-prize").gold, prize);
}

TEST(MatchService, AnEntrantCutOffMidMatchComesBackToItsStageAndRank) {
  ddzserver::ServicesOptions options = MatchOptions();
  // With two hands in each stage the match is still running when the player is back, even if the
  // first hand ends in the meantime.
  options.matches.handsPerStage = 2;
  ServerHarness server(options);
  uint32_t userId = 0;
  {
    // The client is destroyed at the end of this block, which is what cuts the connection; userId
    // is declared outside because the return needs it.
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(RegisterGuest(client, "User_Cut", Digest('d'), &userId));
    ASSERT_TRUE(EnterRoom(client, kQuickRoom, userId, Digest('d')));
    auto answer = JoinAnswer(client, 1, kQuickMatch);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->lResult, 1);
    // Cut off while its first hand runs.
    auto deal = client.WaitFor(17, 100, 10000);
    ASSERT_TRUE(deal);
  }
  TestClient back;
  ASSERT_TRUE(back.Connect(server.Port()));
  // The same account name and digest lead back to the existing account, so the id from the first
  // connection is used to enter the room.
  ASSERT_TRUE(RegisterGuest(back, "User_Cut", Digest('d'), nullptr));
  ASSERT_TRUE(EnterRoom(back, kQuickRoom, userId, Digest('d')));
  // The arrival in the room tells where the match stands: status, stage, rank.
  auto status = back.WaitFor(43, 100);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->As<CMD_GP_MatchStatus>().cbMatchStatus, 2) << "still in the running match";
  auto stage = back.WaitFor(43, 116);
  ASSERT_TRUE(stage);
  const uint16_t stageNow = stage->As<tagCurProcess>().wStage;
  EXPECT_LE(stageNow, 1);
  auto rank = back.WaitFor(43, 108);
  ASSERT_TRUE(rank);
  const auto standing = rank->As<CMD_GP_MatchRankRet>();
  // Stage 0 is played by all six and stage 1 by the three who were promoted. The match goes on
  // while the player is away, so either may be current on return, and the expected field follows
  // from the stage just reported.
  EXPECT_EQ(standing.wPlayers, stageNow == 0 ? 6 : 3) << "the field of the stage it is in";
  EXPECT_GE(standing.wMyRank, 1);
  EXPECT_LE(standing.wMyRank, standing.wPlayers);
  MatchView view;
  Watch(back, userId, view, 60000);
  ASSERT_TRUE(view.prize) << "the match goes on to its end with the returned player";
  EXPECT_GE(view.prize->wRank, 1);
}

}  // namespace
