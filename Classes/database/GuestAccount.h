// How a new guest account and the device account are derived from the device's
// identifiers. Pure functions of their inputs, so every branch can be tested without a
// device.
//
// Threads: any.
#pragma once

#include <cstdint>
#include <string>

struct DeviceIdentity {
  std::string macAddress;
  std::string deviceId;
  int apiLevel = 0;
};

struct DerivedAccount {
  std::string account;
  std::string passwordDigest;
  std::string nickname;  // UTF-8; the caller converts it for the wire
};

// A new guest account. `now` is the current time in seconds and `random` a number drawn
// from [10000, 1000000000); both are used only when the device has no identifier.
DerivedAccount DeriveGuestAccount(const DeviceIdentity& device, int64_t now, int random);

// The account that belongs to this device (used again after a refused logon).
DerivedAccount DeriveDeviceAccount(const DeviceIdentity& device);

// The text hashed into the password when the device has no identifier at all.
std::string TimeBasedGuestSeed(int64_t now);
