// The server's SQLite file opened read-only, for checking what the server stored against
// what the clients were told; and one write at a time, for a test that sets up what the
// server has no action for here (credit a purchase would have given, a horn bought).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace e2e {

class ServerDatabase {
 public:
  using Row = std::vector<std::string>;

  enum class Access { ReadOnly, ReadWrite };
  explicit ServerDatabase(const std::string& path, Access access = Access::ReadOnly);
  ~ServerDatabase();
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  bool IsOpen() const { return db_ != nullptr; }
  // The rows of a query as text (NULL reads as ""); `error` set and nothing returned when
  // the query fails. Parameters are bound as text, in order.
  std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& params,
                         std::string& error) const;
  // The first column of the first row as a number, or `fallback`.
  long long Number(const std::string& sql, const std::vector<std::string>& params,
                   long long fallback = -1) const;
  const std::string& OpenError() const { return openError_; }

 private:
  sqlite3* db_ = nullptr;
  std::string openError_;
};

// Runs one statement that changes the server's database, parameters bound as text; empty
// on success, else the error.
std::string WriteServerDatabase(const std::string& path, const std::string& sql,
                                const std::vector<std::string>& params);

}  // namespace e2e
