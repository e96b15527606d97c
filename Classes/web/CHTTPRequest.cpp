/*
 * Builds web requests, remembers each first attempt until its completion arrives, and turns good
 * answers into notifications. Send is the common path of the public senders: it sets up the
 * request, records it and hands it to the HTTP client, whose completion comes back through
 * onHttpRequestCompleted. A success removes the record, parses the body and posts it under the id
 * carried in the request's tag; a failure goes to ReTryLastRequest, which resends from the record.
 * Completions find their record by full address, so the recorded address must be the very url that
 * was sent.
 */
#include "web/CHTTPRequest.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/CGlobal.h"
#include "base/CProtectedStore.h"
#include "base/CMessageCenter.h"
#include "base/CNotification.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace {

// Copies `text` into a fixed field, cut to fit with its terminating zero.
template <size_t N>
void CopyCut(char (&field)[N], const std::string& text) {
  // At most N - 1 bytes are copied, so the last place stays free for the zero: a 200-byte text in
  // a 128-byte field keeps its first 127 bytes.
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Answer bodies are written to the console cut to a sane length.
std::string BodyForLog(const std::string& body) {
  if (body.size() <= CHTTPRequest::kLoggedBodyBytes) return body;
  return body.substr(0, CHTTPRequest::kLoggedBodyBytes) + "... (" + std::to_string(body.size()) +
         " bytes)";
}

}  // namespace

CHTTPRequest* CHTTPRequest::getInstance() {
  // Never deleted, so the raw this captured by a pending completion stays valid until the process
  // ends.
  static CHTTPRequest* instance = new CHTTPRequest();
  return instance;
}

CHTTPRequest::CHTTPRequest() : sessionValue_(ReadStoredSessionValue()) { AssemblyIPPort(false); }

std::string CHTTPRequest::ReadStoredSessionValue() {
  // The device account's password digest, stored protected (a plain one is migrated).
  std::string value = CProtectedStore::getInstance()->LoadSecret(kSessionValueKey);
  return value.empty() ? kNoSessionValue : value;
}

void CHTTPRequest::ResetForTests() {
  // Completions compare the number they captured with this one, so raising it cuts off every
  // request still under way.
  ++generation_;
  unanswered_.clear();
  AssemblyIPPort(false);
  sessionValue_ = ReadStoredSessionValue();
}

void CHTTPRequest::AssemblyIPPort(bool alternate) {
  const char* hostKey = alternate ? "webservice_url" : "webservice_ip";
  CGlobal* global = CGlobal::getInstance();
  const std::string host = global->GetMainConfig(hostKey);
  const std::string port = global->GetMainConfig("webservice_port");
  if (host.empty() || port.empty()) {
    engine::log("CHttpRequest: %s or webservice_port is missing from the main configuration",
                hostKey);
  }
  baseAddress_ = "http://" + host + ":" + port + "/api/";
}

void CHTTPRequest::SendHttpRequestGet(std::string action, std::string parameters, int notifyId,
                                      bool retry) {
  Send(WebMethod::Get, action, parameters, notifyId, retry);
}

void CHTTPRequest::SendHttpRequestPost(std::string action, std::string parameters, int notifyId,
                                       bool retry) {
  Send(WebMethod::Post, action, parameters, notifyId, retry);
}

void CHTTPRequest::SendAction(const WebAction& action, const std::string& parameters) {
  Send(action.method, action.action, parameters, action.answer, false);
}

// Shared by first sends and the resend. It reads baseAddress_ at the time of the call, so a later
// change of host does not touch requests already built.
void CHTTPRequest::Send(WebMethod method, const std::string& action, const std::string& parameters,
                        int notifyId, bool retry) {
  auto request = std::make_shared<engine::HttpRequest>();
  // The parameter text carries the session value and passwords: it is never logged.
  if (method == WebMethod::Get) {
    request->method = engine::HttpRequest::Method::Get;
    request->url = baseAddress_ + action + "?" + parameters;
    engine::log(">>>>>>>>>>CHttpRequest RequestURL:%s", (baseAddress_ + action).c_str());
  } else {
    request->method = engine::HttpRequest::Method::Post;
    request->url = baseAddress_ + action;
    request->body = parameters;
    engine::log(">>>>>>>>>>CHttpRequest RequestURL:%s, RequestData:<hidden, %zu bytes>",
                request->url.c_str(), parameters.size());
  }
  request->tag = std::to_string(notifyId);
  const uint64_t generation = generation_;
  request->onComplete = [this, generation](const engine::HttpResponse& response) {
    // An answer to a request sent before a reset belongs to a finished test case.
    if (generation == generation_) onHttpRequestCompleted(response);
  };
  // Recorded before it is handed over, so no completion can ever precede its record.
  if (!retry) Record(method, action, parameters, request->url, notifyId);
  engine::HttpClient::getInstance()->send(std::move(request));
}

