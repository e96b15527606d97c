/*
 * Checks the utility functions in two groups. The plain tests cover functions called without any
 * file setup: random numbers, time formats, splitting, password check, MD5 and charset conversion.
 * The fixture serves those that depend on language texts or stored settings; it sets search paths
 * and writable folder first and then resets the key-value store and CGlobal, so that both work
 * from those folders.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "base/CGlobal.h"
#include "base/Utils.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace {

const std::string kFixtures = std::string(DDZ_SOURCE_DIR) + "/tests/fixtures/";

// Seconds of a local wall-clock time (the formatters print local time).
long long LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
  // std::tm counts years from 1900 and months from 0, so March 2014 is stored as 114 and 2.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Negative lets mktime work out whether daylight saving applies; 0 would shift summer dates by
  // an hour in zones that have it.
  t.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&t));
}

TEST(UtilsTest, RandomStaysInItsRangeAndFollowsTheSeed) {
  // Equal bounds describe an empty range, yet the bound itself is returned.
  for (unsigned seed : {0u, 1u, 4242u}) EXPECT_EQ(Random(5, 5, seed), 5);
  for (int i = 0; i < 50; ++i) {
    // With seed 0 only the range is checked, not a repeatable value. The upper bound is excluded,
    // so 2 must not appear.
    const int value = Random(0, 2, 0);
    EXPECT_TRUE(value == 0 || value == 1) << value;
  }
  std::set<int> seen;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const int value = Random(10, 20, seed);
    ASSERT_GE(value, 10);
    ASSERT_LT(value, 20);
    seen.insert(value);
    EXPECT_EQ(Random(10, 20, seed), value);  // the generator is reseeded on every call
  }
  // All of 10 to 19 must turn up within the 300 seeds, so neither end of the range is out of
  // reach.
  EXPECT_EQ(seen.size(), 10u);
  // The widest range does not overflow.
  const int wide = Random(-2147483647 - 1, 2147483647, 99);
  // The span of 4294967295 does not fit an int; the upper bound stays excluded here as well.
  EXPECT_LT(wide, 2147483647);
}

TEST(UtilsTest, TimeFormatsUseLocalTime) {
  const long long when = LocalSeconds(2014, 3, 5, 7, 8, 9);
  EXPECT_EQ(TimeToString(when), "14-03-05 07:08:09");
  EXPECT_EQ(TIMETOSTRING(when), "2014-03-05");
  EXPECT_EQ(TimeToMinString(when), "07:08");
  EXPECT_EQ(TimeToString(LocalSeconds(2023, 12, 31, 23, 59, 58)), "23-12-31 23:59:58");
}

TEST(UtilsTest, MillisecondNowFollowsTheClock) {
  timeval now{};
  gettimeofday(&now, nullptr);
  // The cast keeps the low 32 bits of the milliseconds, a value that starts again from 0 after
  // about 49.7 days.
  const uint32_t expected = static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                                  static_cast<uint64_t>(now.tv_usec) / 1000u);
  const uint32_t actual = millisecondNow();
  // If expected is 4294967290 and actual has wrapped to 4, the difference is still 10. A clock
  // value behind `expected` becomes a huge number and fails.
  EXPECT_LT(actual - expected, 5000u);  // unsigned difference: wraps like the value
}

TEST(UtilsTest, SplitStringDropsEmptyPieces) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"ab,,cd", ',', {"ab", "cd"}},
      {",ab,cd,", ',', {"ab", "cd"}},
      {",,,", ',', {}},
      {"", ',', {}},
      {"one", ',', {"one"}},
      {"1;2;3", ';', {"1", "2", "3"}},
      {"a,b", ';', {"a,b"}},
  };
  for (const Case& c : cases) {
    // The old content must be gone afterwards, which shows that the function replaces the vector
    // instead of appending to it.
    std::vector<std::string> pieces = {"stale"};
    EXPECT_EQ(SplitString(c.text, pieces, c.separator), static_cast<int>(c.pieces.size()))
        << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(UtilsTest, CheckIsPassword) {
  // The accepted texts have 1 to 16 characters, all ASCII; a single byte of 0x80 or above is
  // enough for a refusal.
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"", 0},
      {"a", 1},
      {std::string(16, 'x'), 1},
      {std::string(17, 'x'), 0},
      {"pass word!~", 1},
      {"abc\x80", 0},
      {"\xff", 0},
      {"密码", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(checkIsPassword(c.text), c.expected) << c.text;
}

TEST(UtilsTest, Md5MatchesTheRfc1321Suite) {
  const struct {
    const char* text;
    const char* digest;
  } suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : suite) EXPECT_EQ(getMD5(c.text), c.digest) << c.text;
  // Bytes after a zero byte count too.
  EXPECT_NE(getMD5(std::string("a\0b", 3)), getMD5("a"));
}

TEST(UtilsTest, GbkRoundTripsChineseText) {
  const std::string utf8 = "斗地主：叫地主 3 分！";
  std::string text = utf8;
  // Returns 0 on success and converts in place, so the way back below starts from the GBK bytes.
  ASSERT_EQ(UTF8ToGBK(text), 0);
  // 斗 B6 B7, 地 B5 D8, 主 D6 F7 in GBK.
  EXPECT_EQ(text.substr(0, 6), "\xB6\xB7\xB5\xD8\xD6\xF7");
  EXPECT_NE(text, utf8);
  ASSERT_EQ(GBKToUTF8(text), 0);
  EXPECT_EQ(text, utf8);

  // ASCII has the same bytes in both charsets and must pass unchanged.
  std::string ascii = "Player_01";
  EXPECT_EQ(GBKToUTF8(ascii), 0);
  EXPECT_EQ(ascii, "Player_01");
}

TEST(UtilsTest, GbkConversionOfEmptyOrInvalidTextReportsFailure) {
  std::string empty;
  // Empty input is reported as a failure although there is nothing to convert, so callers cannot
  // read -1 as proof of bad bytes.
  EXPECT_EQ(GBKToUTF8(empty), -1);
  EXPECT_EQ(UTF8ToGBK(empty), -1);
  EXPECT_TRUE(empty.empty());

  // A GBK lead byte cut off at the end, and a byte sequence that is not UTF-8.
  engine::LogCapture log;
  std::string cutGbk = "ok\xB6";
  EXPECT_EQ(GBKToUTF8(cutGbk), -1);
  // A failed conversion leaves the text whole; even the valid "ok" in front is not converted or
  // cut.
  EXPECT_EQ(cutGbk, "ok\xB6");
  std::string notUtf8 = "\xC3\x28";
  EXPECT_EQ(UTF8ToGBK(notUtf8), -1);
  EXPECT_EQ(notUtf8, "\xC3\x28");
  EXPECT_TRUE(log.contains("cannot convert"));
}

class UtilsWithFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The paths must be set before the resets below, or CGlobal could load its texts from
    // elsewhere.
    engine::FileUtils::getInstance()->setSearchPaths({kFixtures});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(folder_.path()));
    engine::KeyValueStore::resetForTests();
    CGlobal::ResetForTests();
  }
  void TearDown() override {
    engine::KeyValueStore::resetForTests();
    // Reset before CGlobal, so that CGlobal does not go back to the fixture folder.
    engine::FileUtils::resetForTests();
    CGlobal::ResetForTests();
  }
  TempFolder folder_;
};

TEST_F(UtilsWithFilesTest, NumToMoneyUsesTheTenThousandUnit) {
  // From 10000 up the amount is divided by 10000 and the rest dropped: 19999 gives 1, 123456789
  // gives 12345. Negative amounts stay written out, text that is no number counts as 0, and the
  // last row needs more than 32 bits.
  const struct {
    const char* amount;
    const char* expected;
  } cases[] = {
      {"0", "0"},
      {"9999", "9999"},
      {"10000", "1万"},
      {"19999", "1万"},
      {"123456789", "12345万"},
      {"-20000", "-20000"},
      {"abc", "0"},
      {"", "0"},
      {"50000000000", "5000000万"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToMoney(c.amount), c.expected) << c.amount;
}

TEST_F(UtilsWithFilesTest, DurationsUseTheLanguageFormat) {
  // The fixture's "VIP_TimeDetail" is "%d天%02d小时%d分".
  EXPECT_EQ(GetDateTimeBySecond(2 * 86400 + 3 * 3600 + 4 * 60 + 59), "2天03小时4分");
  // Seconds are dropped, not rounded: 59 gives 0 minutes.
  EXPECT_EQ(GetDateTimeBySecond(59), "0天00小时0分");
}

TEST_F(UtilsWithFilesTest, LanguageTextsThatAreNotTheExpectedFormatAreNotUsedAsFormats) {
  TempFolder config;
  config.Write("config/language.xml",
               "<l><t key='Unit_Wan' value='%s%n万'/><t key='VIP_TimeDetail' value='%d天'/></l>");
  // The temporary folder comes first, so its language.xml takes the place of the fixture's.
  engine::FileUtils::getInstance()->setSearchPaths({config.path(), kFixtures});
  CGlobal::ResetForTests();
  engine::LogCapture log;
  // With the text refused, the amount is printed as a plain number, without the unit.
  EXPECT_EQ(NumToMoney("19999"), "19999");
  // 93780 seconds are 1 day, 2 hours and 3 minutes; the fallback prints them as
  // days:hours:minutes.
  EXPECT_EQ(GetDateTimeBySecond(86400 + 7200 + 180), "1:02:03");
  EXPECT_TRUE(log.contains("Unit_Wan"));
  EXPECT_TRUE(log.contains("VIP_TimeDetail"));
}

TEST_F(UtilsWithFilesTest, StoredSettingsPersistAndDefaultWhenMissing) {
  // Keys not stored yet read as "" and 0, so a stored 0 cannot be told from a missing number.
  EXPECT_EQ(loadDataByKey("USER_CONFIG_MUSIC"), "");
  EXPECT_EQ(loadIntByKey("LAST_ROOM"), 0);
  EXPECT_TRUE(saveDataByKeyValue("USER_CONFIG_MUSIC", "0"));
  EXPECT_TRUE(saveIntByKeyValue("LAST_ROOM", -17));
  // Characters outside ASCII and the blank must survive the trip through the file.
  EXPECT_TRUE(saveDataByKeyValue("NICK", "玩家 一"));

  engine::KeyValueStore::resetForTests();  // read back from the file
  EXPECT_EQ(loadDataByKey("USER_CONFIG_MUSIC"), "0");
  EXPECT_EQ(loadIntByKey("LAST_ROOM"), -17);
  EXPECT_EQ(loadDataByKey("NICK"), "玩家 一");
  EXPECT_EQ(getFilePath("account.dat"), folder_.path() + "account.dat");
}

}  // namespace
