/*
 * Parses the list of accused ids a client sends and stores a complaint as one row of a table made
 * on first use. record() joins the ids back into the text form ParseAccused() reads, and the
 * UNIQUE constraint over that text, the user, the room and the client time drops repeats. The
 * database mutex covers both the table and tableReady_, so ensureTableLocked() must run with it
 * held.
 */
#include "server/store/CComplaintBook.h"

#include <mutex>

#include "engine/core/Log.h"
#include "server/store/CSqliteDatabase.h"

namespace ddzserver {

std::optional<std::vector<std::uint32_t>> CComplaintBook::ParseAccused(const std::string& list) {
  std::vector<std::uint32_t> ids;
  std::uint64_t value = 0;
  bool digits = false;
  for (char c : list) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      // Tested after each digit, so value never grows far past 32 bits and cannot wrap: 4294967295
      // passes, 4294967296 is refused.
      if (value > 0xFFFFFFFFu) return std::nullopt;
      digits = true;
    } else if (c == ',' && digits) {
      if (value == 0) return std::nullopt;
      ids.push_back(static_cast<std::uint32_t>(value));
      value = 0;
      digits = false;
    } else {
      return std::nullopt;
    }
  }
  if (digits || ids.empty()) return std::nullopt;  // every id ends with its comma
  return ids;
}

// A failed creation leaves tableReady_ false, so the next call tries again.
bool CComplaintBook::ensureTableLocked() {
  if (tableReady_) return true;
  tableReady_ = store_.database().execFixed(
      "CREATE TABLE IF NOT EXISTS complaints ("
      " complaint_id INTEGER PRIMARY KEY,"
      " user_id INTEGER NOT NULL REFERENCES accounts(user_id),"
      " server_id INTEGER NOT NULL,"
      " accused TEXT NOT NULL,"
      " client_time INTEGER NOT NULL,"
      " received_at INTEGER NOT NULL,"
      " UNIQUE (user_id, server_id, accused, client_time))");
  return tableReady_;
}

bool CComplaintBook::record(std::uint32_t userId, std::uint32_t serverId,
                            const std::vector<std::uint32_t>& accused, std::int64_t clientTime,
                            std::int64_t now) {
  std::string list;
  // {12, 345} becomes "12,345,". The order of the ids is part of the text the UNIQUE constraint
  // compares.
  for (std::uint32_t id : accused) list += std::to_string(id) + ",";
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  if (!ensureTableLocked()) return false;
  SqliteStatement insert(db,
                         "INSERT OR IGNORE INTO complaints (user_id, server_id, accused, "
                         "client_time, received_at) VALUES (?1, ?2, ?3, ?4, ?5)");
  insert.bind(1, std::int64_t{userId})
      .bind(2, std::int64_t{serverId})
      .bind(3, list)
      .bind(4, clientTime)
      .bind(5, now);
  if (!insert.run()) return false;
  engine::log("ddz-server: user %u complained about %s in room %u", userId, list.c_str(), serverId);
  return true;
}

int CComplaintBook::countBy(std::uint32_t userId) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  // A store failure also gives 0, the same as a user without complaints.
  if (!ensureTableLocked()) return 0;
  SqliteStatement count(db, "SELECT COUNT(*) FROM complaints WHERE user_id = ?1");
  count.bind(1, std::int64_t{userId});
  return count.stepRow() ? static_cast<int>(count.columnInt(0)) : 0;
}

}  // namespace ddzserver
