// One SQLite connection of ddz-server with its prepared-statement helper.
//
// Threads: the connection is shared by the login and room services (the network thread)
// and the web service (its worker threads). Every user of the connection holds lock()
// for the whole of its statements, so a transaction is never interleaved with another
// thread's statements.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace ddzserver {

class CSqliteDatabase;

// A prepared statement; values are only ever bound, never written into the SQL text.
class SqliteStatement {
 public:
  SqliteStatement(CSqliteDatabase& db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool valid() const { return stmt_ != nullptr; }
  // Parameters are numbered from 1, as in SQLite.
  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bind(int index, const std::string& value);
  // One step: true while a row is available (SQLITE_ROW).
  bool stepRow();
  // Runs a statement that returns no rows; false (and a log line) on failure.
  bool run();
  std::int64_t columnInt(int column) const;
  std::string columnText(int column) const;

 private:
  CSqliteDatabase& db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool failed_ = false;
};

class CSqliteDatabase {
 public:
  CSqliteDatabase() = default;
  ~CSqliteDatabase();
  CSqliteDatabase(const CSqliteDatabase&) = delete;
  CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

  // Opens (creating when missing) the file; ":memory:" gives a private in-memory base.
  // False with a log line when the file cannot be opened.
  bool open(const std::string& path);
  bool isOpen() const { return db_ != nullptr; }
  // Runs fixed SQL text of the program (schema, BEGIN/COMMIT); never outside input.
  bool execFixed(const char* sql);
  std::int64_t lastInsertId() const;
  // Rows changed by the last statement.
  int changes() const;

  std::mutex& mutex() { return mutex_; }
  sqlite3* handle() { return db_; }
  std::string lastError() const;

 private:
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

// Begins a transaction; rolls it back unless commit() succeeded. The caller holds the
// database's mutex for the transaction's lifetime.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(CSqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  bool begun() const { return begun_; }
  bool commit();

 private:
  CSqliteDatabase& db_;
  bool begun_ = false;
  bool done_ = false;
};

}  // namespace ddzserver
