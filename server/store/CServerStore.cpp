/*
 * Keeps the accounts, their passwords and the phones tied to them in one SQLite database, and
 * creates the tables the ledgers beside it use. Callers hand in a password digest of 32 hex
 * digits; what is stored is the hasher's protected form, and logons are checked against that.
 * Account lookups go through findLocked and new accounts through insertLocked, both of which
 * expect the database mutex to be held. The public calls take that mutex once, and changes of
 * several rows run in a transaction. open must succeed before anything else is called.
 */
#include "server/store/CServerStore.h"

#include <openssl/rand.h>

#include <ctime>

#include "engine/core/Log.h"

namespace ddzserver {
namespace {

// New user ids continue after the largest one; the first account gets 100001.
constexpr std::int64_t kFirstUserIdBase = 100000;
// 16 bytes written as hex digits.
constexpr size_t kDigestChars = 32;

// Every statement is IF NOT EXISTS, so the script runs at each open. It leaves an existing table
// as it is: a column added here does not appear in a database that already has the table. The
// CHECK on gold and credit is the last barrier against a negative balance, and the two unique
// columns of phones allow one account per phone and one phone per account.
const char kSchema[] = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
  user_id INTEGER PRIMARY KEY,
  account TEXT NOT NULL UNIQUE,
  nickname TEXT NOT NULL,
  gender INTEGER NOT NULL DEFAULT 0,
  face_id INTEGER NOT NULL DEFAULT 0,
  password TEXT NOT NULL,
  gold INTEGER NOT NULL DEFAULT 0 CHECK (gold >= 0),
  credit INTEGER NOT NULL DEFAULT 0 CHECK (credit >= 0),
  wins INTEGER NOT NULL DEFAULT 0,
  losses INTEGER NOT NULL DEFAULT 0,
  escapes INTEGER NOT NULL DEFAULT 0,
  robot INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT 0,
  last_login INTEGER NOT NULL DEFAULT 0,
  first_login_done INTEGER NOT NULL DEFAULT 0,
  recommender TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS hands (
  hand_id INTEGER PRIMARY KEY,
  server_id INTEGER NOT NULL,
  table_id INTEGER NOT NULL,
  kind_id INTEGER NOT NULL,
  played_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS hand_chairs (
  hand_id INTEGER NOT NULL REFERENCES hands(hand_id),
  chair INTEGER NOT NULL,
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  score INTEGER NOT NULL,
  won INTEGER NOT NULL,
  escaped INTEGER NOT NULL,
  PRIMARY KEY (hand_id, chair)
);
CREATE INDEX IF NOT EXISTS hand_chairs_user ON hand_chairs(user_id, hand_id);
CREATE TABLE IF NOT EXISTS guide_finished (
  user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id),
  finished_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS daily_bonus (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  kind TEXT NOT NULL,
  day INTEGER NOT NULL,
  taken INTEGER NOT NULL,
  PRIMARY KEY (user_id, kind)
);
CREATE TABLE IF NOT EXISTS phones (
  phone TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL UNIQUE REFERENCES accounts(user_id)
);
CREATE TABLE IF NOT EXISTS phone_codes (
  phone TEXT NOT NULL,
  kind INTEGER NOT NULL,
  code TEXT NOT NULL,
  asked_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  wrong_tries INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (phone, kind)
);
-- The wealth ledger (CWealthLedger): every movement of gold or credit that is not a
-- hand's own settlement, once per (user, kind, ref); props held beside it.
CREATE TABLE IF NOT EXISTS wealth_ledger (
  row_id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  kind TEXT NOT NULL,
  ref TEXT NOT NULL,
  gold INTEGER NOT NULL,
  credit INTEGER NOT NULL,
  at INTEGER NOT NULL,
  UNIQUE (user_id, kind, ref)
);
CREATE TABLE IF NOT EXISTS user_props (
  user_id INTEGER NOT NULL REFERENCES accounts(user_id),
  prop_id INTEGER NOT NULL,
  amount INTEGER NOT NULL CHECK (amount >= 0),
  PRIMARY KEY (user_id, prop_id)
);
)SQL";

// readAccount and findLocked read these columns by position, so a change of order here must be
// made there too. The password comes last, at index 11, and the trailing space lets a WHERE clause
// be appended.
const char kSelectColumns[] =
    "SELECT user_id, account, nickname, gender, face_id, gold, credit, wins, losses, "
    "escapes, robot, password FROM accounts ";

// Leaves the password out of the record; findLocked hands it over separately, and only to callers
// that ask for it.
AccountRecord readAccount(const SqliteStatement& s) {
  AccountRecord a;
  a.userId = static_cast<std::uint32_t>(s.columnInt(0));
  a.account = s.columnText(1);
  a.nickname = s.columnText(2);
  a.gender = static_cast<std::uint8_t>(s.columnInt(3));
  a.faceId = static_cast<std::uint16_t>(s.columnInt(4));
  a.gold = s.columnInt(5);
  a.credit = s.columnInt(6);
  a.wins = static_cast<std::uint32_t>(s.columnInt(7));
  a.losses = static_cast<std::uint32_t>(s.columnInt(8));
  a.escapes = static_cast<std::uint32_t>(s.columnInt(9));
  a.robot = s.columnInt(10) != 0;
  return a;
}

// Accepts upper and lower case alike and does not convert one to the other.
bool isDigest(const std::string& text) {
  return text.size() == kDigestChars &&
         text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

CServerStore::CServerStore(StoreOptions options)
    : options_(options), hasher_(options.passwordIterations) {}

// The database counts as open only when the schema is in place as well; a failure of either step
// gives false.
bool CServerStore::open(const std::string& path) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  return db_.open(path) && createSchema();
}

// The journal mode is set first, so the tables are already created through the write-ahead log. It
// lets readers on other connections go on while one connection writes.
bool CServerStore::createSchema() {
  return db_.execFixed("PRAGMA journal_mode = WAL;") && db_.execFixed(kSchema);
}

// Runs the common SELECT with `where` appended and returns the first row. The clause is pasted in
// as it stands, so callers pass literals and send values only through ?1: `text` when it is not
// null, otherwise `id`. `password` receives the stored protected form and is left untouched when
// there is no row.
std::optional<AccountRecord> CServerStore::findLocked(const char* where, std::int64_t id,
                                                      const std::string* text,
                                                      std::string* password) {
  std::string sql = std::string(kSelectColumns) + where;
  SqliteStatement s(db_, sql.c_str());
  if (text) s.bind(1, *text);
  else s.bind(1, id);
  if (!s.stepRow()) return std::nullopt;
  if (password) *password = s.columnText(11);
  return readAccount(s);
}

// Creates the account, or recognises a registration sent twice: the same name with a matching
// password returns Existing and the stored record, so a client that lost the first answer can
// simply try again. A robot never takes over an existing name. The caller holds the mutex and has
// checked the lengths and the digest.
RegisterOutcome CServerStore::insertLocked(const NewAccount& a, bool robot, AccountRecord* out) {
  std::string stored;
  std::optional<AccountRecord> existing =
      findLocked("WHERE account = ?1", 0, &a.account, &stored);
  if (existing) {
    if (robot || !hasher_.matches(a.passwordDigest, stored)) return RegisterOutcome::NameTaken;
    if (out) *out = *existing;
    return RegisterOutcome::Existing;
  }
  std::string protectedDigest = hasher_.protect(a.passwordDigest);
  // An empty result means the hasher failed; going on would store an account with an empty
  // password.
  if (protectedDigest.empty()) return RegisterOutcome::Failed;
  // The id is chosen inside the INSERT. In an empty table MAX is NULL and COALESCE supplies
  // 100000, giving 100001; with 100007 as the largest id the next is 100008.
  SqliteStatement insert(db_,
                         "INSERT INTO accounts (user_id, account, nickname, gender, face_id, "
                         "password, gold, robot, created_at) VALUES ("
                         "(SELECT COALESCE(MAX(user_id), ?1) + 1 FROM accounts), "
                         "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  insert.bind(1, kFirstUserIdBase)
      .bind(2, a.account)
      .bind(3, a.nickname)
      .bind(4, static_cast<std::int64_t>(a.gender))
      .bind(5, static_cast<std::int64_t>(a.faceId))
      .bind(6, protectedDigest)
      .bind(7, options_.initialGold)
      .bind(8, static_cast<std::int64_t>(robot ? 1 : 0))
      .bind(9, static_cast<std::int64_t>(std::time(nullptr)));
  if (!insert.run()) return RegisterOutcome::Failed;
  // user_id is an INTEGER PRIMARY KEY, which SQLite uses as the rowid, so the last insert id is
  // the new user id. Reading the row back also picks up the column defaults.
  std::optional<AccountRecord> created =
      findLocked("WHERE user_id = ?1", db_.lastInsertId(), nullptr, nullptr);
  if (!created) return RegisterOutcome::Failed;
  if (out) *out = *created;
  return RegisterOutcome::Created;
}

// Checks the input before taking the mutex. The limits count bytes, not characters, and an empty
// nickname is accepted here, unlike in setNickname.
RegisterOutcome CServerStore::registerAccount(const NewAccount& account, AccountRecord* out) {
  if (account.account.empty() || account.account.size() > kMaxAccountBytes ||
      account.nickname.size() > kMaxNicknameBytes || !isDigest(account.passwordDigest)) {
    return RegisterOutcome::Invalid;
  }
  std::lock_guard<std::mutex> lock(db_.mutex());
  return insertLocked(account, false, out);
}

// Can be called at every start: an existing robot is returned as it is, with its old nickname and
// face. A name that belongs to a player gives nullopt, and the player's account is not touched.
std::optional<AccountRecord> CServerStore::ensureRobot(const std::string& account,
                                                       const std::string& nickname,
                                                       std::uint16_t faceId) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  std::optional<AccountRecord> existing = findLocked("WHERE account = ?1", 0, &account, nullptr);
  if (existing) return existing->robot ? existing : std::nullopt;
  // Nobody knows a robot's password: a random digest that is never kept anywhere.
  unsigned char secret[16];
  // RAND_bytes returns 1 on success; with any other result the buffer must not be used as a
  // secret.
  if (RAND_bytes(secret, sizeof secret) != 1) return std::nullopt;
  static const char digits[] = "0123456789abcdef";
  NewAccount robot{account, nickname, 0, faceId, {}};
  // Each byte becomes two hex digits, high half first: 0xA7 gives "a7". The 16 bytes give the 32
  // characters of a normal digest.
  for (unsigned char b : secret) {
    robot.passwordDigest.push_back(digits[b >> 4]);
    robot.passwordDigest.push_back(digits[b & 0x0F]);
  }
  AccountRecord created;
  if (insertLocked(robot, true, &created) != RegisterOutcome::Created) return std::nullopt;
  return created;
}

// Looks for an account of that name first and for a tied phone second, so a name wins over a phone
// with the same text. phoneInUseLocked keeps the two from clashing when a phone is tied.
LogonOutcome CServerStore::checkLogon(const std::string& account, const std::string& digest,
                                      AccountRecord* out) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  std::string stored;
  std::optional<AccountRecord> a = findLocked("WHERE account = ?1", 0, &account, &stored);
  // A phone tied to a guest account logs in as that account.
  if (!a) {
    a = findLocked("WHERE user_id = (SELECT user_id FROM phones WHERE phone = ?1)", 0, &account,
                   &stored);
  }
  // Robots get the same answer as a name that does not exist, before any password is compared.
  if (!a || a->robot) return LogonOutcome::UnknownAccount;
  if (!hasher_.matches(digest, stored)) return LogonOutcome::WrongPassword;
  if (out) *out = *a;
  return LogonOutcome::Ok;
}

// The same check for a client that already knows its user id; the phone lookup is not needed here.
LogonOutcome CServerStore::checkUser(std::uint32_t userId, const std::string& digest,
                                     AccountRecord* out) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  std::string stored;
  std::optional<AccountRecord> a = findLocked("WHERE user_id = ?1", userId, nullptr, &stored);
  if (!a || a->robot) return LogonOutcome::UnknownAccount;
  if (!hasher_.matches(digest, stored)) return LogonOutcome::WrongPassword;
  if (out) *out = *a;
  return LogonOutcome::Ok;
}

