/*
 * Issues six-digit codes for phone numbers and checks them once. issue() stores a code with its
 * expiry and a zeroed count of wrong tries; use() blanks the code when it is accepted or guessed
 * wrong too often. The row itself stays, so its asked_at still holds back the next issue(). Each
 * method does its reads and writes under one hold of the database mutex, so two calls through it
 * cannot both spend the same code.
 */
#include "server/store/CPhoneCodeLedger.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "engine/core/Log.h"

namespace ddzserver {
namespace {

// Six uniform decimal digits from the system's random source; "" on failure.
std::string randomCode() {
  constexpr std::uint32_t kCodes = 1000000;
  // kLimit is 4294000000, a multiple of 1000000, so each code has exactly 4294 values leading to
  // it. Larger values are drawn again, up to 16 times.
  constexpr std::uint32_t kLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kCodes;  // no modulo bias
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) return {};
    if (value >= kLimit) continue;
    std::string code = std::to_string(value % kCodes);
    // Restores leading zeros: 42 becomes "000042".
    return std::string(6 - code.size(), '0') + code;
  }
  return {};
}

}  // namespace

CodeIssue CPhoneCodeLedger::issue(const std::string& phone, PhoneCodeKind kind, std::int64_t now,
                                  std::string& code) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SqliteStatement last(db, "SELECT MAX(asked_at) FROM phone_codes WHERE phone = ?1");
  last.bind(1, phone);
  // MAX over no rows still yields one row, holding NULL; the text test lets a first request
  // through. The query ignores the kind, so a code of one kind also delays the other kinds for
  // that phone.
  if (last.stepRow() && !last.columnText(0).empty() &&
      now - last.columnInt(0) < rules_.intervalSeconds) {
    return CodeIssue::TooSoon;
  }
  code = randomCode();
  if (code.empty()) return CodeIssue::Failed;
  SqliteStatement put(db,
                      "INSERT OR REPLACE INTO phone_codes (phone, kind, code, asked_at, "
                      "expires_at, wrong_tries) VALUES (?1, ?2, ?3, ?4, ?5, 0)");
  put.bind(1, phone)
      .bind(2, static_cast<std::int64_t>(kind))
      .bind(3, code)
      .bind(4, now)
      .bind(5, now + rules_.lifetimeSeconds);
  return put.run() ? CodeIssue::Issued : CodeIssue::Failed;
}

CodeCheck CPhoneCodeLedger::use(const std::string& phone, PhoneCodeKind kind,
                                const std::string& code, std::int64_t now) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  SqliteStatement find(db,
                       "SELECT code, expires_at, wrong_tries FROM phone_codes "
                       "WHERE phone = ?1 AND kind = ?2");
  find.bind(1, phone).bind(2, static_cast<std::int64_t>(kind));
  if (!find.stepRow()) return CodeCheck::Wrong;
  const std::string stored = find.columnText(0);
  const std::int64_t expiresAt = find.columnInt(1);
  const std::int64_t wrongTries = find.columnInt(2);
  if (stored.empty()) return CodeCheck::Wrong;  // used or voided
  if (now > expiresAt) return CodeCheck::Expired;
  // The sizes are compared first because CRYPTO_memcmp reads stored.size() bytes from both
  // buffers.
  const bool same = code.size() == stored.size() &&
                    CRYPTO_memcmp(code.data(), stored.data(), stored.size()) == 0;
  // With maxWrongTries at 3, the first two wrong codes only raise the count and the third also
  // blanks the code. After that even the right code gets Wrong.
  const char* sql = same ? "UPDATE phone_codes SET code = '' WHERE phone = ?1 AND kind = ?2"
                         : wrongTries + 1 >= rules_.maxWrongTries
                               ? "UPDATE phone_codes SET code = '', wrong_tries = wrong_tries + 1 "
                                 "WHERE phone = ?1 AND kind = ?2"
                               : "UPDATE phone_codes SET wrong_tries = wrong_tries + 1 "
                                 "WHERE phone = ?1 AND kind = ?2";
  SqliteStatement mark(db, sql);
  mark.bind(1, phone).bind(2, static_cast<std::int64_t>(kind));
  // A matching code is not accepted unless it could be marked as used; otherwise it would work
  // again.
  if (!mark.run()) return CodeCheck::Failed;
  if (!same && wrongTries + 1 >= rules_.maxWrongTries)
    engine::log("ddz-server: too many wrong codes for a number: its code is void");
  return same ? CodeCheck::Accepted : CodeCheck::Wrong;
}

std::string CPhoneCodeLedger::lastCode(const std::string& phone) {
  CSqliteDatabase& db = store_.database();
  std::lock_guard<std::mutex> lock(db.mutex());
  // Used and voided codes are skipped as blank. Expiry plays no part here; use() judges that.
  SqliteStatement s(db,
                    "SELECT code FROM phone_codes WHERE phone = ?1 AND code != '' "
                    "ORDER BY asked_at DESC, kind DESC LIMIT 1");
  s.bind(1, phone);
  return s.stepRow() ? s.columnText(0) : std::string();
}

}  // namespace ddzserver
