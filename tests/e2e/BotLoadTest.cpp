// Load: thirty ddz-bot processes play ten hands each against one server at once, and every
// third then takes its task rewards and spins the wheel. Every bot settles its hands and
// exits cleanly, the gold each client was told is the gold the server stored, every stored
// hand balances, every account's gold and credit follow from its start, its hands, its
// ledger rows and its daily bonuses, and nothing crashed. The run's throughput and
// the longest wait of a client for the server are reported as figures, not checked.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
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

constexpr int kBots = 30;
constexpr int kHandsEach = 10;
const double kBotSeconds = 200 * kSlowdown;
// ddz-server's defaults, which this run keeps: a new account's gold and the daily bonuses.
constexpr long long kStartingGold = 10000;
constexpr long long kLoginBonusChips = 1000;
constexpr long long kGameBonusChips = 200;

// Every third bot takes its task rewards and spins the wheel after its hands, so the balance
// check below covers the ledger's rows too. Its summary's gold is the gold after that.
bool Collects(int bot) { return bot % 3 == 0; }

TEST(BotLoad, ThirtyBotsPlayTenHandsEachAndTheStoreAgreesWithEveryClient) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  ServerOptions options;
  options.robotDelayMs = 0;
  options.turnTimeoutS = 2;
  options.testHooks = false;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(server.Start(DDZ_SERVER_BIN, folder.path(), options, error)) << error;

  std::vector<std::unique_ptr<BotProcess>> bots;
  std::vector<BotProcess*> waiting;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < kBots; ++i) {
    const std::string dataDir = folder.path() + "/bot" + std::to_string(i);
    std::filesystem::create_directories(dataDir);
    bots.push_back(std::make_unique<BotProcess>());
    std::vector<std::string> arguments = BotArguments(
        server.LoginPort(), server.WebPort(), dataDir, kHandsEach, static_cast<int>(kBotSeconds));
    if (Collects(i)) arguments.push_back("--collect");
    ASSERT_TRUE(bots.back()->Start(DDZ_BOT_BIN, arguments, dataDir + "/bot", error))
        << error;
    waiting.push_back(bots.back().get());
  }
  const bool allEnded = WaitAll(waiting, kBotSeconds + 60);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(allEnded) << "some bots outlived the bound and were killed";

  const int serverStatus = server.Stop();
  EXPECT_TRUE(ExitedCleanly(serverStatus)) << "ddz-server ended with "
                                           << DescribeStatus(serverStatus);
  const std::string serverLog = server.LogTail(static_cast<size_t>(-1));
  EXPECT_FALSE(HasSanitizerReport(serverLog)) << Tail(serverLog);

  // Each client: ten settled hands, a summary, a clean exit, no sanitizer report.
  std::vector<BotSummary> summaries(kBots);
  std::vector<std::vector<BotHand>> hands(kBots);
  long long longestWaitMs = 0;
  std::set<uint32_t> users;
  for (int i = 0; i < kBots; ++i) {
    SCOPED_TRACE("bot " + std::to_string(i));
    const BotProcess& bot = *bots[i];
    const std::string out = bot.Stdout();
    const std::string err = bot.Stderr();
    EXPECT_FALSE(bot.TimedOut());
    EXPECT_TRUE(ExitedCleanly(bot.Status())) << DescribeStatus(bot.Status()) << "\n" << Tail(err);
    EXPECT_FALSE(HasSanitizerReport(err)) << Tail(err);
    hands[i] = ParseHands(out);
    ASSERT_EQ(hands[i].size(), static_cast<size_t>(kHandsEach)) << out << Tail(err);
    for (int h = 0; h < kHandsEach; ++h) EXPECT_EQ(hands[i][h].index, h + 1);
    ASSERT_TRUE(ParseSummary(out, summaries[i])) << out;
    const BotSummary& s = summaries[i];
    EXPECT_EQ(s.hands, kHandsEach);
    EXPECT_EQ(s.wins + s.losses, kHandsEach);
    if (!Collects(i)) {
      EXPECT_EQ(s.gold, hands[i].back().gold) << "the summary repeats the last hand's gold";
    } else {
      EXPECT_NE(out.find("collected: rewards"), std::string::npos) << out;
    }
    EXPECT_GE(s.maxWaitMs, 0);
    longestWaitMs = std::max(longestWaitMs, s.maxWaitMs);
    EXPECT_TRUE(users.insert(s.user).second) << "user " << s.user << " twice";
  }
  if (HasFailure()) std::cout << "---- ddz-server log (tail) ----\n" << Tail(serverLog) << "\n";
  ASSERT_FALSE(HasFatalFailure());

  // The store, read after the server stopped.
  ServerDatabase db(server.DatabasePath());
  ASSERT_TRUE(db.IsOpen()) << db.OpenError();
  std::vector<ServerDatabase::Row> rows = db.Query(
      "SELECT hand_id, COUNT(*), SUM(score) FROM hand_chairs GROUP BY hand_id", {}, error);
  ASSERT_FALSE(rows.empty()) << error;
  for (const ServerDatabase::Row& r : rows) {
    EXPECT_EQ(r[1], "3") << "hand " << r[0] << " has " << r[1] << " chairs";
    EXPECT_EQ(r[2], "0") << "the score changes of hand " << r[0] << " sum to " << r[2];
  }
  const long long storedHands = static_cast<long long>(rows.size());
  for (int i = 0; i < kBots; ++i) {
    SCOPED_TRACE("user " + std::to_string(summaries[i].user));
    const std::string user = std::to_string(summaries[i].user);
    EXPECT_EQ(db.Number("SELECT gold FROM accounts WHERE user_id = ?1", {user}),
              summaries[i].gold);
    // The client's scores, hand by hand, are the ones stored for it.
    const auto scores = db.Query(
        "SELECT score FROM hand_chairs WHERE user_id = ?1 ORDER BY hand_id", {user}, error);
    ASSERT_EQ(scores.size(), static_cast<size_t>(kHandsEach)) << error;
    for (int h = 0; h < kHandsEach; ++h) {
      EXPECT_EQ(scores[h][0], std::to_string(hands[i][h].score)) << "hand " << h + 1;
    }
  }

  // Every account's gold and credit are explained by its start, its hands' settlements,
  // its ledger rows (task rewards, wheel prizes, prices, fees, refunds, prizes) and its
  // daily bonuses; nothing reaches an account any other way.
  long long ledgerRows = 0;
  for (int i = 0; i < kBots; ++i) {
    SCOPED_TRACE("user " + std::to_string(summaries[i].user));
    const std::string user = std::to_string(summaries[i].user);
    const long long hands = db.Number(
        "SELECT COALESCE(SUM(score), 0) FROM hand_chairs WHERE user_id = ?1", {user});
    const long long ledgerGold = db.Number(
        "SELECT COALESCE(SUM(gold), 0) FROM wealth_ledger WHERE user_id = ?1", {user});
    const long long ledgerCredit = db.Number(
        "SELECT COALESCE(SUM(credit), 0) FROM wealth_ledger WHERE user_id = ?1", {user});
    const long long bonuses = db.Number(
        "SELECT COALESCE(SUM(taken * CASE kind WHEN 'login' THEN ?2 WHEN 'game' THEN ?3 "
        "ELSE NULL END), 0) FROM daily_bonus WHERE user_id = ?1",
        {user, std::to_string(kLoginBonusChips), std::to_string(kGameBonusChips)});
    ledgerRows += db.Number("SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1", {user});
    EXPECT_EQ(db.Number("SELECT gold FROM accounts WHERE user_id = ?1", {user}),
              kStartingGold + hands + ledgerGold + bonuses);
    EXPECT_EQ(db.Number("SELECT credit FROM accounts WHERE user_id = ?1", {user}), ledgerCredit);
  }
  EXPECT_EQ(db.Number("SELECT COUNT(*) FROM daily_bonus WHERE kind NOT IN ('login', 'game')", {}),
            0) << "a bonus kind this check does not price";
  // The collecting bots were paid task rewards and wheel prizes: the check above saw them.
  EXPECT_GT(db.Number("SELECT COUNT(*) FROM wealth_ledger WHERE kind = 'task'", {}), 0);
  EXPECT_GT(db.Number("SELECT COUNT(*) FROM wealth_ledger WHERE kind = 'wheel'", {}), 0);
  RecordProperty("ledger_rows", std::to_string(ledgerRows));

  // Bots may share a table, so a stored hand can count for several clients.
  const double handsPerSecond = seconds > 0 ? storedHands / seconds : 0;
  const double clientHandsPerSecond = seconds > 0 ? kBots * kHandsEach / seconds : 0;
  RecordProperty("bots", kBots);
  RecordProperty("stored_hands", std::to_string(storedHands));
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("hands_per_second", std::to_string(handsPerSecond));
  RecordProperty("client_hands_per_second", std::to_string(clientHandsPerSecond));
  RecordProperty("longest_wait_ms", std::to_string(longestWaitMs));
  std::cout << "load: " << kBots << " bots x " << kHandsEach << " hands, " << storedHands
            << " hands stored in " << seconds << " s: " << handsPerSecond
            << " hands/s (" << clientHandsPerSecond << " client hands/s); longest wait of a "
            << "client for the server " << longestWaitMs << " ms\n";
}

}  // namespace
}  // namespace e2e
