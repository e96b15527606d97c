// The web API client: sends an action with its form-encoded parameter text over the
// engine's HTTP client and posts the parsed JSON answer through the notification hub
// under the id the caller chose. A failed request is sent once more to the alternate
// host, which then stays in use for the rest of the run.
//
// Threads: main thread only. The HTTP client runs the transfers on its worker and calls
// the completions back on the main thread, so nothing here is locked.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/HttpClient.h"
#include "engine/core/Json.h"
#include "web/WebAction.h"

// One request that has not been answered yet. Texts longer than their field are cut to
// fit, keeping the terminating zero.
struct LastHttpRequestData {
  int32_t method;    // 0 GET, 1 POST
  int32_t notifyId;  // the id the answer is posted under
  char action[128];
  char parameters[4096];
  char address[4096];
};
static_assert(sizeof(LastHttpRequestData) == 8328, "record layout");

class CHTTPRequest {
 public:
  // Key-value store key that holds the device account's password digest, sent as the
  // web session value.
  static constexpr const char* kSessionValueKey = "81A59A39-71D7-4A5B-A0E6-975318D2D9D0";
  // The session value when no digest is stored.
  static constexpr const char* kNoSessionValue = "illegal";
  // Longest part of an answer body written to the console log.
  static constexpr size_t kLoggedBodyBytes = 512;

  static CHTTPRequest* getInstance();

  // `retry` is true only for the single resend of a failed request; callers pass false.
  void SendHttpRequestGet(std::string action, std::string parameters, int notifyId, bool retry);
  void SendHttpRequestPost(std::string action, std::string parameters, int notifyId, bool retry);
  // Sends a catalog action with its own method and answer id.
  void SendAction(const WebAction& action, const std::string& parameters);

  // The integer / text member `key` of a JSON object; 0 / "" when it is missing, of
  // another type, or `json` is not an object.
  static int GetIntFromJsonByKey(const rapidjson::Value& json, const char* key);
  static std::string GetStringFromJsonByKey(const rapidjson::Value& json, const char* key);
  // The parsed document, or null when the text is not JSON.
  static std::unique_ptr<engine::JsonDocument> string2Json(const std::string& text);
  static std::string HttpResponse2string(const std::string& body) { return body; }

  // The base address "http://host:port/api/".
  const std::string& GetIPPort() const { return baseAddress_; }
  // Rebuilds the base address from the main configuration, with the alternate host when
  // `alternate` is set.
  void AssemblyIPPort(bool alternate);

  // The text sent wherever a parameter format has "sessionID=%s".
  const std::string& GetSessionValue() const { return sessionValue_; }
  // After a password reset or a phone binding the new password's digest becomes it.
  void SetSessionValue(const std::string& value) { sessionValue_ = value; }

  // Unanswered requests in sending order.
  const std::deque<LastHttpRequestData>& GetUnansweredRequests() const { return unanswered_; }

  // Clears the records, rebuilds the base address (primary host) and reads the session
  // value again. Completions of requests sent before the reset are ignored. Test
  // fixtures call it in SetUp/TearDown.
  void ResetForTests();

  // Internal: the completion of every request, the single retry and the record removal.
  void onHttpRequestCompleted(const engine::HttpResponse& response);
  void ReTryLastRequest(const engine::HttpResponse& response);
  bool RemoveFromHistry(const engine::HttpResponse& response);

  CHTTPRequest(const CHTTPRequest&) = delete;
  CHTTPRequest& operator=(const CHTTPRequest&) = delete;

 private:
  CHTTPRequest();
  // The one place the stored session value is read, so that a decrypting read of the
  // protected store can replace it.
  static std::string ReadStoredSessionValue();

  void Send(WebMethod method, const std::string& action, const std::string& parameters,
            int notifyId, bool retry);
  void Record(WebMethod method, const std::string& action, const std::string& parameters,
              const std::string& address, int notifyId);
  std::deque<LastHttpRequestData>::iterator FindRecord(const std::string& address);

  std::string sessionValue_;
  std::string baseAddress_;
  std::deque<LastHttpRequestData> unanswered_;
  uint64_t generation_ = 0;  // bumped by ResetForTests
};
