/*
 * Wraps one SQLite connection, its prepared statements and its transactions, turning failures of
 * SQLite into log lines and false, zero or empty results. A statement is prepared in its
 * constructor, filled by chained bind() calls and then executed by stepRow() or run(). A
 * transaction sends its BEGIN, COMMIT and ROLLBACK through execFixed() on the same connection.
 * Nothing here locks the mutex, so callers must already hold it.
 */
#include "server/store/CSqliteDatabase.h"

#include "engine/core/Log.h"

namespace ddzserver {

SqliteStatement::SqliteStatement(CSqliteDatabase& db, const char* sql) : db_(db) {
  if (!db.isOpen() || sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    engine::log("ddz-server store: cannot prepare statement: %s", db.lastError().c_str());
    stmt_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// A failed bind is only remembered in failed_, so calls can be chained and the error surfaces as
// false from stepRow() or run().
SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
  if (stmt_ && sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                 SQLITE_TRANSIENT) != SQLITE_OK) {
    failed_ = true;
  }
  return *this;
}

// False means either the end of the rows or a failure; only the latter is logged.
bool SqliteStatement::stepRow() {
  if (!stmt_ || failed_) return false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    engine::log("ddz-server store: statement failed: %s", db_.lastError().c_str());
    failed_ = true;
  }
  return false;
}

bool SqliteStatement::run() {
  if (!stmt_ || failed_) return false;
  int rc = sqlite3_step(stmt_);
  // A row also counts as success here; it is not handed out.
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  engine::log("ddz-server store: statement failed: %s", db_.lastError().c_str());
  failed_ = true;
  return false;
}

std::int64_t SqliteStatement::columnInt(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string SqliteStatement::columnText(int column) const {
  if (!stmt_) return {};
  // The text is fetched before its size because fetching may convert the value. An SQL NULL gives
  // a null pointer and so an empty string.
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
              : std::string();
}

CSqliteDatabase::~CSqliteDatabase() {
  if (db_) sqlite3_close(db_);
}

bool CSqliteDatabase::open(const std::string& path) {
  if (db_) return false;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    engine::log("ddz-server store: cannot open database: %s",
                db_ ? sqlite3_errmsg(db_) : "out of memory");
    // SQLite may leave a handle even when opening fails, so it is closed, after its message was
    // read.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // Another process holding the file (a second server) waits briefly instead of failing.
  sqlite3_busy_timeout(db_, 2000);
  return execFixed("PRAGMA foreign_keys = ON;");
}

bool CSqliteDatabase::execFixed(const char* sql) {
  if (!db_) return false;
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    engine::log("ddz-server store: %s", error ? error : "statement failed");
    sqlite3_free(error);
    return false;
  }
  return true;
}

std::int64_t CSqliteDatabase::lastInsertId() const {
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int CSqliteDatabase::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

std::string CSqliteDatabase::lastError() const {
  return db_ ? sqlite3_errmsg(db_) : "database not open";
}

SqliteTransaction::SqliteTransaction(CSqliteDatabase& db) : db_(db) {
  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not in
  // the middle of the transaction.
  begun_ = db_.execFixed("BEGIN IMMEDIATE;");
}

SqliteTransaction::~SqliteTransaction() {
  if (begun_ && !done_) db_.execFixed("ROLLBACK;");
}

bool SqliteTransaction::commit() {
  if (!begun_ || done_) return false;
  // After a failed COMMIT done_ stays false, so the destructor still rolls back.
  done_ = db_.execFixed("COMMIT;");
  return done_;
}

}  // namespace ddzserver