void CHTTPRequest::Record(WebMethod method, const std::string& action,
                          const std::string& parameters, const std::string& address, int notifyId) {
  LastHttpRequestData record{};
  record.method = static_cast<int32_t>(method);
  record.notifyId = notifyId;
  CopyCut(record.action, action);
  CopyCut(record.parameters, parameters);
  CopyCut(record.address, address);
  unanswered_.push_back(record);
}

// Returns the oldest match or end(); the iterator is valid only until the deque is changed.
std::deque<LastHttpRequestData>::iterator CHTTPRequest::FindRecord(const std::string& address) {
  // A stored address may have been cut to its field: compare the address cut the same way.
  constexpr size_t kMax = sizeof(LastHttpRequestData::address) - 1;
  for (auto it = unanswered_.begin(); it != unanswered_.end(); ++it) {
    // compare looks at no more than kMax bytes of the address: one of 5000 bytes is matched by its
    // first 4095, which is what the record kept.
    if (address.compare(0, kMax, it->address) == 0) return it;
  }
  return unanswered_.end();
}

bool CHTTPRequest::RemoveFromHistry(const engine::HttpResponse& response) {
  if (!response.request) return false;
  auto it = FindRecord(response.request->url);
  if (it == unanswered_.end()) return false;
  unanswered_.erase(it);
  return true;
}

void CHTTPRequest::onHttpRequestCompleted(const engine::HttpResponse& response) {
  const std::string body = HttpResponse2string(response.body);
  if (!response.succeeded) {
    engine::log("CHttpRequest Failed! HTTP Status Code: %d, ErrorBuffer: %s, %s",
                static_cast<int>(response.statusCode), response.errorText.c_str(),
                BodyForLog(body).c_str());
    ReTryLastRequest(response);
    return;
  }
  RemoveFromHistry(response);
  engine::log(">>>>>>>>>>CHttpRequest ResponseData:%s", BodyForLog(body).c_str());

  const std::string tag = response.request ? response.request->tag : std::string();
  // strtol reports overflow through errno and never clears it, so it is zeroed first.
  errno = 0;
  char* end = nullptr;
  const long id = std::strtol(tag.c_str(), &end, 10);
  // The whole tag must be one number that fits the id: "12" passes, while "12x" leaves end on the
  // x and is dropped.
  if (tag.empty() || *end != '\0' || errno != 0 || id < INT32_MIN || id > INT32_MAX) {
    engine::log("CHttpRequest: answer with a bad tag \"%s\" dropped", tag.c_str());
    return;
  }
  std::unique_ptr<engine::JsonDocument> document = string2Json(body);
  if (!document) {
    engine::log("CHttpRequest: the answer posted under %ld is not JSON; nothing posted", id);
    return;
  }
  // release() gives the document away, so the unique_ptr no longer frees it after this call.
  CMessageCenter::SendNotify(
      CNotification::Create(static_cast<EN_NOTIFY_ID>(id), document.release(), true, 0));
}

void CHTTPRequest::ReTryLastRequest(const engine::HttpResponse& response) {
  // Done before anything else, since Send below takes the new base address; later requests use the
  // alternate host too, even when this one is not resent.
  AssemblyIPPort(true);
  if (!response.request) return;
  const engine::HttpRequest& failed = *response.request;
  auto it = FindRecord(failed.url);
  if (it == unanswered_.end()) return;  // a retry is not recorded and never retried again
  // Copied by value because erase destroys the record and invalidates the iterator.
  const LastHttpRequestData record = *it;
  unanswered_.erase(it);

  // A record cut to its fields no longer holds the whole request; resending it would send
  // a corrupted request, so it is dropped instead.
  const bool cut = failed.url.size() >= sizeof(record.address) ||
                   failed.body.size() >= sizeof(record.parameters) ||
                   std::strlen(record.action) >= sizeof(record.action) - 1;
  // The url and body are measured on the failed request: 4095 bytes still fit a 4096-byte field
  // with its zero, 4096 do not. The action's original length is not at hand, so one that fills its
  // field with 127 bytes counts as cut, although it may have fitted exactly.
  if (cut) {
    engine::log("CHttpRequest: request posted under %d too long to retry; dropped",
                static_cast<int>(record.notifyId));
    return;
  }
  // The url is put together again from action and parameters, so it points at the alternate host;
  // true keeps the resend out of the records.
  Send(static_cast<WebMethod>(record.method), record.action, record.parameters, record.notifyId,
       true);
}

int CHTTPRequest::GetIntFromJsonByKey(const rapidjson::Value& json, const char* key) {
  if (!json.IsObject() || key == nullptr) return 0;
  return engine::jsonInt(json, key, 0);
}

std::string CHTTPRequest::GetStringFromJsonByKey(const rapidjson::Value& json, const char* key) {
  if (!json.IsObject() || key == nullptr) return std::string();
  return engine::jsonString(json, key, "");
}

std::unique_ptr<engine::JsonDocument> CHTTPRequest::string2Json(const std::string& text) {
  std::string error;
  std::unique_ptr<engine::JsonDocument> document = engine::parseJson(text, &error);
  if (!document) engine::log("CHttpRequest: answer is not JSON (%s)", error.c_str());
  return document;
}
