/*
 * Checks accounts from registration through logon, balances, robots and ranking, mostly on the
 * fixture's fresh store. Tests create players with make() or guest(), act through the store's
 * methods and read the accounts back to see what was kept. The last two tests open stores of their
 * own, one to show that data outlives the store object and one to show what a failed open leaves
 * usable.
 */
#include "server/store/CServerStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "StoreTestSupport.h"

namespace {

using namespace ddzserver;
using storetest::guest;
using storetest::kDigestA;
using storetest::kDigestB;

class CServerStoreTest : public storetest::StoreFixture {};

TEST_F(CServerStoreTest, RegistrationCreatesNumberedAccountsWithInitialGold) {
  AccountRecord first, second;
  ASSERT_EQ(store.registerAccount(guest("User_ABC123", kDigestA), &first), RegisterOutcome::Created);
  ASSERT_EQ(store.registerAccount(guest("Android_42", kDigestB), &second), RegisterOutcome::Created);
  // Numbering starts at 100001 in a new store and goes up by one, so this test relies on no
  // account having been registered before.
  EXPECT_EQ(first.userId, 100001u);
  EXPECT_EQ(second.userId, 100002u);
  EXPECT_EQ(first.account, "User_ABC123");
  EXPECT_EQ(first.nickname, "User_ABC123");
  EXPECT_EQ(first.gender, 1);
  EXPECT_EQ(first.faceId, 7);
  EXPECT_EQ(first.gold, 5000);
  EXPECT_EQ(first.credit, 0);
  EXPECT_FALSE(first.robot);
}

// Registering a known name acts as a logon: the right digest returns the existing account with its
// old id, and another digest is told that the name is taken.
TEST_F(CServerStoreTest, RepeatedRegistrationLogsOnOnlyWithTheSamePassword) {
  AccountRecord created = make("Android_dev1");
  AccountRecord again;
  EXPECT_EQ(store.registerAccount(guest("Android_dev1", kDigestA), &again), RegisterOutcome::Existing);
  EXPECT_EQ(again.userId, created.userId);
  EXPECT_EQ(store.registerAccount(guest("Android_dev1", kDigestB)), RegisterOutcome::NameTaken);
}

// The cases cover an empty and an overlong name, a missing digest, one of 32 characters that are
// not hexadecimal, one that is two characters too long, and an overlong nickname.
TEST_F(CServerStoreTest, InvalidRegistrationsAreRefused) {
  const NewAccount cases[] = {
      guest("", kDigestA),
      guest(std::string(200, 'a'), kDigestA),
      guest("User_1", ""),
      guest("User_1", "not-a-digest-not-a-digest-not-a!"),
      guest("User_1", kDigestA + "00"),
      NewAccount{"User_1", std::string(300, 'n'), 0, 0, kDigestA},
  };
  for (const NewAccount& a : cases) {
    EXPECT_EQ(store.registerAccount(a), RegisterOutcome::Invalid) << a.account.size();
  }
  // Several cases use this otherwise valid name, so finding no account shows that a refusal writes
  // nothing.
  EXPECT_FALSE(store.findByAccount("User_1"));
}

TEST_F(CServerStoreTest, LogonChecksByNameAndById) {
  AccountRecord a = make("User_X");
  AccountRecord out;
  EXPECT_EQ(store.checkLogon("User_X", kDigestA, &out), LogonOutcome::Ok);
  EXPECT_EQ(out.userId, a.userId);
  EXPECT_EQ(store.checkLogon("User_X", kDigestB), LogonOutcome::WrongPassword);
  EXPECT_EQ(store.checkLogon("User_Y", kDigestA), LogonOutcome::UnknownAccount);
  EXPECT_EQ(store.checkUser(a.userId, kDigestA), LogonOutcome::Ok);
  // A text that is not a digest at all gives the same outcome as a wrong one.
  EXPECT_EQ(store.checkUser(a.userId, "illegal"), LogonOutcome::WrongPassword);
  EXPECT_EQ(store.checkUser(a.userId + 1, kDigestA), LogonOutcome::UnknownAccount);
}

// The quote would end an SQL string if the name were pasted into a statement. The account must be
// found under the exact text, and the table must still be there afterwards.
TEST_F(CServerStoreTest, TextIsDataNeverSql) {
  const std::string tricky = "x'); DROP TABLE accounts; --";
  AccountRecord a;
  ASSERT_EQ(store.registerAccount(guest(tricky, kDigestA), &a), RegisterOutcome::Created);
  EXPECT_EQ(store.findByAccount(tricky)->userId, a.userId);
  EXPECT_EQ(store.checkLogon("x' OR '1'='1", kDigestA), LogonOutcome::UnknownAccount);
  EXPECT_TRUE(store.findById(a.userId));
}

TEST_F(CServerStoreTest, PasswordsAreStoredProtected) {
  make("User_P");
  // Reads the column directly, because the check concerns what is in the database and not what the
  // store's methods return.
  SqliteStatement s(store.database(), "SELECT password FROM accounts");
  ASSERT_TRUE(s.stepRow());
  std::string stored = s.columnText(0);
  EXPECT_EQ(stored.find(kDigestA), std::string::npos);
  EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u);
}

