// The phone actions of the web API through CWebActions: codes asked for, used once, too
// soon, expired, guessed; registration, password reset and binding with what each
// changes in the store; every refusal leaving the store as it was.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <vector>

#include "server/web/CWebActions.h"

namespace {

using namespace ddzserver;

const std::string kGuestDigest = "0123456789abcdef0123456789abcdef";
const std::string kDigest = "11111111111111111111111111111111";
const std::string kNewDigest = "22222222222222222222222222222222";
const std::string kPhone = "13800000001";
// Every action takes its time as an argument, so the tests reach an interval or an expiry by
// adding seconds to this value, without waiting.
constexpr std::int64_t kNow = 1700000000;

// Keeps what would have gone to the phones.
class RecordingSender : public IPhoneCodeSender {
 public:
  bool send(const std::string& phone, const std::string& code) override {
    // The code is kept before the result is returned, so a failing sender still adds an entry
    // here. The size of the list counts attempts, not deliveries.
    sent.push_back({phone, code});
    return working;
  }
  struct Sent {
    std::string phone, code;
  };
  std::vector<Sent> sent;
  bool working = true;
};

// Each test gets its own in-memory store holding one guest account, the web actions over that
// store, and a sender that hands the codes back to the test. Requests go in through the actions,
// and their effect is then read straight from the store, so an answer that doesn't match what was
// stored is noticed.
class PhoneAccountActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may rely on an open
    // store and a filled guest record.
    ASSERT_TRUE(store.open(":memory:"));
    ASSERT_EQ(store.registerAccount({"Android_guest", "Guest", 0, 1, kGuestDigest}, &guest),
              RegisterOutcome::Created);
    actions.phoneAccounts().setSender(sender);
  }
  static StoreOptions storeOptions() {
    StoreOptions o;
    o.passwordIterations = 10;
    return o;
  }
  static WebSettings settings() {
    WebSettings s;
    // The offsets in the tests are chosen around these two limits: 59 seconds is too soon and 60
    // is enough, while 301 seconds is past the lifetime. Change them together.
    s.phoneCodes.lifetimeSeconds = 300;
    s.phoneCodes.intervalSeconds = 60;
    return s;
  }

  rapidjson::Document call(const std::string& action, const WebParams& params,
                           std::int64_t now = kNow) {
    rapidjson::Document d;
    // Parse copies the strings into the document, so the text returned by answer may go away at
    // the end of this statement.
    d.Parse(actions.answer(action, params, now).c_str());
    // ASSERT cannot be used in a function that returns a value, so a bad answer is only reported
    // here, and code() has to check for the member again before reading it.
    EXPECT_TRUE(d.IsObject() && d.HasMember("ErrorCode")) << action;
    return d;
  }
  // An answer without an ErrorCode gives -1, which no test expects, so it fails the comparison
  // instead of stopping inside rapidjson.
  int code(const std::string& action, const WebParams& params, std::int64_t now = kNow) {
    rapidjson::Document d = call(action, params, now);
    return d.IsObject() && d.HasMember("ErrorCode") ? d["ErrorCode"].GetInt() : -1;
  }
  // Asks for a code and returns what was sent ("" when nothing was).
  std::string askCode(const std::string& phone, int kind, std::int64_t now = kNow) {
    // Comparing the count before and after keeps a code from an earlier request from being
    // returned as if it were new.
    const size_t before = sender->sent.size();
    // The answer is expected to be 0, so a request that should be refused has to go through code()
    // instead.
    EXPECT_EQ(code("requestmobilepin", {{"mobile", phone}, {"pinType", std::to_string(kind)}}, now),
              0);
    return sender->sent.size() > before ? sender->sent.back().code : std::string();
  }
  WebParams registration(const std::string& pin, const std::string& digest = kDigest) {
    return {{"mobile", kPhone}, {"password", digest}, {"pin", pin}, {"channelID", "1"}};
  }
  // The session is the account's current password digest, while kNewDigest is the password the
  // binding sets. After a successful binding the default session is therefore out of date and
  // kNewDigest must be passed.
  WebParams binding(const std::string& phone, const std::string& pin,
                    const std::string& session = kGuestDigest) {
    return {{"userID", std::to_string(guest.userId)}, {"sessionID", session}, {"mobile", phone},
            {"password", kNewDigest}, {"pin", pin}, {"uniqueToken", "-"}};
  }
  // An unbound account gives "|", a bound one its phone followed by "|0", and a refused request
  // the marker "(no data)", which keeps a refusal apart from an empty status.
  std::string bindStatus(const std::string& session) {
    rapidjson::Document d =
        call("getbindstatus", {{"userID", std::to_string(guest.userId)}, {"sessionID", session}});
    return d.HasMember("Data") ? d["Data"].GetString() : "(no data)";
  }

  // Members are built in this order and destroyed in reverse, so the store exists for as long as
  // the actions that were constructed with it.
  CServerStore store{storeOptions()};
  CWebActions actions{store, settings()};
  std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
  AccountRecord guest;
};