std::optional<AccountRecord> CServerStore::findById(std::uint32_t userId) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  return findLocked("WHERE user_id = ?1", userId, nullptr, nullptr);
}

std::optional<AccountRecord> CServerStore::findByAccount(const std::string& account) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  return findLocked("WHERE account = ?1", 0, &account, nullptr);
}

// The balance test is part of the UPDATE, so test and change are one step. With 500 gold and a
// delta of -600 no row matches, nothing changes and the result is false, as it is for an unknown
// user. `newGold` is written only on success.
bool CServerStore::addGold(std::uint32_t userId, std::int64_t delta, std::int64_t* newGold) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_,
                    "UPDATE accounts SET gold = gold + ?1 WHERE user_id = ?2 AND gold + ?1 >= 0");
  s.bind(1, delta).bind(2, static_cast<std::int64_t>(userId));
  if (!s.run() || db_.changes() != 1) return false;
  if (newGold) {
    // Read under the same lock, so it is the balance this change left, before another call can
    // alter it.
    std::optional<AccountRecord> a = findLocked("WHERE user_id = ?1", userId, nullptr, nullptr);
    *newGold = a ? a->gold : 0;
  }
  return true;
}

// Works like addGold: a change that would take the credit below 0, or an unknown user, matches no
// row and gives false.
bool CServerStore::addCredit(std::uint32_t userId, std::int64_t delta) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(
      db_, "UPDATE accounts SET credit = credit + ?1 WHERE user_id = ?2 AND credit + ?1 >= 0");
  s.bind(1, delta).bind(2, static_cast<std::int64_t>(userId));
  return s.run() && db_.changes() == 1;
}

