/*
 * Runs the web request class against two local servers and checks what reached each server, what
 * was posted to listeners, which records stay unanswered and what was logged. A test sends an
 * action, steps frames until no transfer is pending, then compares the servers' seen requests with
 * the answers that a recorder collected. The servers and the configuration folder are shared by
 * the suite, while the singletons and server contents are reset around each test. A recorder must
 * be registered before the frames are stepped, since answers are delivered during them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "WebTestServer.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "web/CHTTPRequest.h"
#include "web/PercentEncoding.h"
#include "web/WebAction.h"

namespace {

using namespace web_action;

constexpr const char* kPrimaryHost = "127.0.0.1";
// The second address works without setup where the whole 127.x.x.x range is loopback, as on Linux;
// elsewhere the bind in SetUpTestSuite may fail.
constexpr const char* kAlternateHost = "127.0.0.2";

struct Answer {
  EN_NOTIFY_ID id;
  int errorCode;
  std::string action;
  // Taken inside the notification, so it shows whether the request's own record was already gone
  // when listeners heard of the answer.
  size_t unansweredAtDelivery;
};

// Listens for the answers the tests send for and keeps what each one carried.
class AnswerRecorder : public CNotifyMonitor {
 public:
  // The ids are kept so that the destructor removes exactly these registrations. A recorder is a
  // local of the test body and ends before TearDown, so no answer may reach it after that.
  explicit AnswerRecorder(std::vector<EN_NOTIFY_ID> ids) : ids_(std::move(ids)) {
    for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->AddListenner(id, this);
  }
  ~AnswerRecorder() override {
    for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->RemoveListenner(id, this);
  }
  void Notify(CNotification* n) override {
    // A failed ASSERT leaves only Notify, not the test, so the tests also check how many answers
    // were recorded.
    ASSERT_NE(n->data, nullptr);
    EXPECT_TRUE(n->ownsData);
    // The values are copied out here and the document is not kept, because the notification owns
    // it.
    const auto& doc = *static_cast<engine::JsonDocument*>(n->data);
    answers.push_back({n->id, CHTTPRequest::GetIntFromJsonByKey(doc, "ErrorCode"),
                       CHTTPRequest::GetStringFromJsonByKey(doc, "action"),
                       CHTTPRequest::getInstance()->GetUnansweredRequests().size()});
  }

  std::vector<Answer> answers;

 private:
  std::vector<EN_NOTIFY_ID> ids_;
};

std::vector<SeenRequest> ForAction(const std::vector<SeenRequest>& seen,
                                   const std::string& action) {
  std::vector<SeenRequest> out;
  for (const SeenRequest& s : seen) {
    // rfind with position 0 tests for a prefix, so "/api/getbindstatus?userID=7" matches
    // "getbindstatus". An action whose name merely begins with the given text would match too.
    if (s.target.rfind("/api/" + action, 0) == 0) out.push_back(s);
  }
  return out;
}

class CHTTPRequestTest : public ::testing::Test {
 protected:
  // One service on each loopback address, on the same port: the main configuration
  // names the first as the web host and the second as the alternate host.
  static void SetUpTestSuite() {
    primary_ = new WebTestServer();
    alternate_ = new WebTestServer();
    ASSERT_TRUE(primary_->Start(kPrimaryHost, 0));
    // Port 0 lets the system choose a free port for the first server, and the second then has to
    // take that same number. The configuration has a single port entry for both hosts, so the
    // order of the two starts matters.
    ASSERT_TRUE(alternate_->Start(kAlternateHost, primary_->port()));

    std::string pattern = ::testing::TempDir() + "ddz_web_XXXXXX";
    // mkdtemp replaces the six X characters in place, which is why it is given the string's own
    // buffer and the path is read from it afterwards.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    root_ = new std::string(pattern + "/");
    ASSERT_TRUE(engine::FileUtils::createDirectories(*root_ + "config"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test can read it.
    std::ofstream(*root_ + "config/main_config.xml")
        << "<config>\n"
        << "  <entry key=\"webservice_ip\" value=\"" << kPrimaryHost << "\"/>\n"
        << "  <entry key=\"webservice_url\" value=\"" << kAlternateHost << "\"/>\n"
        << "  <entry key=\"webservice_port\" value=\"" << primary_->port() << "\"/>\n"
        << "</config>\n";
  }

  static void TearDownTestSuite() {
    delete primary_;
    delete alternate_;
    delete root_;
  }

  void SetUp() override {
    engine::Director::resetForTests();
    engine::FileUtils::getInstance()->setSearchPaths({*root_});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(*root_ + "writable/"));
    engine::KeyValueStore::resetForTests();
    // The writable folder is the same for the whole suite, so a digest stored by one test could
    // otherwise show up as the session value of the next.
    engine::KeyValueStore::getInstance()->removeKey(CHTTPRequest::kSessionValueKey);
    CGlobal::ResetForTests();
    CMessageCenter::getInstance()->ResetForTests();
    // Clearing both servers lets each test count requests from zero and keeps a failure reply set
    // by one test from reaching another.
    primary_->Clear();
    alternate_->Clear();
    web()->ResetForTests();
  }

  void TearDown() override {
    web()->ResetForTests();  // answers still on their way are ignored from here on
    engine::HttpClient::getInstance()->cancelAll();
    // Cancelled transfers are drained here so that their completion does not fall into the next
    // test's frames. The message center is reset last, once nothing is pending.
    WaitForAllAnswers();
    CMessageCenter::getInstance()->ResetForTests();
  }

  static CHTTPRequest* web() { return CHTTPRequest::getInstance(); }

  static std::string Base(const char* host) {
    // Both hosts take the first server's port, since the second was started on it.
    return "http://" + std::string(host) + ":" + std::to_string(primary_->port()) + "/api/";
  }

  // Steps frames until every transfer (retries included) has completed; a bounded poll
  // for real I/O on loopback.
  static bool WaitForAllAnswers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The answers are handled inside step, so sleeping alone would never bring the count to zero.
    // The short sleep gives the network threads time, and after 20 seconds the result is false
    // instead of a hung test.
    while (engine::HttpClient::getInstance()->pendingCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::Director::getInstance()->step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame after the count reaches zero lets work that was queued by the last completion
    // run before the checks.
    engine::Director::getInstance()->step(1.0f / 60);
    return true;
  }

  static WebTestServer* primary_;
  static WebTestServer* alternate_;
  static std::string* root_;
};

WebTestServer* CHTTPRequestTest::primary_ = nullptr;
WebTestServer* CHTTPRequestTest::alternate_ = nullptr;
std::string* CHTTPRequestTest::root_ = nullptr;

TEST_F(CHTTPRequestTest, GetAndPostGoToTheirAddressesAndPostTheAnswers) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_CHECK_VERSION, EN_NOTIFY_WEB_SUBMIT_RECEIPT});
  EXPECT_EQ(web()->GetIPPort(), Base(kPrimaryHost));

  const std::string versionParams = FormatWebParameters(kCheckVersion.format, "1.0.1", "5");
  // The two arguments fill the format in order. Checking the text first keeps a wrong format from
  // looking like a sending error further down.
  ASSERT_EQ(versionParams, "version=1.0.1&channelID=5");
  web()->SendAction(kCheckVersion, versionParams);
  const std::string receiptParams = "userID=7&sessionID=abc&receipt=xyz";
  web()->SendAction(kSubmitIosReceipt, receiptParams);

  // No frame has been stepped since the two sends, so both records must still be there, in the
  // order of sending. Index 0 is the GET, whose parameters are part of its address; index 1 is the
  // POST, whose address stops at the action name.
  const auto& records = web()->GetUnansweredRequests();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].method, 0);
  EXPECT_EQ(records[0].notifyId, EN_NOTIFY_WEB_CHECK_VERSION);
  EXPECT_STREQ(records[0].action, "CheckVersion");
  EXPECT_STREQ(records[0].parameters, "version=1.0.1&channelID=5");
  EXPECT_EQ(std::string(records[0].address),
            Base(kPrimaryHost) + "CheckVersion?version=1.0.1&channelID=5");
  EXPECT_EQ(records[1].method, 1);
  EXPECT_EQ(records[1].notifyId, EN_NOTIFY_WEB_SUBMIT_RECEIPT);
  EXPECT_EQ(std::string(records[1].address), Base(kPrimaryHost) + "ddzsubmitiosreceipt");

  ASSERT_TRUE(WaitForAllAnswers());
  const auto seen = primary_->Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/api/CheckVersion?version=1.0.1&channelID=5");
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].target, "/api/ddzsubmitiosreceipt");
  // The POST parameters arrive as the body, unchanged, and the target above carries no query.
  EXPECT_EQ(seen[1].body, receiptParams);
  EXPECT_TRUE(alternate_->Seen().empty());

  ASSERT_EQ(recorder.answers.size(), 2u);
  EXPECT_EQ(recorder.answers[0].id, EN_NOTIFY_WEB_CHECK_VERSION);
  EXPECT_EQ(recorder.answers[0].errorCode, 0);
  EXPECT_EQ(recorder.answers[0].action, "CheckVersion");
  EXPECT_EQ(recorder.answers[1].id, EN_NOTIFY_WEB_SUBMIT_RECEIPT);
  EXPECT_EQ(recorder.answers[1].action, "ddzsubmitiosreceipt");
  EXPECT_TRUE(web()->GetUnansweredRequests().empty());
}

TEST_F(CHTTPRequestTest, TypedTextIsPercentEncodedAndCannotAddParameters) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_FIND_PASSWORD});
  const std::string typedPhone = "138&pin=0000";
  const std::string typedPassword = "p@ss w%rd=+中";
  // Each typed value is encoded before it enters the format, so "138&pin=0000" travels as
  // "138%26pin%3D0000". Encoding the finished parameter text instead would also escape the
  // separators that belong there.
  web()->SendAction(
      kFindPasswordByMobile,
      FormatWebParameters(kFindPasswordByMobile.format, PercentEncode(typedPhone).c_str(),
                          PercentEncode(typedPassword).c_str(), "1234"));
  ASSERT_TRUE(WaitForAllAnswers());

  const auto seen = primary_->Seen();
  ASSERT_EQ(seen.size(), 1u);
  // Three parameters, not four: the "&pin=" inside the phone number stayed text. The password
  // covers characters that decoding would change if sent raw, such as "+", "%" and a space, and
  // one beyond ASCII.
  EXPECT_EQ(seen[0].params.size(), 3u);
  EXPECT_EQ(seen[0].params.at("mobile"), typedPhone);
  EXPECT_EQ(seen[0].params.at("password"), typedPassword);
  EXPECT_EQ(seen[0].params.at("pin"), "1234");
  EXPECT_EQ(recorder.answers.size(), 1u);
}

TEST_F(CHTTPRequestTest, FailedRequestIsRetriedOnceOnTheAlternateHostWhichStaysInUse) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_GET_CONFIG, EN_NOTIFY_WEB_BIND_STATUS});
  // Only the first server fails, so the path is: 500 from the first host, the same request to the
  // alternate host, then one answer posted for the two attempts.
  primary_->SetReply("getconfig", {500, "down"});
  web()->SendAction(kGetConfig, "version=1.0.1&channelID=5");
  ASSERT_TRUE(WaitForAllAnswers());

  ASSERT_EQ(recorder.answers.size(), 1u);
  EXPECT_EQ(recorder.answers[0].id, EN_NOTIFY_WEB_GET_CONFIG);
  EXPECT_EQ(recorder.answers[0].action, "getconfig");
  ASSERT_EQ(primary_->Seen().size(), 1u);
  ASSERT_EQ(alternate_->Seen().size(), 1u);
  EXPECT_EQ(alternate_->Seen()[0].target, "/api/getconfig?version=1.0.1&channelID=5");
  EXPECT_TRUE(web()->GetUnansweredRequests().empty());
  // A successful retry moves the base address, so later requests start at the alternate host and
  // do not try the failed one first.
  EXPECT_EQ(web()->GetIPPort(), Base(kAlternateHost));

  web()->SendAction(kGetBindStatus, "userID=7&sessionID=illegal");
  ASSERT_TRUE(WaitForAllAnswers());
  // This count is still the one failed getconfig. The alternate host has seen the retried
  // getconfig too, which is why its list is filtered by action.
  EXPECT_EQ(primary_->Seen().size(), 1u);
  EXPECT_EQ(ForAction(alternate_->Seen(), "getbindstatus").size(), 1u);
  ASSERT_EQ(recorder.answers.size(), 2u);
  EXPECT_EQ(recorder.answers[1].id, EN_NOTIFY_WEB_BIND_STATUS);
}

TEST_F(CHTTPRequestTest, FailedRetryIsNotRetriedAgainAndPostsNothing) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_GET_CONFIG});
  // With both hosts failing, a further retry would show as a second request on one of them. The
  // two status codes differ so that the log tells the attempts apart.
  primary_->SetReply("getconfig", {500, "down"});
  alternate_->SetReply("getconfig", {503, "also down"});
  engine::LogCapture log;
  web()->SendAction(kGetConfig, "version=1.0.1&channelID=5");
  ASSERT_TRUE(WaitForAllAnswers());

  EXPECT_TRUE(recorder.answers.empty());
  EXPECT_EQ(primary_->Seen().size(), 1u);
  EXPECT_EQ(alternate_->Seen().size(), 1u);
  // The record is dropped even though nobody is notified, so a request that failed for good does
  // not stay listed as unanswered.
  EXPECT_TRUE(web()->GetUnansweredRequests().empty());
  EXPECT_TRUE(log.contains("CHttpRequest Failed! HTTP Status Code: 500"));
  EXPECT_TRUE(log.contains("CHttpRequest Failed! HTTP Status Code: 503"));
}

TEST_F(CHTTPRequestTest, TwoIdenticalRequestsInFlightEachRemoveOneRecord) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_BIND_STATUS});
  const std::string params = "userID=7&sessionID=illegal";
  web()->SendAction(kGetBindStatus, params);
  web()->SendAction(kGetBindStatus, params);
  ASSERT_EQ(web()->GetUnansweredRequests().size(), 2u);
  ASSERT_TRUE(WaitForAllAnswers());

  ASSERT_EQ(recorder.answers.size(), 2u);
  // The first answer leaves one record and the second leaves none. Removing every matching record
  // at once would give 0 for the first, and removing after the notification would give 2 and 1.
  EXPECT_EQ(recorder.answers[0].unansweredAtDelivery, 1u);
  EXPECT_EQ(recorder.answers[1].unansweredAtDelivery, 0u);
  EXPECT_EQ(primary_->Seen().size(), 2u);
}

TEST_F(CHTTPRequestTest, AnswersThatAreNotJsonPostNothing) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_BIND_STATUS});
  // The bodies cover plain text, nothing at all, JSON that breaks off, markup, and a complete
  // object followed by more text; the last shows that the whole body must parse.
  for (const char* body : {"hello", "", "{\"ErrorCode\":", "<html></html>", "{} trailing"}) {
    SCOPED_TRACE(body);
    primary_->SetReply("getbindstatus", {200, body});
    web()->SendAction(kGetBindStatus, "userID=7&sessionID=illegal");
    ASSERT_TRUE(WaitForAllAnswers());
    EXPECT_TRUE(recorder.answers.empty());
    EXPECT_TRUE(web()->GetUnansweredRequests().empty());
  }
  // A 200 with an unreadable body counts as answered: its record goes and the alternate host is
  // not asked. Only failed transfers lead to a retry.
  EXPECT_TRUE(alternate_->Seen().empty());
}

TEST_F(CHTTPRequestTest, SessionValueIsIllegalUntilADigestIsStored) {
  // SetUp removed the stored key, so this is the value given when nothing is stored. It is also
  // what goes out as sessionID below.
  EXPECT_EQ(web()->GetSessionValue(), "illegal");
  web()->SendAction(kGetBindStatus, FormatWebParameters(kGetBindStatus.format, 7,
                                                        web()->GetSessionValue().c_str()));
  ASSERT_TRUE(WaitForAllAnswers());
  ASSERT_EQ(primary_->Seen().size(), 1u);
  EXPECT_EQ(primary_->Seen()[0].params.at("sessionID"), "illegal");

  const std::string digest = "0cc175b9c0f1b6a831c399e269772661";
  ASSERT_TRUE(engine::KeyValueStore::getInstance()->setStringForKey(CHTTPRequest::kSessionValueKey,
                                                                    digest));
  // The reset stands for a new start of the program: the digest then has to come from the store,
  // not from the running object.
  web()->ResetForTests();
  EXPECT_EQ(web()->GetSessionValue(), digest);
}

TEST_F(CHTTPRequestTest, ParameterTextIsNeverLoggedAndLongAnswersAreCut) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_BIND_STATUS, EN_NOTIFY_WEB_SUBMIT_RECEIPT});
  // The body is 3024 bytes long: 22 before the padding, 3000 of padding and 2 to close it. It is
  // valid JSON, so it is still posted in full to the listener while its log line is cut.
  const std::string longAnswer = "{\"ErrorCode\":0,\"pad\":\"" + std::string(3000, 'x') + "\"}";
  primary_->SetReply("getbindstatus", {200, longAnswer});
  engine::LogCapture log;
  web()->SendAction(kGetBindStatus, "userID=7&sessionID=SECRET-SESSION");
  web()->SendAction(kSubmitIosReceipt, "userID=7&sessionID=SECRET-SESSION&receipt=r");
  ASSERT_TRUE(WaitForAllAnswers());
  ASSERT_EQ(recorder.answers.size(), 2u);

  const auto lines = log.lines();
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    // The extra 200 bytes leave room for the text that a log line carries around the body.
    EXPECT_LT(line.size(), CHTTPRequest::kLoggedBodyBytes + 200) << line;
  }
  const std::string base = Base(kPrimaryHost);
  // One action is a GET and the other a POST, because parameters could reach the log either
  // through the address or through the request data.
  EXPECT_TRUE(log.contains(">>>>>>>>>>CHttpRequest RequestURL:" + base + "getbindstatus"));
  EXPECT_TRUE(log.contains(">>>>>>>>>>CHttpRequest RequestURL:" + base +
                           "ddzsubmitiosreceipt, RequestData:<hidden"));
  EXPECT_TRUE(log.contains(">>>>>>>>>>CHttpRequest ResponseData:{\"ErrorCode\":0"));
}

// The fixed record fields hold at most 4095 characters; a request cut to fit is still
// matched by its answer, but never resent in its cut form.
TEST_F(CHTTPRequestTest, RequestsLongerThanTheirRecordAreMatchedButNotRetriedCut) {
  AnswerRecorder recorder({EN_NOTIFY_WEB_BIND_STATUS, EN_NOTIFY_WEB_SUBMIT_RECEIPT});
  // 17 characters plus 5000 make 5017, more than a record field holds, both as parameters and as
  // part of a GET address.
  const std::string longParams = "userID=7&receipt=" + std::string(5000, 'r');

  web()->SendAction(kGetBindStatus, longParams);
  ASSERT_EQ(web()->GetUnansweredRequests().size(), 1u);
  EXPECT_EQ(std::strlen(web()->GetUnansweredRequests()[0].parameters), 4095u);
  EXPECT_EQ(std::strlen(web()->GetUnansweredRequests()[0].address), 4095u);
  ASSERT_TRUE(WaitForAllAnswers());
  EXPECT_EQ(recorder.answers.size(), 1u);
  EXPECT_TRUE(web()->GetUnansweredRequests().empty());

  // A 500 would normally lead to a retry on the alternate host, as in the tests above. Here the
  // record is the only source for a retry and it holds cut text, so the request is given up and
  // the log says so.
  primary_->SetReply("ddzsubmitiosreceipt", {500, "down"});
  engine::LogCapture log;
  web()->SendAction(kSubmitIosReceipt, longParams);
  ASSERT_TRUE(WaitForAllAnswers());
  const auto posted = ForAction(primary_->Seen(), "ddzsubmitiosreceipt");
  ASSERT_EQ(posted.size(), 1u);
  // The first sending carries the full 5017 characters; only the record is shortened.
  EXPECT_EQ(posted[0].body, longParams);
  EXPECT_TRUE(alternate_->Seen().empty());
  // Still the one answer from the GET: the failed POST added none.
  EXPECT_EQ(recorder.answers.size(), 1u);
  EXPECT_TRUE(web()->GetUnansweredRequests().empty());
  EXPECT_TRUE(log.contains("too long to retry"));
}

TEST(CHTTPRequestJson, MemberHelpersGiveDefaultsForMissingOrMistypedMembers) {
  auto doc = CHTTPRequest::string2Json(R"({"ErrorCode":3,"Msg":"ok","Data":{}})");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(CHTTPRequest::GetIntFromJsonByKey(*doc, "ErrorCode"), 3);
  EXPECT_EQ(CHTTPRequest::GetStringFromJsonByKey(*doc, "Msg"), "ok");
  // A missing member and one of the wrong type give the same default, 0 or an empty string, so a
  // caller cannot tell these from a real 0 or "".
  EXPECT_EQ(CHTTPRequest::GetIntFromJsonByKey(*doc, "Missing"), 0);
  EXPECT_EQ(CHTTPRequest::GetStringFromJsonByKey(*doc, "Missing"), "");
  EXPECT_EQ(CHTTPRequest::GetIntFromJsonByKey(*doc, "Msg"), 0);
  EXPECT_EQ(CHTTPRequest::GetStringFromJsonByKey(*doc, "ErrorCode"), "");

  // An array is valid JSON and gives a document, but it has no named members, so the helpers must
  // return their defaults here instead of looking one up.
  auto array = CHTTPRequest::string2Json("[1,2]");
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(CHTTPRequest::GetIntFromJsonByKey(*array, "ErrorCode"), 0);
  EXPECT_EQ(CHTTPRequest::GetStringFromJsonByKey(*array, "Msg"), "");

  // Null is the sign of unreadable text, so callers have to check it before they dereference the
  // result for the helpers.
  EXPECT_EQ(CHTTPRequest::string2Json("not json"), nullptr);
}

}  // namespace
