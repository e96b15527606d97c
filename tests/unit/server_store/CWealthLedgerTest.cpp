#include "server/store/CWealthLedger.h"

#include "StoreTestSupport.h"

namespace {

using namespace ddzserver;

class WealthLedger : public storetest::StoreFixture {
 protected:
  std::int64_t rows(std::uint32_t user) {
    SqliteStatement s(store.database(), "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1");
    s.bind(1, static_cast<std::int64_t>(user));
    return s.stepRow() ? s.columnInt(0) : -1;
  }
  CWealthLedger ledger{store};
};

TEST_F(WealthLedger, APaymentIsMadeOncePerKindAndRef) {
  const auto a = make("alice");
  EXPECT_EQ(ledger.pay(a.userId, "prize", "box-1", 300, 2, 10), PayOutcome::Paid);
  EXPECT_EQ(ledger.pay(a.userId, "prize", "box-1", 300, 2, 11), PayOutcome::AlreadyPaid);
  EXPECT_EQ(ledger.pay(a.userId, "prize", "box-2", 300, 0, 12), PayOutcome::Paid);
  EXPECT_EQ(store.findById(a.userId)->gold, 5000 + 600);
  EXPECT_EQ(store.findById(a.userId)->credit, a.credit + 2);
  EXPECT_EQ(rows(a.userId), 2);
}

TEST_F(WealthLedger, APriceBeyondTheAccountChangesNothing) {
  const auto a = make("alice");
  const auto before = *store.findById(a.userId);
  EXPECT_EQ(ledger.pay(a.userId, "price", "1", 0, -(before.credit + 1), 10), PayOutcome::Refused);
  EXPECT_EQ(ledger.pay(a.userId, "price", "2", -(before.gold + 1), 0, 10), PayOutcome::Refused);
  EXPECT_EQ(ledger.pay(999999, "prize", "1", 5, 0, 10), PayOutcome::Failed) << "no such account";
  EXPECT_EQ(store.findById(a.userId)->gold, before.gold);
  EXPECT_EQ(store.findById(a.userId)->credit, before.credit);
  EXPECT_EQ(rows(a.userId), 0) << "a refused payment leaves no row behind";
  EXPECT_EQ(ledger.pay(a.userId, "price", "1", 0, -before.credit, 10), PayOutcome::Paid)
      << "the refused ref can be paid once the account allows it";
}

}  // namespace
