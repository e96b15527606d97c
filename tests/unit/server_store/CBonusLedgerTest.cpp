/*
 * Takes one account through the login bonus under a rule of two payments of 300 chips a day: two
 * grants, a refusal, a fresh count on the next day and an unknown user. The claims build on one
 * another, so the expected counts and balances depend on their order.
 */
#include "server/store/CBonusLedger.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace {

using namespace ddzserver;

constexpr std::int64_t kDay = 86400;
// Half a day past a whole number of days since the epoch, so the offsets of a minute or two stay
// within one UTC day.
constexpr std::int64_t kNoon = 19700 * kDay + kDay / 2;

class CBonusLedgerTest : public storetest::StoreFixture {
 protected:
  BonusRules rules() {
    BonusRules r;
    r.loginPerDay = 2;
    r.loginChips = 300;
    return r;
  }
};

TEST_F(CBonusLedgerTest, LoginBonusIsCountedPerDayAndPaysIntoGold) {
  CBonusLedger bonus(store, rules());
  AccountRecord a = make("User_L");
  EXPECT_EQ(bonus.status(a.userId, BonusKind::Login, kNoon).taken, 0);
  EXPECT_EQ(bonus.status(a.userId, BonusKind::Login, kNoon).limit, 2);

  BonusClaim first = bonus.claim(a.userId, BonusKind::Login, kNoon);
  ASSERT_EQ(first.outcome, BonusOutcome::Granted);
  EXPECT_EQ(first.chips, 300);
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(first.remaining, 1);
  // The account starts with 5000 gold, so the two grants bring 5300 and then 5600.
  EXPECT_EQ(first.account.gold, 5300);
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Login, kNoon + 60).remaining, 0);
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Login, kNoon + 120).outcome, BonusOutcome::NoneLeft);
  EXPECT_EQ(store.findById(a.userId)->gold, 5600);
  EXPECT_EQ(bonus.status(a.userId, BonusKind::Login, kNoon).taken, 2);

  // The next day starts again.
  EXPECT_EQ(bonus.status(a.userId, BonusKind::Login, kNoon + kDay).taken, 0);
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Login, kNoon + kDay).outcome, BonusOutcome::Granted);
  EXPECT_EQ(bonus.claim(4242, BonusKind::Login, kNoon).outcome, BonusOutcome::UnknownUser);
}

}  // namespace
