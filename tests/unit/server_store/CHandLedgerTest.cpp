/*
 * Checks that a settled hand moves gold, updates the win, loss and escape counts and leaves a
 * readable record, and that a refused one leaves no trace. The fixture registers three players,
 * and hand() builds a settlement for them which a test then alters to provoke one outcome. Results
 * are read back from the store, so what is compared is the saved state and not just the return
 * value.
 */
#include "server/store/CHandLedger.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace {

using namespace ddzserver;

class CHandLedgerTest : public storetest::StoreFixture {
 protected:
  // The base fixture must be set up first, because make() registers the accounts in its store.
  void SetUp() override {
    StoreFixture::SetUp();
    a = make("User_A");
    b = make("User_B");
    c = make("User_C");
  }
  // Only a positive score marks a chair as a winner. The scores are not checked here, so a test
  // can pass a set that does not add up to zero.
  HandSettlement hand(std::int64_t sa, std::int64_t sb, std::int64_t sc) {
    HandSettlement h;
    h.serverId = 11;
    h.tableId = 4;
    h.kindId = 203;
    h.playedAt = 1700000000;
    h.chairs = {{0, a.userId, sa, sa > 0, false},
                {1, b.userId, sb, sb > 0, false},
                {2, c.userId, sc, sc > 0, false}};
    return h;
  }
  std::int64_t gold(const AccountRecord& r) { return store.findById(r.userId)->gold; }
  CHandLedger ledger{store};
  AccountRecord a, b, c;
};

TEST_F(CHandLedgerTest, SettlesEveryChairAndRecordsTheHand) {
  std::vector<std::int64_t> after;
  std::int64_t id = 0;
  HandSettlement h = hand(400, -200, -200);
  h.chairs[2].escaped = true;
  ASSERT_EQ(ledger.settle(h, &after, &id), SettleOutcome::Ok);
  // Each player starts with 5000, so 400, -200 and -200 give these balances, in chair order.
  EXPECT_EQ(after, (std::vector<std::int64_t>{5400, 4800, 4800}));
  EXPECT_EQ(gold(a), 5400);
  EXPECT_EQ(gold(b), 4800);
  AccountRecord ra = *store.findById(a.userId), rc = *store.findById(c.userId);
  EXPECT_EQ(ra.wins, 1u);
  EXPECT_EQ(ra.losses, 0u);
  // An escape counts as well as the loss, not in place of it.
  EXPECT_EQ(rc.losses, 1u);
  EXPECT_EQ(rc.escapes, 1u);

  std::vector<HandRecord> records = ledger.recentHands(b.userId, 5);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].handId, id);
  EXPECT_EQ(records[0].serverId, 11);
  EXPECT_EQ(records[0].tableId, 4);
  EXPECT_EQ(records[0].kindId, 203);
  EXPECT_EQ(records[0].playedAt, 1700000000);
  ASSERT_EQ(records[0].chairs.size(), 3u);
  std::int64_t sum = 0;
  for (const ChairResult& r : records[0].chairs) sum += r.score;
  EXPECT_EQ(sum, 0);
  EXPECT_TRUE(records[0].chairs[2].escaped);
  // The start time is inclusive: a hand played at that very second counts, and one second later it
  // no longer does.
  EXPECT_EQ(ledger.handsSince(a.userId, 1700000000), 1);
  EXPECT_EQ(ledger.handsSince(a.userId, 1700000001), 0);
}

TEST_F(CHandLedgerTest, RefusedSettlementsChangeNothing) {
  struct Case {
    const char* name;
    HandSettlement hand;
    SettleOutcome expected;
  };
  // Each variant starts from a balanced hand (100 - 50 - 50 = 0), so the changed field is what
  // causes the refusal.
  HandSettlement duplicateChair = hand(100, -50, -50);
  duplicateChair.chairs[1].chair = 0;
  HandSettlement duplicateUser = hand(100, -50, -50);
  duplicateUser.chairs[2].userId = a.userId;
  HandSettlement unknownUser = hand(100, -50, -50);
  unknownUser.chairs[2].userId = 4242;
  HandSettlement tooMany = hand(100, -50, -50);
  // The fourth chair scores 0, which keeps the sum at zero. Its user does not exist either, so the
  // expected BadChairs also shows that the chairs are checked before the users.
  tooMany.chairs.push_back({3, 4243, 0, false, false});
  const Case cases[] = {
      {"unbalanced", hand(100, -50, -49), SettleOutcome::Unbalanced},
      {"no chairs", HandSettlement{}, SettleOutcome::BadChairs},
      {"four chairs", tooMany, SettleOutcome::BadChairs},
      {"chair twice", duplicateChair, SettleOutcome::BadChairs},
      {"user twice", duplicateUser, SettleOutcome::BadChairs},
      // The first two chairs are written before the unknown third is met: rolled back.
      {"unknown user", unknownUser, SettleOutcome::UnknownUser},
      {"loss beyond gold", hand(6000, 1000, -7000), SettleOutcome::NotEnoughGold},
  };
  // The accounts are shared by the cases, so gold must still be 5000 after each one. The last case
  // balances (6000 + 1000 - 7000 = 0) but asks for more than the loser's 5000.
  for (const Case& k : cases) {
    EXPECT_EQ(ledger.settle(k.hand), k.expected) << k.name;
    EXPECT_EQ(gold(a), 5000) << k.name;
    EXPECT_EQ(gold(b), 5000) << k.name;
    EXPECT_EQ(gold(c), 5000) << k.name;
    EXPECT_EQ(store.findById(a.userId)->wins, 0u) << k.name;
  }
  EXPECT_TRUE(ledger.recentHands(a.userId, 10).empty());
}

TEST_F(CHandLedgerTest, RecentHandsNewestFirstAndLimited) {
  for (int i = 0; i < 4; ++i) {
    HandSettlement h = hand(20, -10, -10);
    h.playedAt = 1700000000 + i;
    ASSERT_EQ(ledger.settle(h), SettleOutcome::Ok);
  }
  // The four hands are one second apart, so a limit of 2 must return those with offsets 3 and 2,
  // leaving out the older ones.
  std::vector<HandRecord> records = ledger.recentHands(c.userId, 2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].playedAt, 1700000003);
  EXPECT_EQ(records[1].playedAt, 1700000002);
  EXPECT_EQ(gold(a), 5080);
  EXPECT_EQ(store.findById(a.userId)->wins, 4u);
}

}  // namespace
