/*
 * Exercises the boxes that hands of one game kind earn in a day, with two hands to a box and two
 * boxes a day. Hands are settled through CHandLedger and then counted by CGameBoxLedger, and both
 * work on the fixture's store. The last argument of claim is the roll that picks the prize, so the
 * tests choose it themselves. Rows of wealth_ledger are read directly to check that what was paid
 * was also booked.
 */
#include "server/store/CGameBoxLedger.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "server/store/CHandLedger.h"
#include "server/store/CSqliteDatabase.h"

namespace {

using namespace ddzserver;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNoon = 19700 * kDay + kDay / 2;
constexpr std::uint16_t kClassic = 203;
constexpr std::uint16_t kWildcard = 2001;

class CGameBoxLedgerTest : public storetest::StoreFixture {
 protected:
  GameBoxRules rules() {
    GameBoxRules r;
    r.handsPerBox = 2;
    r.boxesPerDay = 2;
    return r;
  }
  // Settles a two-chair hand that moves 10 from b to a. Both balances change, so a test has to
  // read its reference balance after the hands it plays.
  void playHand(const AccountRecord& a, const AccountRecord& b, std::uint16_t kind, std::int64_t when) {
    HandSettlement h;
    h.kindId = kind;
    h.playedAt = when;
    h.chairs = {{0, a.userId, 10, true, false}, {1, b.userId, -10, false, false}};
    ASSERT_EQ(CHandLedger(store).settle(h), SettleOutcome::Ok);
  }
  std::int64_t ledgerRows(std::uint32_t userId) {
    // The statement runs on the shared connection, so the database's mutex is held until the
    // helper returns.
    std::lock_guard<std::mutex> lock(store.database().mutex());
    SqliteStatement s(store.database(),
                      "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = 'gold_box'");
    s.bind(1, static_cast<std::int64_t>(userId));
    // A count of no rows is 0, so -1 can only mean that the query gave no row at all.
    return s.stepRow() ? s.columnInt(0) : -1;
  }
  std::int64_t ledgerSum(std::uint32_t userId, const char* column) {
    std::lock_guard<std::mutex> lock(store.database().mutex());
    // A column name cannot be bound as a parameter, so it is joined into the text; COALESCE turns
    // the NULL sum of no rows into 0. Unlike ledgerRows, this takes in rows of any kind.
    const std::string sql = std::string("SELECT COALESCE(SUM(") + column +
                            "), 0) FROM wealth_ledger WHERE user_id = ?1";
    SqliteStatement s(store.database(), sql.c_str());
    s.bind(1, static_cast<std::int64_t>(userId));
    return s.stepRow() ? s.columnInt(0) : -1;
  }
};

TEST_F(CGameBoxLedgerTest, BoxesAreEarnedByTheKindsHandsOfTheDayAndPaidOnceEach) {
  CGameBoxLedger boxes(store, rules());
  AccountRecord a = make("User_B1");
  AccountRecord b = make("User_B2");
  playHand(a, b, kClassic, kNoon - kDay);  // yesterday's hand does not count
  playHand(a, b, kWildcard, kNoon);        // nor one of the other game
  GameBoxStatus st = boxes.status(a.userId, kClassic, kNoon);
  EXPECT_TRUE(st.boxLeft);
  EXPECT_EQ(st.handsPlayed, 0);
  EXPECT_EQ(st.handsPerBox, 2);
  EXPECT_EQ(boxes.claim(a.userId, kClassic, kNoon, 0).outcome, GameBoxOutcome::NotEarned);

  playHand(a, b, kClassic, kNoon + 1);
  EXPECT_EQ(boxes.status(a.userId, kClassic, kNoon).handsPlayed, 1);
  EXPECT_EQ(boxes.claim(a.userId, kClassic, kNoon, 0).outcome, GameBoxOutcome::NotEarned);
  playHand(a, b, kClassic, kNoon + 2);
  playHand(a, b, kClassic, kNoon + 3);  // a third hand waits for the next box
  // Three hands are on record, but the status stops at the two that the next box needs.
  EXPECT_EQ(boxes.status(a.userId, kClassic, kNoon).handsPlayed, 2);

  const std::int64_t goldBefore = store.findById(a.userId)->gold;
  GameBoxClaim first = boxes.claim(a.userId, kClassic, kNoon + 4, 0);
  ASSERT_EQ(first.outcome, GameBoxOutcome::Opened);
  EXPECT_EQ(first.prize, 0);
  EXPECT_EQ(first.boxesLeft, 1);
  EXPECT_EQ(first.account.gold, goldBefore + 300);
  // The opened box used up two of the three hands, so one counts towards the second box.
  EXPECT_EQ(boxes.status(a.userId, kClassic, kNoon).handsPlayed, 1);
  // The same claim again finds the next box unearned and pays nothing.
  EXPECT_EQ(boxes.claim(a.userId, kClassic, kNoon + 5, 0).outcome, GameBoxOutcome::NotEarned);
  EXPECT_EQ(store.findById(a.userId)->gold, goldBefore + 300);
  EXPECT_EQ(ledgerRows(a.userId), 1);

  // The fourth hand completes the second pair.
  playHand(a, b, kClassic, kNoon + 6);
  const std::int64_t creditBefore = store.findById(a.userId)->credit;
  GameBoxClaim second = boxes.claim(a.userId, kClassic, kNoon + 7, 99);  // lands on the credit
  ASSERT_EQ(second.outcome, GameBoxOutcome::Opened);
  EXPECT_EQ(second.prize, 2);
  EXPECT_EQ(second.boxesLeft, 0);
  EXPECT_EQ(second.account.credit, creditBefore + 20);
  playHand(a, b, kClassic, kNoon + 8);
  playHand(a, b, kClassic, kNoon + 9);
  // Two more hands would be enough for a third box, but the daily limit of two comes first.
  EXPECT_EQ(boxes.claim(a.userId, kClassic, kNoon + 10, 0).outcome, GameBoxOutcome::NoneLeft);
  EXPECT_FALSE(boxes.status(a.userId, kClassic, kNoon).boxLeft);
  EXPECT_EQ(ledgerRows(a.userId), 2);
  // Every unit paid is a ledger row: gold and credit beyond the hands are exactly the rows'.
  EXPECT_EQ(ledgerSum(a.userId, "gold"), 300);
  EXPECT_EQ(ledgerSum(a.userId, "credit"), 20);

  // The next day starts again; robots and unknown users get nothing.
  EXPECT_TRUE(boxes.status(a.userId, kClassic, kNoon + kDay).boxLeft);
  EXPECT_EQ(boxes.status(a.userId, kClassic, kNoon + kDay).handsPlayed, 0);
  EXPECT_EQ(boxes.claim(4242, kClassic, kNoon, 0).outcome, GameBoxOutcome::UnknownUser);
}

TEST_F(CGameBoxLedgerTest, PrizesAreDrawnByWeight) {
  GameBoxRules r;
  r.prizes[0].weight = 60;
  r.prizes[1].weight = 25;
  r.prizes[2].weight = 15;
  struct Case {
    std::uint32_t roll;
    // The roll is taken modulo the total weight of 100 and falls into the bands 0 to 59, 60 to 84
    // and 85 to 99. So 100 wraps round to 0 and picks the first prize, while 4294967295 leaves 95
    // and picks the third.
    int prize;
  } cases[] = {{0, 0}, {59, 0}, {60, 1}, {84, 1}, {85, 2}, {99, 2}, {100, 0}, {4294967295u, 2}};
  for (const Case& c : cases) EXPECT_EQ(CGameBoxLedger::PickPrize(r.prizes, c.roll), c.prize) << c.roll;

  r.prizes[1].weight = 0;  // never drawn
  // A negative weight counts as none, which leaves a total of 60: roll 77 becomes 17 and still
  // picks the first prize.
  r.prizes[2].weight = -5;
  for (std::uint32_t roll : {0u, 1u, 59u, 77u}) EXPECT_EQ(CGameBoxLedger::PickPrize(r.prizes, roll), 0);
  r.prizes[0].weight = 0;
  EXPECT_EQ(CGameBoxLedger::PickPrize(r.prizes, 5), 0) << "no weight at all falls back to the first";
}

}  // namespace
