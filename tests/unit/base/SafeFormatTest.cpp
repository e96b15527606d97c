/*
 * Checks that FormatIntegers fills a format only when its conversions are plain integer ones and
 * match the number of values, and otherwise returns false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SafeFormat.h"

namespace {

TEST(SafeFormatTest, FillsOnlyIntegerConversions) {
  // Accepted rows show that flags, a small width and "%%" are allowed, and that "%%" uses up no
  // value.
  const struct {
    const char* format;
    std::vector<long long> values;
    bool ok;
    const char* expected;
  } cases[] = {
      {"%d万", {12}, true, "12万"},
      {"%d天%d小时%d分", {1, 2, 3}, true, "1天2小时3分"},
      {"%02d:%02d", {7, 5}, true, "07:05"},
      {"%-3d|", {7}, true, "7  |"},
      {"100%% %d", {5}, true, "100% 5"},
      {"%d", {5000000000LL}, true, "5000000000"},
      // Anything else is refused rather than handed to printf.
      {"%s", {1}, false, ""},
      {"%n%d", {1}, false, ""},
      {"%x", {1}, false, ""},
      {"%ld", {1}, false, ""},
      {"%*d", {1}, false, ""},
      {"%1$d", {1}, false, ""},
      {"%100d", {1}, false, ""},
      {"%d%d", {1}, false, ""},   // too many conversions
      {"%d", {1, 2}, false, ""},  // too few
      {"no number", {1}, false, ""},
      {"", {1}, false, ""},
      {"50%", {1}, false, ""},  // a lone percent at the end
  };
  for (const auto& c : cases) {
    // A refused format must leave the output as it was, so it starts with a text that differs from
    // each expected result.
    std::string out = "untouched";
    EXPECT_EQ(FormatIntegers(c.format, c.values, out), c.ok) << c.format;
    EXPECT_EQ(out, c.ok ? std::string(c.expected) : "untouched") << c.format;
  }
}

}  // namespace