TEST_F(CServerStoreTest, RobotsAreFoundAgainAndCannotLogOn) {
  auto robot = store.ensureRobot("robot_1", "Robot 1", 3);
  ASSERT_TRUE(robot);
  EXPECT_TRUE(robot->robot);
  auto again = store.ensureRobot("robot_1", "Robot 1", 3);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->userId, robot->userId);
  // A robot's id exists, yet logon reports it as unknown instead of as a wrong password.
  EXPECT_EQ(store.checkUser(robot->userId, kDigestA), LogonOutcome::UnknownAccount);
  // A player's account name is never turned into a robot.
  make("User_R");
  EXPECT_FALSE(store.ensureRobot("User_R", "x", 0));
}

TEST_F(CServerStoreTest, GoldAndCreditNeverGoNegative) {
  AccountRecord a = make("User_G");
  std::int64_t gold = 0;
  EXPECT_TRUE(store.addGold(a.userId, 250, &gold));
  EXPECT_EQ(gold, 5250);
  // This would leave 5250 - 6000 = -750, so it is refused as a whole and the balance stays as it
  // was.
  EXPECT_FALSE(store.addGold(a.userId, -6000));
  EXPECT_EQ(store.findById(a.userId)->gold, 5250);
  // Ids start above 100000, so 999 belongs to nobody.
  EXPECT_FALSE(store.addGold(999, 10));
  EXPECT_TRUE(store.addCredit(a.userId, 30));
  // One more than the 30 held, the smallest amount that must be refused.
  EXPECT_FALSE(store.addCredit(a.userId, -31));
  EXPECT_EQ(store.findById(a.userId)->credit, 30);
}

// The first-login mark and the recommender can each be set once per account; a second attempt
// returns false, even with a different recommender.
TEST_F(CServerStoreTest, OneTimeMarksAndRanking) {
  AccountRecord a = make("User_1");
  AccountRecord b = make("User_2");
  store.ensureRobot("robot_rich", "R", 0);
  EXPECT_TRUE(store.takeFirstLogin(a.userId));
  EXPECT_FALSE(store.takeFirstLogin(a.userId));
  EXPECT_TRUE(store.setRecommender(a.userId, "778"));
  EXPECT_FALSE(store.setRecommender(a.userId, "779"));
  // The second player gets the credit, so the expected ranking differs from the order of
  // registration.
  ASSERT_TRUE(store.addCredit(b.userId, 5));
  std::vector<AccountRecord> top = store.topByCredit(10);
  ASSERT_EQ(top.size(), 2u) << "robots are not ranked";
  EXPECT_EQ(top[0].userId, b.userId);
  EXPECT_EQ(top[1].userId, a.userId);
}

TEST(CServerStoreFileTest, AccountsSurviveReopeningTheFile) {
  // The process id in the name keeps test programs running at the same time off each other's file,
  // and a leftover from an earlier run is removed before the first open.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("ddz-store-test-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  std::uint32_t id = 0;
  {
    // The inner scope destroys the first store before the second one opens the file, so what the
    // second sees must come from disk.
    CServerStore store(storetest::fastOptions());
    ASSERT_TRUE(store.open(path.string()));
    AccountRecord a;
    ASSERT_EQ(store.registerAccount(guest("User_F", kDigestA), &a), RegisterOutcome::Created);
    id = a.userId;
    ASSERT_TRUE(store.addGold(id, 1));
  }
  {
    CServerStore store(storetest::fastOptions());
    ASSERT_TRUE(store.open(path.string()));
    AccountRecord a;
    EXPECT_EQ(store.checkLogon("User_F", kDigestA, &a), LogonOutcome::Ok);
    EXPECT_EQ(a.userId, id);
    // The initial 5000 plus the 1 added before closing.
    EXPECT_EQ(a.gold, 5001);
  }
  // In write-ahead mode SQLite keeps -wal and -shm files beside the database; removing a file that
  // does not exist is not an error.
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(path.string() + suffix);
}

// After a failed open the store can still be called: registration reports Failed, while a logon
// finds no account.
TEST(CServerStoreFileTest, UnopenableFileFailsCleanly) {
  CServerStore store(storetest::fastOptions());
  EXPECT_FALSE(store.open("/nonexistent-dir/sub/ddz.db"));
  EXPECT_EQ(store.registerAccount(guest("User_Z", kDigestA)), RegisterOutcome::Failed);
  EXPECT_EQ(store.checkLogon("User_Z", kDigestA), LogonOutcome::UnknownAccount);
}

}  // namespace
