// Free helpers used everywhere: time and amount formatting, text splitting, GBK/UTF-8
// conversion, the password rule, MD5, the stored settings and the writable folder, and
// (through DebugLog.h) the debug log file.
//
// Threads: main thread only, except the debug log (see DebugLog.h), millisecondNow,
// SplitString, checkIsPassword and getMD5, which keep no state and may run anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/DebugLog.h"

// low when high == low; otherwise low + (draw mod (high - low)) from the 48-bit generator
// reseeded with `seed` (0: the microseconds of the current time) on every call.
int Random(int low, int high, unsigned int seed);

// Local time "yy-mm-dd hh:mm:ss" (years since 2000).
std::string TimeToString(long long seconds);
// Local date "yyyy-mm-dd".
std::string TIMETOSTRING(long long seconds);
// Local "hh:mm".
std::string TimeToMinString(long long seconds);
// A duration as the language text "VIP_TimeDetail" filled with days, hours and minutes.
std::string GetDateTimeBySecond(long long seconds);
// An amount: below 10000 as digits, from 10000 on as the language text "Unit_Wan" filled
// with the number of ten-thousands.
std::string NumToMoney(const std::string& amount);
// Milliseconds of the current time, wrapping at 2^32.
uint32_t millisecondNow();

// Cuts `text` at every `separator` into `pieces` (cleared first), dropping empty pieces;
// returns the number of pieces.
int SplitString(const std::string& text, std::vector<std::string>& pieces, char separator);

// Convert in place through the device bridge. -1 for an empty text (unchanged) and when
// the text cannot be converted (unchanged, logged); 0 on success.
int GBKToUTF8(std::string& text);
int UTF8ToGBK(std::string& text);

// 1 when the text has 1 to 16 bytes, all below 0x80; 0 otherwise.
int checkIsPassword(const std::string& text);
// MD5 digest of the bytes as 32 lowercase hexadecimal digits.
std::string getMD5(const std::string& text);

// The writable folder followed by `name`.
std::string getFilePath(const std::string& name);

// Stored settings of the application, flushed on every write; false when the store could
// not be written (the value is still kept for this run).
bool saveDataByKeyValue(const std::string& key, const std::string& value);
bool saveIntByKeyValue(const std::string& key, int value);
// "" or 0 when the key is missing.
std::string loadDataByKey(const std::string& key);
int loadIntByKey(const std::string& key);
