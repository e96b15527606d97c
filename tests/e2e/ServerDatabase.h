// The server's SQLite file opened read-only, for checking what the server stored against
// what the clients were told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace e2e {

class ServerDatabase {
 public:
  using Row = std::vector<std::string>;

  explicit ServerDatabase(const std::string& path);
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

}  // namespace e2e
