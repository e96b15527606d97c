// Matches with several ddz-bot clients against one real ddz-server: three bots sign up for
// the quick match and one for the free match, each plays its hands to its prize notice,
// and the fees and prizes the server stored in the wealth ledger are the ones the bots
// were told; match hands move no chips.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BotProcess.h"
#include "ServerDatabase.h"
#include "ServerProcess.h"

namespace e2e {
namespace {

const double kBotSeconds = 120 * kSlowdown;

struct MatchLine {
  int match = 0;
  int rank = 0;
  // Differs from 0, which is a real result: a rank that wins nothing.
  long long prize = -1;
};

// Finds the first result line in a bot's output. The first candidate is any "match ", later ones
// must follow a newline, and a candidate counts only when all four numbers convert, so other text
// starting with "match " is passed over. After false, `line` may hold numbers from a partial
// conversion.
bool ParseMatchLine(const std::string& out, MatchLine& line) {
  const size_t at = out.find("match ");
  for (size_t pos = at; pos != std::string::npos; pos = out.find("\nmatch ", pos + 1)) {
    // Later hits start at the newline that was searched for, so step over it; sscanf would not
    // match it against the "m".
    const char* text = out.c_str() + pos + (out[pos] == '\n' ? 1 : 0);
    int hands = 0;
    if (std::sscanf(text, "match %d: rank %d prize %lld hands %d", &line.match, &line.rank,
                    &line.prize, &hands) == 4) {
      return true;
    }
  }
  return false;
}

TEST(BotMatch, BotsPlayTwoMatchesAndTheLedgerHoldsTheirFeesAndPrizes) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  ServerOptions options;
  options.robotDelayMs = 0;
  options.turnTimeoutS = 2;
  options.testHooks = false;
  options.extraArgs = {"--match-players", "6", "--match-fill-ms", "4000", "--match-hands", "1"};
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(DDZ_SERVER_BIN, folder.path(), options, error)) << error;

  // Room and match of each bot. Three bots share match 1 and one plays match 2, so neither match
  // gets its six players from bots alone.
  const std::vector<std::pair<int, int>> entries = {{301, 1}, {301, 1}, {301, 1}, {302, 2}};
  std::vector<std::unique_ptr<BotProcess>> bots;
  std::vector<BotProcess*> waiting;
  // Every bot is started before the wait begins: the three in match 1 have to be running together
  // to meet in one match, which the check for distinct ranks relies on.
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string dataDir = folder.path() + "/bot" + std::to_string(i);
    std::filesystem::create_directories(dataDir);
    auto args = BotArguments(server.LoginPort(), server.WebPort(), dataDir, 1,
                             static_cast<int>(kBotSeconds));
    args.insert(args.end(), {"--room", std::to_string(entries[i].first), "--match",
                             std::to_string(entries[i].second)});
    bots.push_back(std::make_unique<BotProcess>());
    ASSERT_TRUE(bots.back()->Start(DDZ_BOT_BIN, args, dataDir + "/bot", error)) << error;
    waiting.push_back(bots.back().get());
  }
  EXPECT_TRUE(WaitAll(waiting, kBotSeconds + 30)) << server.LogTail();
  // The server ends before its database is opened, so the rows read below are final.
  const int serverStatus = server.Stop();
  EXPECT_TRUE(ExitedCleanly(serverStatus)) << DescribeStatus(serverStatus);

  ServerDatabase db(server.DatabasePath());
  ASSERT_TRUE(db.IsOpen()) << db.OpenError();
  // Gold by match, then by rank; a rank not listed wins nothing. These tables and the fees must
  // agree with what the server charges and pays.
  const std::map<int, std::map<int, long long>> prizes = {
      {1, {{1, 2000}, {2, 800}, {3, 300}}}, {2, {{1, 500}, {2, 200}}}};
  const std::map<int, long long> fees = {{1, 100}, {2, 0}};
  std::set<int> quickRanks;
  long long prizesTold = 0;
  for (size_t i = 0; i < bots.size(); ++i) {
    SCOPED_TRACE("bot " + std::to_string(i));
    const std::string out = bots[i]->Stdout();
    EXPECT_TRUE(ExitedCleanly(bots[i]->Status()))
        << DescribeStatus(bots[i]->Status()) << "\n" << Tail(bots[i]->Stderr());
    MatchLine line;
    ASSERT_TRUE(ParseMatchLine(out, line)) << out << Tail(bots[i]->Stderr());
    BotSummary summary;
    ASSERT_TRUE(ParseSummary(out, summary)) << out;
    EXPECT_EQ(line.match, entries[i].second);
    EXPECT_GE(line.rank, 1);
    EXPECT_LE(line.rank, 6);
    // Only match 1 has several bots. Two of them reporting the same rank would make the second
    // insert fail.
    if (line.match == 1) {
      EXPECT_TRUE(quickRanks.insert(line.rank).second) << "ranks differ";
    }
    // Rank 3 expects 300 in match 1, but has no entry in match 2 and expects 0 there.
    auto prize = prizes.at(line.match).find(line.rank);
    const long long expected = prize == prizes.at(line.match).end() ? 0 : prize->second;
    EXPECT_EQ(line.prize, expected);
    prizesTold += line.prize;

    const std::string user = std::to_string(summary.user);
    const std::string sum =
        "SELECT COALESCE(SUM(gold), 0) FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2";
    const std::string rows = "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2";
    // Counting rows as well as summing gold catches what a sum hides, such as a fee booked twice
    // and partly returned, or a row of 0. Match 1 must show -100 in one row, match 2 a sum of 0
    // with no row.
    EXPECT_EQ(db.Number(sum, {user, "match-fee"}), -fees.at(line.match));
    EXPECT_EQ(db.Number(rows, {user, "match-fee"}), fees.at(line.match) > 0 ? 1 : 0);
    EXPECT_EQ(db.Number(rows, {user, "match-refund"}), 0);
    EXPECT_EQ(db.Number(sum, {user, "match-prize"}), expected);
    EXPECT_EQ(db.Number(rows, {user, "match-prize"}), expected > 0 ? 1 : 0);
  }
  // Compares the prizes of all users with the amounts the bots printed, so gold paid to a user who
  // is not one of these bots would break the equality.
  EXPECT_EQ(db.Number("SELECT COALESCE(SUM(gold), 0) FROM wealth_ledger WHERE kind = ?1",
                      {"match-prize"}),
            prizesTold)
      << "nobody else was paid a prize (robots are not)";
  EXPECT_EQ(db.Number("SELECT COUNT(*) FROM hands WHERE server_id IN (301, 302)", {}), 0)
      << "match hands are scored in points, not booked in chips";
}

}  // namespace
}  // namespace e2e
