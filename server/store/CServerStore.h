// The server's SQLite store of accounts: registration, logon checks, profiles and
// wealth. Password digests are kept only as salted PBKDF2 hashes (CPasswordHasher).
// Hands are settled through CHandLedger and daily bonuses through CBonusLedger, both
// working on this store's database.
//
// Threads: any thread; every call takes the database's mutex.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/store/CPasswordHasher.h"
#include "server/store/CSqliteDatabase.h"
#include "server/store/StoreTypes.h"

namespace ddzserver {

struct StoreOptions {
  std::int64_t initialGold = 10000;  // gold of a newly registered account
  int passwordIterations = CPasswordHasher::kDefaultIterations;
};

class CServerStore {
 public:
  explicit CServerStore(StoreOptions options = {});
  CServerStore(const CServerStore&) = delete;
  CServerStore& operator=(const CServerStore&) = delete;

  // Opens the file (":memory:" for a private in-memory base) and creates the tables that
  // are missing. False with a log line on failure.
  bool open(const std::string& path);

  // Guest or account registration. On Created and Existing `out` holds the account.
  RegisterOutcome registerAccount(const NewAccount& account, AccountRecord* out = nullptr);
  // A robot account: created with an unguessable password on first use, found afterwards.
  std::optional<AccountRecord> ensureRobot(const std::string& account,
                                           const std::string& nickname, std::uint16_t faceId);

  // Account logon with name and password digest.
  LogonOutcome checkLogon(const std::string& account, const std::string& digest,
                          AccountRecord* out = nullptr);
  // Logon by user id (room logon, web session): the digest must match the account's.
  LogonOutcome checkUser(std::uint32_t userId, const std::string& digest,
                         AccountRecord* out = nullptr);

  std::optional<AccountRecord> findById(std::uint32_t userId);
  std::optional<AccountRecord> findByAccount(const std::string& account);

  // Adds `delta` to the gold (bonuses, a robot's top-up); refused (false) when the gold
  // would become negative or the user is unknown. `newGold` gets the result.
  bool addGold(std::uint32_t userId, std::int64_t delta, std::int64_t* newGold = nullptr);
  bool addCredit(std::uint32_t userId, std::int64_t delta);
  bool setNickname(std::uint32_t userId, const std::string& nickname);
  // Nickname, face and gender in one change; false (nothing changed) for a bad nickname.
  bool setProfile(std::uint32_t userId, const std::string& nickname, std::uint16_t faceId,
                  std::uint8_t gender);
  // Remembers the last logon time (seconds since 1970).
  bool markLogin(std::uint32_t userId, std::int64_t now);
  // True once per account: the first call after its creation.
  bool takeFirstLogin(std::uint32_t userId);
  // Keeps the first recommender an account names; later ones are ignored.
  bool setRecommender(std::uint32_t userId, const std::string& recommender);
  // Accounts ordered by credit, then gold (robots excluded), at most `limit`.
  std::vector<AccountRecord> topByCredit(int limit);

  // Phone accounts. A phone is tied to one account at most: the account registered with
  // it (named after it) or a guest account it was bound to; either logs in with the
  // phone as the account name.
  bool phoneInUse(const std::string& phone);
  // The phone tied to the account, "" when none.
  std::string phoneOf(std::uint32_t userId);
  // A new account named `phone`, tied to it.
  PhoneOutcome registerPhoneAccount(const std::string& phone, const std::string& nickname,
                                    const std::string& digest, AccountRecord* out = nullptr);
  // Ties `phone` to the account and makes `digest` its password.
  PhoneOutcome bindPhone(std::uint32_t userId, const std::string& phone,
                         const std::string& digest);
  // The new password of the account tied to `phone`.
  PhoneOutcome resetPhonePassword(const std::string& phone, const std::string& digest);

  CSqliteDatabase& database() { return db_; }
  const StoreOptions& options() const { return options_; }

  static constexpr size_t kMaxAccountBytes = 127;
  static constexpr size_t kMaxNicknameBytes = 127;

 private:
  bool createSchema();
  std::optional<AccountRecord> findLocked(const char* sql, std::int64_t id,
                                          const std::string* text, std::string* password);
  bool phoneInUseLocked(const std::string& phone);
  RegisterOutcome insertLocked(const NewAccount& account, bool robot, AccountRecord* out);

  StoreOptions options_;
  CPasswordHasher hasher_;
  CSqliteDatabase db_;
};

}  // namespace ddzserver