TEST_F(PhoneAccountActionsTest, RegistrationMakesAPhoneAccountAndItsCodeWorksOnce) {
  const std::string pin = askCode(kPhone, 0);
  ASSERT_EQ(pin.size(), 6u);
  // The code is checked as text, so one with leading zeros, such as 004217, is as good as another
  // and must not be turned into a number.
  EXPECT_EQ(pin.find_first_not_of("0123456789"), std::string::npos) << pin;
  EXPECT_EQ(sender->sent.back().phone, kPhone);

  EXPECT_EQ(code("mobileregister", registration(pin)), 0);
  AccountRecord account;
  ASSERT_EQ(store.checkLogon(kPhone, kDigest, &account), LogonOutcome::Ok);
  EXPECT_EQ(account.account, kPhone);
  // The nickname ends in the last four digits of the number: 13800000001 gives 0001.
  EXPECT_EQ(account.nickname, "手机用户0001");
  EXPECT_EQ(store.phoneOf(account.userId), kPhone);
  // The number is taken now, for a second registration and for its codes.
  EXPECT_EQ(code("mobileregister", registration(pin, kNewDigest)), 30);
  // Ten minutes is well past the 60 second interval, so 30 can only come from the number being
  // taken and not from asking too soon, which would be 21.
  EXPECT_EQ(code("requestmobilepin", {{"mobile", kPhone}, {"pinType", "0"}}, kNow + 600), 30);
  EXPECT_EQ(code("requestmobilepin", {{"mobile", kPhone}, {"pinType", "2"}}, kNow + 600), 30);
  // The refused second registration carried kNewDigest, so the first digest still logging on shows
  // that the password was not overwritten.
  EXPECT_EQ(store.checkLogon(kPhone, kDigest), LogonOutcome::Ok);
}

TEST_F(PhoneAccountActionsTest, PasswordResetTakesAFreshCodeAndAReplayChangesNothing) {
  ASSERT_EQ(code("mobileregister", registration(askCode(kPhone, 0))), 0);
  // The first code was asked for at kNow, so this request comes exactly one interval later. The
  // boundary itself is already allowed.
  const std::string pin = askCode(kPhone, 1, kNow + 60);
  const WebParams reset = {{"mobile", kPhone}, {"password", kNewDigest}, {"pin", pin}};
  // A registration code is no reset code.
  EXPECT_EQ(code("findpasswordbymobile", {{"mobile", kPhone}, {"password", kNewDigest},
                                          {"pin", "000000"}}, kNow + 61), 23);
  EXPECT_EQ(code("findpasswordbymobile", reset, kNow + 61), 0);
  EXPECT_EQ(store.checkLogon(kPhone, kNewDigest), LogonOutcome::Ok);
  EXPECT_EQ(store.checkLogon(kPhone, kDigest), LogonOutcome::WrongPassword);

  // The replay carries the old password, so if it were accepted the logon check below would fail.
  const WebParams replay = {{"mobile", kPhone}, {"password", kDigest}, {"pin", pin}};
  EXPECT_EQ(code("findpasswordbymobile", replay, kNow + 62), 23);
  EXPECT_EQ(store.checkLogon(kPhone, kNewDigest), LogonOutcome::Ok);
  // No account has this one.
  EXPECT_EQ(code("requestmobilepin", {{"mobile", "13900000009"}, {"pinType", "1"}}), 32);
  // The code was issued for another phone, yet the answer is 32 and not 23: the missing account is
  // reported ahead of the code.
  EXPECT_EQ(code("findpasswordbymobile",
                 {{"mobile", "13900000009"}, {"password", kNewDigest}, {"pin", pin}}), 32);
}

TEST_F(PhoneAccountActionsTest, BindingTiesThePhoneToTheGuestAccountOnce) {
  EXPECT_EQ(bindStatus(kGuestDigest), "|");
  EXPECT_EQ(bindStatus(kDigest), "(no data)") << "a wrong session sees nothing";
  const std::string pin = askCode(kPhone, 2);
  // The refusal must not use up the code, because the next line succeeds with the same one.
  EXPECT_EQ(code("mobileupgrade", binding(kPhone, pin, kDigest)), 4) << "session refused";
  EXPECT_EQ(code("mobileupgrade", binding(kPhone, pin)), 0);

  // The phone logs in as the guest account, with the new password only.
  AccountRecord account;
  ASSERT_EQ(store.checkLogon(kPhone, kNewDigest, &account), LogonOutcome::Ok);
  EXPECT_EQ(account.userId, guest.userId);
  // Binding replaced the password, so the digest that served as the guest's session no longer
  // passes.
  EXPECT_EQ(store.checkUser(guest.userId, kGuestDigest), LogonOutcome::WrongPassword);
  EXPECT_EQ(bindStatus(kNewDigest), kPhone + "|0");

  // A second phone for the same account, and the phone for a second account.
  const std::string other = askCode("13800000002", 2, kNow + 1);
  // The code and the session are both good here, which leaves the existing binding as the reason
  // for 31. With the old session the answer would be 4.
  EXPECT_EQ(code("mobileupgrade", binding("13800000002", other, kNewDigest), kNow + 2), 31);
  AccountRecord second;
  ASSERT_EQ(store.registerAccount({"Android_second", "Second", 0, 1, kDigest}, &second),
            RegisterOutcome::Created);
  // binding() fills in the guest's id and session, so both are replaced by those of the second
  // account. The code belongs to 13800000002, and the answer 30 shows that a taken number is
  // reported before a mismatched code.
  WebParams taken = binding(kPhone, other);
  taken["userID"] = std::to_string(second.userId);
  taken["sessionID"] = kDigest;
  EXPECT_EQ(code("mobileupgrade", taken, kNow + 3), 30);
  EXPECT_EQ(store.phoneOf(second.userId), "");
  EXPECT_EQ(store.phoneOf(guest.userId), kPhone);
}

