/*
 * Checks PercentEncode against a table of exact outputs, covering unreserved characters, reserved
 * ones, multi-byte text and control bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "web/PercentEncoding.h"

namespace {

TEST(PercentEncoding, KeepsUnreservedAndEncodesEveryOtherByteInUppercase) {
  // The explicit length 3 keeps the zero byte inside the string; a plain literal would stop at it.
  const struct {
    std::string typed;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"&=?#+/%", "%26%3D%3F%23%2B%2F%25"},
      {"'\"<>", "%27%22%3C%3E"},
      {"\xE4\xB8\xAD", "%E4%B8%AD"},
      {std::string("a\0b", 3), "a%00b"},
      {"\x7F\xFF", "%7F%FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(PercentEncode(c.typed), c.encoded);
  }
}

}  // namespace
