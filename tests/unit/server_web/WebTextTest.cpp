#include "server/web/WebText.h"

#include <gtest/gtest.h>

namespace {

TEST(WebText, Utf8IsCheckedByteForByte) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"", true},
      {"1.0.1", true},
      {"\xE6\x8E\xA8\xE8\x8D\x90", true},          // two Chinese characters
      {"\xF0\x9F\x82\xA1", true},                  // a four-byte character
      {"\xF4\x8F\xBF\xBF", true},                  // U+10FFFF, the last one
      {"\xFF\xFE", false},                         // bytes never used by UTF-8
      {"\x80", false},                             // a continuation byte alone
      {"\xE6\x8E", false},                         // cut inside a character
      {"\xE6\x8E" "a", false},                     // a missing continuation byte
      {"\xC0\xAF", false},                         // overlong "/"
      {"\xE0\x80\xAF", false},                     // overlong "/" in three bytes
      {"\xED\xA0\x80", false},                     // a surrogate
      {"\xF4\x90\x80\x80", false},                 // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},             // a five-byte form
  };
  for (const Case& c : cases) EXPECT_EQ(ddzserver::IsValidUtf8(c.text), c.valid) << c.text;
  EXPECT_TRUE(ddzserver::IsValidUtf8(std::string("a\0b", 3)));
}

}  // namespace