// Setting the name the account already has still succeeds, because SQLite counts a matched row as
// changed even when its value stays the same.
bool CServerStore::setNickname(std::uint32_t userId, const std::string& nickname) {
  if (nickname.empty() || nickname.size() > kMaxNicknameBytes) return false;
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_, "UPDATE accounts SET nickname = ?1 WHERE user_id = ?2");
  s.bind(1, nickname).bind(2, static_cast<std::int64_t>(userId));
  return s.run() && db_.changes() == 1;
}

// One statement sets all three values, so a refused nickname leaves the face and gender unchanged
// too.
bool CServerStore::setProfile(std::uint32_t userId, const std::string& nickname,
                              std::uint16_t faceId, std::uint8_t gender) {
  if (nickname.empty() || nickname.size() > kMaxNicknameBytes) return false;
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_,
                    "UPDATE accounts SET nickname = ?1, face_id = ?2, gender = ?3 "
                    "WHERE user_id = ?4");
  s.bind(1, nickname)
      .bind(2, static_cast<std::int64_t>(faceId))
      .bind(3, static_cast<std::int64_t>(gender))
      .bind(4, static_cast<std::int64_t>(userId));
  return s.run() && db_.changes() == 1;
}

bool CServerStore::markLogin(std::uint32_t userId, std::int64_t now) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_, "UPDATE accounts SET last_login = ?1 WHERE user_id = ?2");
  s.bind(1, now).bind(2, static_cast<std::int64_t>(userId));
  return s.run() && db_.changes() == 1;
}

