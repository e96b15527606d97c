/*
 * Runs SQL on a SQLite file and hands values back as text. Number and WriteServerDatabase both go
 * through Query, which prepares, binds, steps and finalizes one statement per call. A failed open
 * leaves a null handle, which Query turns into an error.
 */
#include "ServerDatabase.h"

#include <sqlite3.h>

#include <cstdlib>

namespace e2e {

ServerDatabase::ServerDatabase(const std::string& path, Access access) {
  const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed;
    // copy the message first.
    openError_ = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, 5000);  // the running server may hold a write lock briefly
}

ServerDatabase::~ServerDatabase() { sqlite3_close(db_); }

std::vector<ServerDatabase::Row> ServerDatabase::Query(const std::string& sql,
                                                       const std::vector<std::string>& params,
                                                       std::string& error) const {
  std::vector<Row> rows;
  if (db_ == nullptr) {
    error = "database not open: " + openError_;
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  // Only the first statement in sql is compiled; text after its semicolon is ignored.
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return rows;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1, so params[0] fills the first placeholder.
    sqlite3_bind_text(statement, static_cast<int>(i + 1), params[i].c_str(), -1,
                      SQLITE_TRANSIENT);
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    Row row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const unsigned char* text = sqlite3_column_text(statement, c);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  // A failure midway drops the rows already read. On success error is left untouched, so callers
  // pass it in empty.
  if (step != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    rows.clear();
  }
  sqlite3_finalize(statement);
  return rows;
}

long long ServerDatabase::Number(const std::string& sql, const std::vector<std::string>& params,
                                 long long fallback) const {
  std::string error;
  const std::vector<Row> rows = Query(sql, params, error);
  // A failed query, no rows and NULL all give the fallback; non-numeric text gives 0.
  if (rows.empty() || rows[0].empty() || rows[0][0].empty()) return fallback;
  return std::strtoll(rows[0][0].c_str(), nullptr, 10);
}

std::string WriteServerDatabase(const std::string& path, const std::string& sql,
                                const std::vector<std::string>& params) {
  ServerDatabase db(path, ServerDatabase::Access::ReadWrite);
  std::string error;
  db.Query(sql, params, error);
  return error;
}

}  // namespace e2e
