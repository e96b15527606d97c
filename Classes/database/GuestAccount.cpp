/*
 * Builds account name, password digest and nickname from the identifier that the API level
 * selects: the device id from 23 on, the MAC address below. Only a new guest account falls back to
 * time and random number.
 */
#include "database/GuestAccount.h"

#include <cstdio>

#include "base/Utils.h"

namespace {

// The account names of guests without an identifier count seconds from this moment.
constexpr int64_t kGuestEpoch = 1381979665;

}  // namespace

std::string TimeBasedGuestSeed(int64_t now) {
  char text[64];
  std::snprintf(text, sizeof(text), "ddz-guest-%lld-seed", static_cast<long long>(now));
  return text;
}

DerivedAccount DeriveGuestAccount(const DeviceIdentity& device, int64_t now, int random) {
  DerivedAccount out;
  const std::string& identifier = device.apiLevel >= 23 ? device.deviceId : device.macAddress;
  if (identifier.empty()) {
    const std::string seed = device.deviceId.empty() ? TimeBasedGuestSeed(now) : device.deviceId;
    out.passwordDigest = getMD5(seed);
    char name[64];
    // Hexadecimal seconds are followed by the decimal random number: 255 seconds and 10000 give
    // "User_FF10000", and the nickname keeps "User_FF1000".
    std::snprintf(name, sizeof(name), "User_%llX%d",
                  static_cast<unsigned long long>(now - kGuestEpoch), random);
    out.account = name;
    out.nickname = out.account.substr(0, 11);
  } else if (device.apiLevel < 23) {
    out.passwordDigest = getMD5(device.macAddress);
    out.account = "User_" + out.passwordDigest;
    out.nickname = out.account.substr(0, 11);
  } else {
    out.account = "Android_" + device.deviceId;
    // The digest covers the prefixed account name, so the account must be set first.
    out.passwordDigest = getMD5(out.account);
    out.nickname = "User_" + device.deviceId.substr(0, 8);
  }
  return out;
}

// These formulas must match DeriveGuestAccount's, or a device would not get back the account it
// was given.
DerivedAccount DeriveDeviceAccount(const DeviceIdentity& device) {
  DerivedAccount out;
  if (device.apiLevel < 23) {
    out.passwordDigest = getMD5(device.macAddress);
    out.account = "User_" + out.passwordDigest;
  } else {
    out.account = "Android_" + device.deviceId;
    out.passwordDigest = getMD5(out.account);
  }
  return out;
}