// Tests and sets the flag in one UPDATE, so of several calls for one account only the first gets
// true. False therefore means already taken, unknown user or a failed statement.
bool CServerStore::takeFirstLogin(std::uint32_t userId) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_,
                    "UPDATE accounts SET first_login_done = 1 "
                    "WHERE user_id = ?1 AND first_login_done = 0");
  s.bind(1, static_cast<std::int64_t>(userId));
  return s.run() && db_.changes() == 1;
}

// Selecting the id from accounts inserts nothing for an unknown user instead of breaking the
// foreign key. True means the statement ran, not that a row was added.
bool CServerStore::markGuideFinished(std::uint32_t userId, std::int64_t now) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  // The first report counts; a repeated one changes nothing.
  SqliteStatement s(db_,
                    "INSERT OR IGNORE INTO guide_finished (user_id, finished_at) "
                    "SELECT user_id, ?2 FROM accounts WHERE user_id = ?1");
  s.bind(1, static_cast<std::int64_t>(userId)).bind(2, now);
  return s.run();
}

bool CServerStore::isGuideFinished(std::uint32_t userId) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_, "SELECT 1 FROM guide_finished WHERE user_id = ?1");
  s.bind(1, static_cast<std::int64_t>(userId));
  return s.stepRow();
}

// Can be set once: the WHERE clause matches only while the column still has its default, so a
// later call returns false and keeps the first recommender.
bool CServerStore::setRecommender(std::uint32_t userId, const std::string& recommender) {
  if (recommender.empty() || recommender.size() > 64) return false;
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_,
                    "UPDATE accounts SET recommender = ?1 WHERE user_id = ?2 AND recommender = ''");
  s.bind(1, recommender).bind(2, static_cast<std::int64_t>(userId));
  return s.run() && db_.changes() == 1;
}

