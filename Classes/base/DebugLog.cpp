/*
 * Appends time-stamped lines to the debug log and builds the device-status line. FileLogEx formats
 * into local buffers, asks GetDebugLogFilePath for the current path and opens the file anew, so a
 * changed folder applies from the next line. The folder text is the only state shared between
 * threads here, and its mutex guards just that, not the file write.
 */
#include "base/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kDebugLogName = "LandLog.txt";

std::mutex& FolderMutex() {
  // Allocated once and never freed, so logging still works while other static objects are
  // destroyed at exit.
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

std::string& FolderSetting() {
  static std::string* folder = new std::string();
  return *folder;
}

}  // namespace

void SetDebugLogFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  FolderSetting() = folder;
}

std::string GetDebugLogFilePath() {
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(FolderMutex());
    // Copied under the lock, so the path is built and the engine asked without holding it.
    folder = FolderSetting();
  }
  if (folder.empty()) folder = engine::FileUtils::getInstance()->getWritablePath();
  // Plain joining: a folder without its closing "/" would become part of the file name.
  return folder + kDebugLogName;
}

void FileLogEx(const char* format, ...) {
  if (format == nullptr) return;
  char message[kDebugLogMaxMessage + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[96];
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 (124 and 2) prints as 24-03.
  std::snprintf(stamp, sizeof stamp, "[%02d-%02d-%02d %02d:%02d:%02d]  ", local.tm_year - 100,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string line = stamp;
  line += message;
  line += "\r\n";

  // Binary append: the line goes out byte for byte, "\r\n" included.
  std::FILE* file = std::fopen(GetDebugLogFilePath().c_str(), "ab");
  if (file == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

void OutDeviceLogStringEx(int userId) {
  const std::string signal = getWifiRssi();
  const std::string network = getCurrentNetworkType();
  const std::string carrier = getProvider();
  const std::string channel = getChannelId();
  char status[1024];
  std::snprintf(status, sizeof status,
                "UserID:%d , ChannleID:%s , NetWork:%s , ProviderID:%s , Wifi:%s", userId,
                channel.c_str(), network.c_str(), carrier.c_str(), signal.c_str());
  const std::string line =
      "[" + TimeToString(static_cast<long long>(std::time(nullptr))) + "] " + status;
  // Passed as an argument, not as the format, so a percent sign in a host's answer stays plain
  // text.
  engine::log("%s", line.c_str());
  FileLogEx("%s", line.c_str());
}
