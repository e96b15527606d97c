/*
 * Checks that a password digest is stored as a salted PBKDF2 text and can be verified from that
 * text alone. The stored text carries its own iteration count, salt and hash, separated by dollar
 * signs, and the second test damages these parts one by one.
 */
#include "server/store/CPasswordHasher.h"

#include <gtest/gtest.h>

namespace {

using ddzserver::CPasswordHasher;

const std::string kDigest = "e10adc3949ba59abbe56e057f20f883e";

TEST(CPasswordHasherTest, ProtectsWithFreshSaltAndMatchesOnlyTheSameDigest) {
  CPasswordHasher hasher(1000);
  std::string a = hasher.protect(kDigest);
  std::string b = hasher.protect(kDigest);
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b) << "each protection draws its own salt";
  EXPECT_EQ(a.find(kDigest), std::string::npos) << "the digest itself is never stored";
  EXPECT_EQ(a.rfind("pbkdf2-sha256$1000$", 0), 0u);
  EXPECT_TRUE(hasher.matches(kDigest, a));
  EXPECT_TRUE(hasher.matches(kDigest, b));
  // Only the last character differs from kDigest.
  EXPECT_FALSE(hasher.matches("e10adc3949ba59abbe56e057f20f883f", a));
  EXPECT_FALSE(hasher.matches("", a));
  // The stored iteration count is used, whatever the verifier's own setting.
  EXPECT_TRUE(CPasswordHasher(50).matches(kDigest, a));
}

TEST(CPasswordHasherTest, MalformedStoredTextsNeverMatch) {
  CPasswordHasher hasher(10);
  std::string good = hasher.protect(kDigest);
  // The last dollar sign separates the salt from the hash. In the cases below, the search from
  // position 15 finds the one after the count 10, so that count can be replaced by 0.
  size_t lastDollar = good.rfind('$');
  const std::string cases[] = {
      "",
      kDigest,  // a digest stored in the clear is not accepted as protected
      "pbkdf2-sha256$$00$00",
      "pbkdf2-sha256$0$" + good.substr(good.find('$', 15) + 1),
      "pbkdf2-sha1" + good.substr(13),
      "pbkdf2-sha256$99999999999$aa$bb",
      good.substr(0, lastDollar + 1),            // hash missing
      good.substr(0, good.size() - 2),           // hash one byte short
      good.substr(0, lastDollar + 1) + std::string(64, 'z'),  // not hexadecimal
  };
  for (const std::string& stored : cases) {
    EXPECT_FALSE(hasher.matches(kDigest, stored)) << stored;
  }
  // The undamaged text still matches, so the refusals above come from the damage.
  EXPECT_TRUE(hasher.matches(kDigest, good));
}

}  // namespace
