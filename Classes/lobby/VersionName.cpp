/*
 * Decides from two version names whether an upgrade is needed, and from the form of an address
 * whether it can be used. Names become lists of numbers that are compared first as a whole and
 * then part by part.
 */
#include "lobby/VersionName.h"

#include <strings.h>

#include <cstdlib>
#include <vector>

namespace {

// Splits at "." keeping empty parts, so "1..3" has three parts as written.
std::vector<long> Parts(const std::string& name) {
  std::vector<long> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = name.find('.', start);
    const std::string piece =
        name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    parts.push_back(std::strtol(piece.c_str(), nullptr, 10));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  return text.size() > n && strncasecmp(text.c_str(), prefix, n) == 0;
}

}  // namespace

int ChackVersionName(const std::string& installed, const std::string& remote) {
  if (installed == remote) return kVersionCurrent;
  const std::vector<long> own = Parts(installed);
  const std::vector<long> offered = Parts(remote);
  if (own.size() != 3 || offered.size() != 3) return kVersionCurrent;
  // An older or equal remote version never asks for an upgrade (the third number must not
  // outweigh the second: 1.3.0 against 1.2.9 is current).
  if (offered <= own) return kVersionCurrent;
  if (own[0] < offered[0]) return kVersionUpgradeRequired;
  // Tested before the second number, so a higher third number wins: 1.2.3 against 1.3.4 requires
  // the upgrade, 1.2.3 against 1.3.3 only offers it.
  if (own[2] < offered[2]) return kVersionUpgradeRequired;
  if (own[1] < offered[1]) return kVersionUpgradeOptional;
  return kVersionCurrent;
}

bool IsUsableUpgradeAddress(const std::string& address) {
  if (address.size() > 1024) return false;
  if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) {
    return false;
  }
  // Read as unsigned, bytes from 0x80 up are large numbers and pass; as negative values they would
  // fall under the 0x20 limit.
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  const size_t hostStart = address.find("//") + 2;
  return hostStart < address.size() && address[hostStart] != '/';
}
