// A fresh in-memory store per test, with a cheap password hash to keep tests fast.
#pragma once

#include <gtest/gtest.h>

#include "server/store/CServerStore.h"

namespace storetest {

// The 100 hash iterations are for speed only. Each account starts with 5000 gold, the base for
// sums in the tests.
inline ddzserver::StoreOptions fastOptions() {
  ddzserver::StoreOptions o;
  o.passwordIterations = 100;
  o.initialGold = 5000;
  return o;
}

// The nickname is the first 11 characters of the name; substr returns a shorter name whole.
inline ddzserver::NewAccount guest(const std::string& name, const std::string& digest) {
  return ddzserver::NewAccount{name, name.substr(0, 11), 1, 7, digest};
}

inline const std::string kDigestA = "0123456789abcdef0123456789abcdef";
inline const std::string kDigestB = "fedcba9876543210fedcba9876543210";

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store.open(":memory:")); }
  // EXPECT is used because ASSERT needs a void function, so after a failed registration the test
  // still goes on.
  ddzserver::AccountRecord make(const std::string& name) {
    ddzserver::AccountRecord a;
    EXPECT_EQ(store.registerAccount(guest(name, kDigestA), &a),
              ddzserver::RegisterOutcome::Created);
    return a;
  }
  ddzserver::CServerStore store{fastOptions()};
};

}  // namespace storetest
