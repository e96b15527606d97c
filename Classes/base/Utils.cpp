/*
 * Turns raw values into display text and puts the device, digest and storage services behind plain
 * functions. Clock texts go through LocalTime and snprintf, while durations and large amounts go
 * through FormatLanguageText, which falls back to a plain text built by its caller. Both charset
 * functions share Convert, and the settings functions pass straight to the key-value store.
 */
#include "base/Utils.h"

#include <openssl/evp.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/CGlobal.h"
#include "base/DeviceBridge.h"
#include "base/SafeFormat.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace {

std::tm LocalTime(long long seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

// Fills a language text with integers; a text that is not the expected format is shown
// as `fallback` (and logged), because language texts come from a file.
std::string FormatLanguageText(const char* key, const std::vector<long long>& values,
                               const std::string& fallback) {
  const std::string format = CGlobal::getInstance()->GetText(key);
  std::string out;
  if (FormatIntegers(format, values, out)) return out;
  engine::log("language text %s is not a format for %zu integer(s): \"%s\"", key, values.size(),
              format.c_str());
  return fallback;
}

int Convert(std::string& text, const char* from, const char* to) {
  // An empty text fails before the device host is asked, and nothing is logged for it.
  if (text.empty()) return -1;
  if (!GetDeviceHost()->ConvertCharset(text, from, to)) {
    engine::log("cannot convert a text of %zu bytes from %s to %s", text.size(), from, to);
    return -1;
  }
  return 0;
}

}  // namespace

int Random(int low, int high, unsigned int seed) {
  if (high == low) return low;
  if (seed == 0) {
    timeval now{};
    gettimeofday(&now, nullptr);
    seed = static_cast<unsigned int>(now.tv_usec);
  }
  // Reseeding makes the result depend on the arguments alone: the same range and nonzero seed give
  // the same number again. It also restarts the sequence for any other lrand48 user in the
  // process.
  srand48(static_cast<long>(seed));
  // Taken in 64 bits because high - low can exceed the int range. high itself is not drawn:
  // Random(1, 6, seed) gives 1 to 5.
  const long long span = static_cast<long long>(high) - low;
  return static_cast<int>(low + lrand48() % span);
}

std::string TimeToString(long long seconds) {
  const std::tm t = LocalTime(seconds);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so the year 2024 is stored as 124 and prints as
  // 24.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", t.tm_year - 100, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string TIMETOSTRING(long long seconds) {
  const std::tm t = LocalTime(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

std::string TimeToMinString(long long seconds) {
  const std::tm t = LocalTime(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", t.tm_hour, t.tm_min);
  return text;
}

std::string GetDateTimeBySecond(long long seconds) {
  const long long days = seconds / 86400;
  // The operators run left to right and leftover seconds are dropped: 93784 is 1 day, then 7384 /
  // 3600 = 2 hours, then 184 / 60 = 3 minutes.
  const long long hours = seconds % 86400 / 3600;
  const long long minutes = seconds % 3600 / 60;
  char plain[96];
  std::snprintf(plain, sizeof plain, "%lld:%02lld:%02lld", days, hours, minutes);
  return FormatLanguageText("VIP_TimeDetail", {days, hours, minutes}, plain);
}

std::string NumToMoney(const std::string& amount) {
  // Text that does not start with a number counts as 0. An amount of 25000 fills the language text
  // with 2, dropping the remaining 5000.
  const long long value = std::strtoll(amount.c_str(), nullptr, 10);
  if (value < 10000) return std::to_string(value);
  return FormatLanguageText("Unit_Wan", {value / 10000}, std::to_string(value));
}

uint32_t millisecondNow() {
  timeval now{};
  gettimeofday(&now, nullptr);
  // The sum is formed in 64 bits and then cut to 32, so unsigned subtraction of two readings stays
  // right across one wrap.
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_usec) / 1000u);
}

int SplitString(const std::string& text, std::vector<std::string>& pieces, char separator) {
  pieces.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    // Only a non-empty stretch is kept, so "a,,b," cut at the comma gives "a" and "b".
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return static_cast<int>(pieces.size());
}

int GBKToUTF8(std::string& text) { return Convert(text, "GBK", "UTF-8"); }
int UTF8ToGBK(std::string& text) { return Convert(text, "UTF-8", "GBK"); }

int checkIsPassword(const std::string& text) {
  if (text.empty() || text.size() > 16) return 0;
  // Read as unsigned char, since a signed char would make bytes from 0x80 up negative and pass the
  // test.
  for (unsigned char byte : text) {
    if (byte >= 0x80) return 0;
  }
  return 1;
}

std::string getMD5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    engine::log("getMD5: the digest could not be computed");
    return {};
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

std::string getFilePath(const std::string& name) {
  return engine::FileUtils::getInstance()->getWritablePath() + name;
}

bool saveDataByKeyValue(const std::string& key, const std::string& value) {
  return engine::KeyValueStore::getInstance()->setStringForKey(key, value);
}

bool saveIntByKeyValue(const std::string& key, int value) {
  return engine::KeyValueStore::getInstance()->setIntegerForKey(key, value);
}

std::string loadDataByKey(const std::string& key) {
  return engine::KeyValueStore::getInstance()->getStringForKey(key, "");
}

int loadIntByKey(const std::string& key) {
  return engine::KeyValueStore::getInstance()->getIntegerForKey(key, 0);
}
