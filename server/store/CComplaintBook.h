// The complaints players file against the others at their table ("setrecordcheatcom"):
// who complained, in which room, about whom and when. A request repeated with the same
// contents (the client retries) is kept once.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/CServerStore.h"

namespace ddzserver {

class CComplaintBook {
 public:
  explicit CComplaintBook(CServerStore& store) : store_(store) {}

  // The accused as the client lists them: decimal user ids, each followed by a comma.
  // Nothing for an empty list, another character, a zero or an id too large.
  static std::optional<std::vector<std::uint32_t>> ParseAccused(const std::string& list);

  // False when the store fails.
  bool record(std::uint32_t userId, std::uint32_t serverId,
              const std::vector<std::uint32_t>& accused, std::int64_t clientTime,
              std::int64_t now);
  // Complaints filed by `userId` (for checks and tests).
  int countBy(std::uint32_t userId);

 private:
  bool ensureTableLocked();

  CServerStore& store_;
  bool tableReady_ = false;  // guarded by the database mutex
};

}  // namespace ddzserver