// Equal credit is ordered by gold, then by the lower user id, so the order is the same on each
// call.
std::vector<AccountRecord> CServerStore::topByCredit(int limit) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  std::string sql = std::string(kSelectColumns) +
                    "WHERE robot = 0 ORDER BY credit DESC, gold DESC, user_id ASC LIMIT ?1";
  SqliteStatement s(db_, sql.c_str());
  // SQLite takes a negative LIMIT as no limit at all, so a negative value is turned into 0 rows.
  s.bind(1, static_cast<std::int64_t>(limit < 0 ? 0 : limit));
  std::vector<AccountRecord> out;
  while (s.stepRow()) out.push_back(readAccount(s));
  return out;
}

// Looks at account names as well as tied phones, because checkLogon accepts both in the same
// field. A phone equal to someone's account name would otherwise lead to that account.
bool CServerStore::phoneInUseLocked(const std::string& phone) {
  SqliteStatement s(db_,
                    "SELECT 1 FROM phones WHERE phone = ?1 "
                    "UNION ALL SELECT 1 FROM accounts WHERE account = ?1");
  s.bind(1, phone);
  return s.stepRow();
}

// For callers outside the lock. Methods that already hold the mutex use phoneInUseLocked, since a
// std::mutex must not be locked twice by one thread.
bool CServerStore::phoneInUse(const std::string& phone) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  return phoneInUseLocked(phone);
}

// Empty when the user is unknown or has no phone.
std::string CServerStore::phoneOf(std::uint32_t userId) {
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_, "SELECT phone FROM phones WHERE user_id = ?1");
  s.bind(1, static_cast<std::int64_t>(userId));
  return s.stepRow() ? s.columnText(0) : std::string();
}

