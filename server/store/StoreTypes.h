// Values the server's store hands out and takes in. Texts are UTF-8 (the services
// convert wire GBK before they reach the store); gold and credit are 64-bit here and
// never negative.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddzserver {

struct AccountRecord {
  std::uint32_t userId = 0;
  std::string account;
  std::string nickname;
  std::uint8_t gender = 0;
  std::uint16_t faceId = 0;
  std::int64_t gold = 0;
  std::int64_t credit = 0;
  std::uint32_t wins = 0;
  std::uint32_t losses = 0;
  std::uint32_t escapes = 0;
  bool robot = false;
};

// What a registration (or the creation of a robot) brings.
struct NewAccount {
  std::string account;
  std::string nickname;
  std::uint8_t gender = 0;
  std::uint16_t faceId = 0;
  // The MD5 digest the client sends as its password (32 hexadecimal characters).
  std::string passwordDigest;
};

enum class RegisterOutcome {
  Created,    // a new account
  Existing,   // the account was there and the digest matches: a repeated registration
  NameTaken,  // the account was there with another password
  Invalid,    // empty or oversized account, nickname or digest
  Failed,     // the database failed (logged)
};

enum class PhoneOutcome {
  Done,
  PhoneTaken,       // the phone is tied to an account already
  AccountHasPhone,  // a binding of an account that has a phone
  UnknownAccount,   // no (non-robot) account, or none tied to the phone
  Invalid,          // empty or oversized phone, or a malformed digest
  Failed,           // the database failed (logged)
};

enum class LogonOutcome { Ok, UnknownAccount, WrongPassword, Failed };

// One chair's part in a settled hand.
struct ChairResult {
  std::uint16_t chair = 0;
  std::uint32_t userId = 0;
  std::int64_t score = 0;  // gold change; the changes of a hand sum to zero
  bool won = false;
  bool escaped = false;
};

struct HandSettlement {
  std::uint16_t serverId = 0;
  std::uint16_t tableId = 0;
  std::uint16_t kindId = 0;
  std::int64_t playedAt = 0;  // seconds since 1970
  std::vector<ChairResult> chairs;
};

struct HandRecord {
  std::int64_t handId = 0;
  std::uint16_t serverId = 0;
  std::uint16_t tableId = 0;
  std::uint16_t kindId = 0;
  std::int64_t playedAt = 0;
  std::vector<ChairResult> chairs;
};

}  // namespace ddzserver
