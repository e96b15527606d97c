// The web actions of phone accounts: a code sent to a phone ("requestmobilepin"), a new
// account registered with it ("mobileregister"), a password reset through it
// ("findpasswordbymobile"), a phone tied to the account in use ("mobileupgrade") and the
// binding state ("getbindstatus"). Passwords arrive as the client's MD5 digest and are
// kept only as the store's salted hash.
//
// Codes leave through a code sender; the default one writes them to the server's log (no
// text messages are sent from here). With the test hook on, "testlastpin?mobile=N"
// answers the unused code last issued for N, so tests go through the real flow.
//
// Threads: the web service's worker threads call answer() concurrently.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "server/store/CPhoneCodeLedger.h"
#include "server/store/CServerStore.h"

namespace ddzserver {

using WebParamsMap = std::map<std::string, std::string>;

// Answer codes of the phone actions (the client's texts are keyed by them).
namespace phone_error {
constexpr int kOk = 0;
constexpr int kBadNumber = 20;
constexpr int kTooOften = 21;
constexpr int kSenderFailed = 22;
constexpr int kWrongCode = 23;
constexpr int kExpiredCode = 24;
constexpr int kNumberTaken = 30;
constexpr int kAccountHasPhone = 31;
constexpr int kNumberUnknown = 32;
}  // namespace phone_error

class IPhoneCodeSender {
 public:
  virtual ~IPhoneCodeSender() = default;
  // Delivers `code` to `phone`; false when it could not.
  virtual bool send(const std::string& phone, const std::string& code) = 0;
};

// Writes the code to the server's log.
class CLogCodeSender : public IPhoneCodeSender {
 public:
  bool send(const std::string& phone, const std::string& code) override;
};

class CPhoneAccountActions {
 public:
  CPhoneAccountActions(CServerStore& store, PhoneCodeRules rules);

  void setSender(std::shared_ptr<IPhoneCodeSender> sender);
  void setTestHookEnabled(bool on) { testHook_ = on; }

  // The JSON answer of `action`, or nothing when it is not a phone action.
  std::optional<std::string> answer(const std::string& action, const WebParamsMap& params,
                                    std::int64_t now);

 private:
  std::string requestCode(const WebParamsMap& params, std::int64_t now);
  std::string registerAccount(const WebParamsMap& params, std::int64_t now);
  std::string resetPassword(const WebParamsMap& params, std::int64_t now);
  std::string bind(const WebParamsMap& params, std::int64_t now);
  std::string bindStatus(const WebParamsMap& params);
  std::string lastCode(const WebParamsMap& params);

  CServerStore& store_;
  CPhoneCodeLedger codes_;
  std::shared_ptr<IPhoneCodeSender> sender_;  // set before serving
  std::atomic<bool> testHook_{false};
};

}  // namespace ddzserver
