// The codes the web service sends to phones before a phone registration, a password
// reset or a binding: six random digits per number and purpose, kept with the time they
// were asked for and their expiry. A number may ask again only after a minimum interval
// (whatever the purpose); a code is used once, and a few wrong tries void it, so it
// cannot be guessed within its lifetime.
//
// Threads: any thread; calls take the store database's mutex.
#pragma once

#include <cstdint>
#include <string>

#include "server/store/CServerStore.h"

namespace ddzserver {

// What a code is for (the client's "pinType").
enum class PhoneCodeKind { Register = 0, ResetPassword = 1, Bind = 2 };

struct PhoneCodeRules {
  int lifetimeSeconds = 300;  // a code older than this is expired
  int intervalSeconds = 60;   // between two asks of one number
  int maxWrongTries = 5;      // wrong tries that void a code
};

enum class CodeIssue { Issued, TooSoon, Failed };
enum class CodeCheck { Accepted, Wrong, Expired, Failed };

class CPhoneCodeLedger {
 public:
  CPhoneCodeLedger(CServerStore& store, PhoneCodeRules rules) : store_(store), rules_(rules) {}

  // A fresh code for `phone` and `kind` in `code`, replacing an earlier one of that kind.
  CodeIssue issue(const std::string& phone, PhoneCodeKind kind, std::int64_t now,
                  std::string& code);
  // Uses the code: Accepted once; a wrong code counts a try; a used, voided or never
  // issued code is Wrong, a code past its lifetime Expired.
  CodeCheck use(const std::string& phone, PhoneCodeKind kind, const std::string& code,
                std::int64_t now);
  // The unused code last issued for `phone` (any kind), "" when none (the tests' hook).
  std::string lastCode(const std::string& phone);

  const PhoneCodeRules& rules() const { return rules_; }

 private:
  CServerStore& store_;
  PhoneCodeRules rules_;
};

}  // namespace ddzserver
