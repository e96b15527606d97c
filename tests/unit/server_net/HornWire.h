// The horn on the wire, for the server's horn tests: blowing one (203/504) and reading the
// system line it becomes (23/300).
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "TestClient.h"
#include "protocol/records/FrameRecords.h"

namespace ddztest {

constexpr int kHornProp = 224;

inline bool Blow(TestClient& client, const std::string& line) {
  CMD_GF_UserProp use{};
  use.dwTargetUserID = kHornProp;
  use.wPropID = 1;
  use.wCount = 257;
  std::memcpy(use.szData, line.data(), std::min(line.size(), sizeof use.szData));
  return client.Send(203, 504, &use, kUserPropHeadSize + sizeof use.szData);
}

// The next system line within `ms`, as text; other messages are passed over.
inline std::optional<std::string> NextLine(TestClient& client, int ms) {
  auto p = client.WaitFor(23, 300, ms);
  if (!p) return std::nullopt;
  const auto m = p->As<CMD_GF_Message>();
  return std::string(m.szContent, m.wLength);
}

}  // namespace ddztest
