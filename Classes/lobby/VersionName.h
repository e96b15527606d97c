// Comparing the installed version name with the one the web service announces, and
// checking the upgrade address it gives before it goes to the device host.
//
// Threads: any (no state).
#pragma once

#include <string>

// Version states of the start scene.
enum : int {
  kVersionCurrent = 0,
  kVersionUpgradeOptional = 1,
  kVersionUpgradeRequired = -1,
};

// Installed "a.b.c" against remote "x.y.z" (each part read as a decimal, leading digits,
// 0 when none). Identical texts, names without exactly three parts, and a remote version
// that is not newer give kVersionCurrent. A newer remote version with a higher first or
// third number requires the upgrade; one with only a higher second number offers it.
int ChackVersionName(const std::string& installed, const std::string& remote);

// Whether `address` may be handed to the device host as the upgrade address: an http or
// https address of at most 1024 bytes without spaces or control characters. Anything
// else (another scheme, a local file, an intent) is refused.
bool IsUsableUpgradeAddress(const std::string& address);