TEST_F(PhoneAccountActionsTest, MalformedNumbersAreRefusedAndNoCodeIsSent) {
  // Besides the empty string, these are one digit too few, one too many, a letter at the end, a
  // wrong first digit, a leading space and a very long run of digits.
  for (const std::string& bad : {std::string(), std::string("1380000000"),
                                std::string("138000000012"), std::string("1380000000a"),
                                std::string("23800000001"), std::string(" 3800000001"),
                                std::string(300, '1')}) {
    EXPECT_EQ(code("requestmobilepin", {{"mobile", bad}, {"pinType", "0"}}), 20) << bad;
    // No code was ever asked for, so 20 instead of 23 shows that the number is examined before the
    // code.
    EXPECT_EQ(code("mobileregister", {{"mobile", bad}, {"password", kDigest}, {"pin", "123456"}}),
              20) << bad;
    EXPECT_EQ(code("mobileupgrade", binding(bad, "123456")), 20) << bad;
  }
  EXPECT_EQ(code("requestmobilepin", {{"pinType", "0"}}), 20) << "no number at all";
  EXPECT_EQ(code("requestmobilepin", {{"mobile", kPhone}, {"pinType", "3"}}), 3);
  EXPECT_EQ(code("requestmobilepin", {{"mobile", kPhone}}), 3);
  EXPECT_TRUE(sender->sent.empty());
  EXPECT_FALSE(store.phoneInUse(kPhone));
}

TEST_F(PhoneAccountActionsTest, CodesAreRationedExpireAndCannotBeGuessed) {
  // One ask per number per interval, whatever the kind; other numbers are not held up.
  const std::string first = askCode(kPhone, 0);
  EXPECT_EQ(code("requestmobilepin", {{"mobile", kPhone}, {"pinType", "0"}}, kNow + 59), 21);
  EXPECT_EQ(code("requestmobilepin", {{"mobile", kPhone}, {"pinType", "2"}}, kNow + 59), 21);
  EXPECT_FALSE(askCode("13800000002", 0, kNow + 1).empty());
  // Only the two accepted requests reached the sender; the two refused ones in between left no
  // entry.
  EXPECT_EQ(sender->sent.size(), 2u);

  // Past its lifetime the code is expired.
  EXPECT_EQ(code("mobileregister", registration(first), kNow + 301), 24);
  EXPECT_FALSE(store.phoneInUse(kPhone));

  // A new code replaces it; malformed and wrong codes are refused, and five wrong tries
  // void it even for the right code.
  const std::string second = askCode(kPhone, 0, kNow + 400);
  ASSERT_NE(second, "");
  // The code is random, so the wrong one is picked to differ from it: 000001 if the code happens
  // to be 000000, otherwise 000000.
  const std::string wrong = second == "000000" ? "000001" : "000000";
  EXPECT_EQ(code("mobileregister", registration("12345"), kNow + 401), 23);
  EXPECT_EQ(code("mobileregister", registration("abcdef"), kNow + 401), 23);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(code("mobileregister", registration(wrong), kNow + 401), 23);
  // The code is two seconds old here, so the refusal comes from the wrong tries and not from its
  // age, which would give 24.
  EXPECT_EQ(code("mobileregister", registration(second), kNow + 402), 23);
  EXPECT_FALSE(store.phoneInUse(kPhone));

  // A sender that fails answers 22.
  sender->working = false;
  // This number has not been asked for before, so the interval cannot answer 21 ahead of the
  // failing sender.
  EXPECT_EQ(code("requestmobilepin", {{"mobile", "13800000003"}, {"pinType", "0"}}), 22);
}

TEST_F(PhoneAccountActionsTest, TheTestHookReadsTheLastUnusedCodeOnlyWhenOn) {
  const std::string pin = askCode(kPhone, 0);
  EXPECT_EQ(code("testlastpin", {{"mobile", kPhone}}), 99) << "off: an unknown action";
  actions.phoneAccounts().setTestHookEnabled(true);
  rapidjson::Document d = call("testlastpin", {{"mobile", kPhone}});
  // Data is read next, so the test has to stop here if the request was refused.
  ASSERT_EQ(d["ErrorCode"].GetInt(), 0);
  EXPECT_EQ(d["Data"].GetString(), pin);
  ASSERT_EQ(code("mobileregister", registration(pin)), 0);
  EXPECT_EQ(code("testlastpin", {{"mobile", kPhone}}), 23) << "used codes are gone";
}

}  // namespace
