/*
 * Answers the web actions around phone numbers: asking for a code, registering, resetting a
 * password, binding a phone to an account and asking whether one is bound. answer picks the
 * handler by action name. A code made by requestCode is later spent by the register, reset or bind
 * handler, which must ask for the same kind. Those handlers check the form of the input first,
 * then the state in the store, then the code, and write to the store last, so a request refused
 * early leaves the code alone.
 */
#include "server/web/CPhoneAccountActions.h"

#include "engine/core/Log.h"
#include "server/web/CWebActions.h"
#include "server/web/WebJson.h"

namespace ddzserver {
namespace {

// registerAccount also relies on this length: 11 - 4 = 7 is where the last four digits begin.
constexpr size_t kPhoneDigits = 11;
constexpr size_t kCodeDigits = 6;

// Gives null for a missing parameter, which isPhoneNumber, isDigest and useCode accept as bad
// input. The pointer leads into params and must not outlive it.
const std::string* find(const WebParamsMap& params, const char* key) {
  auto it = params.find(key);
  return it == params.end() ? nullptr : &it->second;
}

bool allDigits(const std::string& text) {
  // True for an empty text as well, so callers compare the length first.
  return text.find_first_not_of("0123456789") == std::string::npos;
}

// A mobile number: eleven digits, the first a 1.
bool isPhoneNumber(const std::string* text) {
  // The order matters: the null test guards the rest, and the length test guarantees that a first
  // character exists.
  return text && text->size() == kPhoneDigits && allDigits(*text) && (*text)[0] == '1';
}

bool isDigest(const std::string* text) {
  return text && text->size() == 32 &&
         text->find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

std::string ok() { return WebJson().member("ErrorCode", phone_error::kOk).finish(); }

// The answer to a code that was not accepted.
std::string refusedCode(CodeCheck check) {
  // The default branch takes Accepted too and would call it a wrong code, so callers must compare
  // with Accepted before they come here.
  switch (check) {
    case CodeCheck::Expired: return WebJson::error(phone_error::kExpiredCode, "the code has expired");
    case CodeCheck::Failed: return WebJson::error(web_error::kInternal, "the code was not checked");
    default: return WebJson::error(phone_error::kWrongCode, "wrong code");
  }
}

// A code as typed: six digits, else it is simply wrong (and costs no try).
CodeCheck useCode(CPhoneCodeLedger& codes, const std::string& phone, PhoneCodeKind kind,
                  const std::string* code, std::int64_t now) {
  // A malformed code returns before the ledger is asked, so it looks to the client just like a
  // well-formed wrong one.
  if (!code || code->size() != kCodeDigits || !allDigits(*code)) return CodeCheck::Wrong;
  return codes.use(phone, kind, *code, now);
}

std::string storeFailure(PhoneOutcome outcome) {
  // Call this only for an outcome other than Done, which the default branch would report as an
  // internal error.
  switch (outcome) {
    case PhoneOutcome::PhoneTaken:
      return WebJson::error(phone_error::kNumberTaken, "the number is in use");
    case PhoneOutcome::AccountHasPhone:
      return WebJson::error(phone_error::kAccountHasPhone, "the account has a phone");
    case PhoneOutcome::UnknownAccount:
      return WebJson::error(phone_error::kNumberUnknown, "no account has this number");
    case PhoneOutcome::Invalid:
      return WebJson::error(web_error::kBadParameters, "bad parameters");
    default: return WebJson::error(web_error::kInternal, "not stored");
  }
}

}  // namespace

bool CLogCodeSender::send(const std::string& phone, const std::string& code) {
  engine::log("ddz-server: code %s for the phone %s (no text messages are sent from here)",
              code.c_str(), phone.c_str());
  return true;
}

// Starts with the sender that writes to the log, so sender_ is usable before setSender is called.
CPhoneAccountActions::CPhoneAccountActions(CServerStore& store, PhoneCodeRules rules)
    : store_(store), codes_(store, rules), sender_(std::make_shared<CLogCodeSender>()) {}

void CPhoneAccountActions::setSender(std::shared_ptr<IPhoneCodeSender> sender) {
  // A null sender is ignored and the present one stays, which is why requestCode can call sender_
  // without a test. The swap takes no lock, so do it before requests are answered on other
  // threads.
  if (sender) sender_ = std::move(sender);
}

std::optional<std::string> CPhoneAccountActions::answer(const std::string& action,
                                                        const WebParamsMap& params,
                                                        std::int64_t now) {
  // No value at the end means that the action is not one of these, which differs from an error
  // answer. With testHook_ off, "testlastpin" falls through in the same way as an unknown name.
  if (action == "requestmobilepin") return requestCode(params, now);
  if (action == "mobileregister") return registerAccount(params, now);
  if (action == "findpasswordbymobile") return resetPassword(params, now);
  if (action == "mobileupgrade") return bind(params, now);
  if (action == "getbindstatus") return bindStatus(params);
  if (action == "testlastpin" && testHook_) return lastCode(params);
  return std::nullopt;
}

std::string CPhoneAccountActions::requestCode(const WebParamsMap& params, std::int64_t now) {
  const std::string* phone = find(params, "mobile");
  const std::string* type = find(params, "pinType");
  if (!isPhoneNumber(phone)) return WebJson::error(phone_error::kBadNumber, "not a mobile number");
  // Exactly one character from '0' to '2' is accepted, so "00" and "3" are refused and the
  // conversion below stays within three values.
  if (!type || type->size() != 1 || (*type)[0] < '0' || (*type)[0] > '2')
    return WebJson::error(web_error::kBadParameters, "pinType must be 0, 1 or 2");
  // The character becomes the enumerator's number, "2" giving 2. The numbers of PhoneCodeKind are
  // therefore part of the request format and can't be reordered freely.
  const auto kind = static_cast<PhoneCodeKind>((*type)[0] - '0');
  const bool inUse = store_.phoneInUse(*phone);
  // Only a password reset needs a number that is already tied to an account; the other kinds need
  // a free one. Both tests come before issue, so a refused number gets no code.
  if (kind != PhoneCodeKind::ResetPassword && inUse)
    return WebJson::error(phone_error::kNumberTaken, "the number is in use");
  if (kind == PhoneCodeKind::ResetPassword && !inUse)
    return WebJson::error(phone_error::kNumberUnknown, "no account has this number");
  std::string code;
  // code is read only after Issued; the other outcomes return from inside the switch.
  switch (codes_.issue(*phone, kind, now, code)) {
    case CodeIssue::Issued: break;
    case CodeIssue::TooSoon: return WebJson::error(phone_error::kTooOften, "asked too often");
    case CodeIssue::Failed: return WebJson::error(web_error::kInternal, "no code made");
  }
  if (!sender_->send(*phone, code)) {
    engine::log("ddz-server web: the code could not be sent");
    return WebJson::error(phone_error::kSenderFailed, "the code could not be sent");
  }
  return ok();
}

std::string CPhoneAccountActions::registerAccount(const WebParamsMap& params, std::int64_t now) {
  const std::string* phone = find(params, "mobile");
  const std::string* password = find(params, "password");
  if (!isPhoneNumber(phone)) return WebJson::error(phone_error::kBadNumber, "not a mobile number");
  if (!isDigest(password)) return WebJson::error(web_error::kBadParameters, "bad password digest");
  // Asked before useCode, so that a number already taken does not spend the code.
  if (store_.phoneInUse(*phone))
    return WebJson::error(phone_error::kNumberTaken, "the number is in use");
  const CodeCheck check = useCode(codes_, *phone, PhoneCodeKind::Register, find(params, "pin"), now);
  if (check != CodeCheck::Accepted) return refusedCode(check);
  // The nickname shows the number's last four digits only.
  const std::string nickname = "手机用户" + phone->substr(kPhoneDigits - 4);
  AccountRecord created;
  // Another request may take the number after the check above, so the store's own outcome decides
  // and PhoneTaken can still come back.
  const PhoneOutcome outcome = store_.registerPhoneAccount(*phone, nickname, *password, &created);
  if (outcome != PhoneOutcome::Done) return storeFailure(outcome);
  engine::log("ddz-server web: phone account %u registered", created.userId);
  return ok();
}

std::string CPhoneAccountActions::resetPassword(const WebParamsMap& params, std::int64_t now) {
  const std::string* phone = find(params, "mobile");
  const std::string* password = find(params, "password");
  if (!isPhoneNumber(phone)) return WebJson::error(phone_error::kBadNumber, "not a mobile number");
  if (!isDigest(password)) return WebJson::error(web_error::kBadParameters, "bad password digest");
  // The reverse of the test in registerAccount: here the number must already belong to an account.
  if (!store_.phoneInUse(*phone))
    return WebJson::error(phone_error::kNumberUnknown, "no account has this number");
  const CodeCheck check =
      useCode(codes_, *phone, PhoneCodeKind::ResetPassword, find(params, "pin"), now);
  if (check != CodeCheck::Accepted) return refusedCode(check);
  // No user id or session is involved: the account is found by its number, and the accepted code
  // is what entitles the caller to change the password.
  const PhoneOutcome outcome = store_.resetPhonePassword(*phone, *password);
  if (outcome != PhoneOutcome::Done) return storeFailure(outcome);
  engine::log("ddz-server web: a phone account's password was reset");
  return ok();
}

std::string CPhoneAccountActions::bind(const WebParamsMap& params, std::int64_t now) {
  const std::string* user = find(params, "userID");
  const std::string* session = find(params, "sessionID");
  std::uint32_t userId = 0;
  // The null tests come first because ParseWebUserId is given the dereferenced text.
  if (!user || !session || !ParseWebUserId(*user, userId))
    return WebJson::error(web_error::kBadParameters, "userID and sessionID are required");
  // The session is checked before the phone is looked at, so a caller without a valid one learns
  // nothing about numbers or bindings.
  if (store_.checkUser(userId, *session) != LogonOutcome::Ok)
    return WebJson::error(web_error::kSessionRefused, "session refused");
  const std::string* phone = find(params, "mobile");
  const std::string* password = find(params, "password");
  if (!isPhoneNumber(phone)) return WebJson::error(phone_error::kBadNumber, "not a mobile number");
  if (!isDigest(password)) return WebJson::error(web_error::kBadParameters, "bad password digest");
  // An account keeps the phone it has: a second binding is refused here, before the code is used,
  // and storeFailure covers the case where the store finds one later.
  if (!store_.phoneOf(userId).empty())
    return WebJson::error(phone_error::kAccountHasPhone, "the account has a phone");
  if (store_.phoneInUse(*phone))
    return WebJson::error(phone_error::kNumberTaken, "the number is in use");
  const CodeCheck check = useCode(codes_, *phone, PhoneCodeKind::Bind, find(params, "pin"), now);
  if (check != CodeCheck::Accepted) return refusedCode(check);
  // The digest goes to the store together with the phone, so binding needs both even though the
  // session has already been accepted.
  const PhoneOutcome outcome = store_.bindPhone(userId, *phone, *password);
  if (outcome != PhoneOutcome::Done) return storeFailure(outcome);
  engine::log("ddz-server web: a phone was tied to account %u", userId);
  return ok();
}

std::string CPhoneAccountActions::bindStatus(const WebParamsMap& params) {
  const std::string* user = find(params, "userID");
  const std::string* session = find(params, "sessionID");
  std::uint32_t userId = 0;
  // The same test of user and session as in bind, since the answer contains the account's number.
  if (!user || !session || !ParseWebUserId(*user, userId))
    return WebJson::error(web_error::kBadParameters, "userID and sessionID are required");
  if (store_.checkUser(userId, *session) != LogonOutcome::Ok)
    return WebJson::error(web_error::kSessionRefused, "session refused");
  // "|" is not bound; "<phone>|0" bound.
  const std::string phone = store_.phoneOf(userId);
  return WebJson()
      .member("ErrorCode", phone_error::kOk)
      .member("Data", phone.empty() ? std::string("|") : phone + "|0")
      .finish();
}

// Reached through answer only while testHook_ is set. It reads the code from the ledger, so it
// works whichever sender is in place.
std::string CPhoneAccountActions::lastCode(const WebParamsMap& params) {
  const std::string* phone = find(params, "mobile");
  if (!isPhoneNumber(phone)) return WebJson::error(phone_error::kBadNumber, "not a mobile number");
  const std::string code = codes_.lastCode(*phone);
  // An empty text means that there is no code to show, and it is answered as an error instead of
  // empty "Data".
  if (code.empty()) return WebJson::error(phone_error::kWrongCode, "no unused code");
  return WebJson().member("ErrorCode", phone_error::kOk).member("Data", code).finish();
}

}  // namespace ddzserver