// Creates an account named after the phone and ties the phone to it. Both rows are written in one
// transaction, so a failure cannot leave an account that holds the number as its name but has no
// phone row, which resetPhonePassword would not find.
PhoneOutcome CServerStore::registerPhoneAccount(const std::string& phone,
                                                const std::string& nickname,
                                                const std::string& digest, AccountRecord* out) {
  if (phone.empty() || phone.size() > kMaxAccountBytes || !isDigest(digest))
    return PhoneOutcome::Invalid;
  std::lock_guard<std::mutex> lock(db_.mutex());
  if (phoneInUseLocked(phone)) return PhoneOutcome::PhoneTaken;
  SqliteTransaction tx(db_);
  if (!tx.begun()) return PhoneOutcome::Failed;
  // Filled here first and copied to `out` after the commit, so the caller never receives an
  // account that was rolled back.
  AccountRecord created;
  if (insertLocked({phone, nickname, 0, 0, digest}, false, &created) != RegisterOutcome::Created)
    return PhoneOutcome::Failed;
  SqliteStatement tie(db_, "INSERT INTO phones (phone, user_id) VALUES (?1, ?2)");
  tie.bind(1, phone).bind(2, static_cast<std::int64_t>(created.userId));
  if (!tie.run() || !tx.commit()) return PhoneOutcome::Failed;
  if (out) *out = created;
  return PhoneOutcome::Done;
}

// Gives an existing account a phone and a new password; its name, gold and credit stay. The phone
// is tested before the account, so binding the same phone to the same account again answers
// PhoneTaken, not AccountHasPhone.
PhoneOutcome CServerStore::bindPhone(std::uint32_t userId, const std::string& phone,
                                     const std::string& digest) {
  if (phone.empty() || phone.size() > kMaxAccountBytes || !isDigest(digest))
    return PhoneOutcome::Invalid;
  std::lock_guard<std::mutex> lock(db_.mutex());
  if (phoneInUseLocked(phone)) return PhoneOutcome::PhoneTaken;
  std::optional<AccountRecord> a = findLocked("WHERE user_id = ?1", userId, nullptr, nullptr);
  if (!a || a->robot) return PhoneOutcome::UnknownAccount;
  SqliteStatement bound(db_, "SELECT 1 FROM phones WHERE user_id = ?1");
  bound.bind(1, static_cast<std::int64_t>(userId));
  if (bound.stepRow()) return PhoneOutcome::AccountHasPhone;
  // Done before the transaction begins, so a hasher failure leaves nothing to undo.
  const std::string protectedDigest = hasher_.protect(digest);
  if (protectedDigest.empty()) return PhoneOutcome::Failed;
  SqliteTransaction tx(db_);
  if (!tx.begun()) return PhoneOutcome::Failed;
  SqliteStatement tie(db_, "INSERT INTO phones (phone, user_id) VALUES (?1, ?2)");
  tie.bind(1, phone).bind(2, static_cast<std::int64_t>(userId));
  SqliteStatement password(db_, "UPDATE accounts SET password = ?1 WHERE user_id = ?2");
  password.bind(1, protectedDigest).bind(2, static_cast<std::int64_t>(userId));
  // The phone row and the new password take effect together; if one fails, the old password
  // remains valid and the phone stays free.
  if (!tie.run() || !password.run() || !tx.commit()) return PhoneOutcome::Failed;
  return PhoneOutcome::Done;
}

// Finds the account through the phones table alone, so an account that merely has the number as
// its name is not reached. The digest is protected before the mutex is taken, so other calls do
// not wait for the hashing.
PhoneOutcome CServerStore::resetPhonePassword(const std::string& phone, const std::string& digest) {
  if (phone.empty() || phone.size() > kMaxAccountBytes || !isDigest(digest))
    return PhoneOutcome::Invalid;
  const std::string protectedDigest = hasher_.protect(digest);
  if (protectedDigest.empty()) return PhoneOutcome::Failed;
  std::lock_guard<std::mutex> lock(db_.mutex());
  SqliteStatement s(db_,
                    "UPDATE accounts SET password = ?1 WHERE robot = 0 AND "
                    "user_id = (SELECT user_id FROM phones WHERE phone = ?2)");
  s.bind(1, protectedDigest).bind(2, phone);
  if (!s.run()) return PhoneOutcome::Failed;
  // No changed row means that the phone is tied to no account, or to a robot.
  return db_.changes() == 1 ? PhoneOutcome::Done : PhoneOutcome::UnknownAccount;
}

}  // namespace ddzserver
