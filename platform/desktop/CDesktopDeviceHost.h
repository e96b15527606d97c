// The device host of the desktop program. Its values come from the command line and
// from the settings file "device.ini" in the writable folder (lines "method=value", the
// host method names as keys; the command line wins). The device id is made once, 128
// random bits as 32 hexadecimal digits, and kept in "device_id" in the writable folder.
// The calls that would open something on a phone (addresses, downloads, calls, shares)
// are only logged: the desktop never hands outside text to a shell.
//
// Threads: main thread only.
#pragma once

#include <map>
#include <string>

#include "base/DeviceBridge.h"

class CDesktopDeviceHost : public CDeviceHost {
 public:
  static constexpr const char* kSettingsFile = "device.ini";
  static constexpr const char* kDeviceIdFile = "device_id";

  // `writableFolder` ends with "/". `overrides` maps host method names to values.
  CDesktopDeviceHost(const std::string& writableFolder,
                     const std::map<std::string, std::string>& overrides);

  bool CallStaticString(const std::string& method, std::string& out) override;
  bool CallStaticInt(const std::string& method, int& out) override;
  bool CallStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<CHostArg>& args) override;

  const std::string& DeviceId() const { return deviceId_; }
  // 128 bits of std::random_device as 32 lowercase hexadecimal digits.
  static std::string MakeDeviceId();

 private:
  static std::string LoadOrMakeDeviceId(const std::string& path);
  static std::map<std::string, std::string> ReadSettings(const std::string& path);

  std::string deviceId_;
  std::map<std::string, std::string> values_;  // host method -> value
};
