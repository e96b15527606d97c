/*
 * Checks how bonuses are limited per day and paid into an account's gold. The tests pass the time
 * into each call, so a day change is just a larger number and no clock is involved. Login claims
 * need only an account, while game claims also depend on hands that playHand settles through
 * CHandLedger in the same store.
 */
#include "server/store/CBonusLedger.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "server/store/CHandLedger.h"

namespace {

using namespace ddzserver;

constexpr std::int64_t kDay = 86400;
// Midday of day 19700 since the epoch, 1702123200. Half a day lies on either side, so offsets of
// seconds stay within the day and kDay moves to the next or previous one.
constexpr std::int64_t kNoon = 19700 * kDay + kDay / 2;

class CBonusLedgerTest : public storetest::StoreFixture {
 protected:
  BonusRules rules() {
    BonusRules r;
    r.loginPerDay = 2;
    r.loginChips = 300;
    r.gamePerDay = 2;
    r.gameChips = 50;
    return r;
  }
  // The first player wins 10 and the second loses 10, so each call also moves gold, which later
  // balance checks must include.
  void playHand(const AccountRecord& a, const AccountRecord& b, std::int64_t when) {
    HandSettlement h;
    h.kindId = 203;
    h.playedAt = when;
    h.chairs = {{0, a.userId, 10, true, false}, {1, b.userId, -10, false, false}};
    ASSERT_EQ(CHandLedger(store).settle(h), SettleOutcome::Ok);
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
  EXPECT_EQ(first.account.gold, 5300);
  // The second claim uses up the limit of 2, so the third, still on the same day, pays nothing and
  // gold stops at 5000 + 2 * 300 = 5600.
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Login, kNoon + 60).remaining, 0);
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Login, kNoon + 120).outcome, BonusOutcome::NoneLeft);
  EXPECT_EQ(store.findById(a.userId)->gold, 5600);
  EXPECT_EQ(bonus.status(a.userId, BonusKind::Login, kNoon).taken, 2);

  // The next day starts again; the game bonus is counted apart.
  EXPECT_EQ(bonus.status(a.userId, BonusKind::Login, kNoon + kDay).taken, 0);
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Login, kNoon + kDay).outcome, BonusOutcome::Granted);
  EXPECT_EQ(bonus.status(a.userId, BonusKind::Game, kNoon + kDay).taken, 0);
  EXPECT_EQ(bonus.claim(4242, BonusKind::Login, kNoon).outcome, BonusOutcome::UnknownUser);
}

TEST_F(CBonusLedgerTest, GameBonusNeedsAHandPlayedTodayPerClaim) {
  CBonusLedger bonus(store, rules());
  AccountRecord a = make("User_G1");
  AccountRecord b = make("User_G2");
  playHand(a, b, kNoon - kDay);  // yesterday's hand does not count
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Game, kNoon).outcome, BonusOutcome::NotEligible);
  playHand(a, b, kNoon);
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Game, kNoon).outcome, BonusOutcome::Granted);
  // One hand today has already earned one bonus, so a second claim needs another hand.
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Game, kNoon).outcome, BonusOutcome::NotEligible);
  playHand(a, b, kNoon + 1);
  playHand(a, b, kNoon + 2);
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Game, kNoon + 3).outcome, BonusOutcome::Granted);
  // Three hands today would cover a third claim, so here it is the daily limit of 2 that refuses
  // it.
  EXPECT_EQ(bonus.claim(a.userId, BonusKind::Game, kNoon + 3).outcome, BonusOutcome::NoneLeft);
  // 5000 + three hands won (+30) + yesterday's (+10) + two bonuses of 50.
  EXPECT_EQ(store.findById(a.userId)->gold, 5140);
}

}  // namespace
