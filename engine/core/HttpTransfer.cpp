/*
 * Performs one HTTP request synchronously on a libcurl easy handle and turns the outcome into a
 * response. While the transfer runs, libcurl calls back into two functions that share a
 * TransferState: one gathers the body up to the limit, the other polls the abort flag. Afterwards
 * the size flag, libcurl's code and the HTTP status are tested in that order, and the first that
 * fails supplies the error text.
 */
#include "engine/core/HttpTransfer.h"

#include <curl/curl.h>

#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct TransferState {
  std::string* body = nullptr;
  size_t maxBodyBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* abort = nullptr;
};

size_t onBodyData(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  size_t bytes = size * count;
  // Subtracting avoids an overflowing sum and cannot wrap, as the body never exceeds the limit.
  // With a limit of 100 and 90 bytes held, 10 more fit and 11 are refused.
  if (bytes > state->maxBodyBytes - state->body->size()) {
    state->tooLarge = true;
    return 0;  // anything but `bytes` makes libcurl stop with a write error
  }
  state->body->append(data, bytes);
  return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* state = static_cast<TransferState*>(user);
  // A non-zero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
  return state->abort->load() ? 1 : 0;
}

// A header line with CR or LF would smuggle further header lines into the request.
bool isSafeHeader(const std::string& header) {
  return header.find_first_of("\r\n") == std::string::npos && header.find(':') != std::string::npos;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

std::string urlForLog(const std::string& url) {
  std::string shown = url.substr(0, url.find_first_of("?#"));
  size_t schemeEnd = shown.find("://");
  size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  size_t hostEnd = shown.find('/', hostStart);
  size_t at = shown.rfind('@', hostEnd == std::string::npos ? shown.size() : hostEnd);
  if (at != std::string::npos && at >= hostStart) shown.erase(hostStart, at + 1 - hostStart);
  return shown;
}

void performHttpTransfer(const HttpRequest& request, const std::atomic<bool>& abort,
                         HttpResponse& response) {
  response.succeeded = false;
  response.statusCode = 0;
  response.errorText.clear();
  response.body.clear();

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    response.errorText = "cannot start a transfer";
    return;
  }
  TransferState state;
  state.body = &response.body;
  state.maxBodyBytes = request.maxBodyBytes;
  state.abort = &abort;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  std::unique_ptr<curl_slist, SlistDeleter> headers;
  for (const auto& header : request.headers) {
    if (!isSafeHeader(header)) {
      log("HTTP: header refused for %s (line break or no name)", urlForLog(request.url).c_str());
      continue;
    }
    curl_slist* appended = curl_slist_append(headers.get(), header.c_str());
    if (appended == nullptr) break;
    // Appending returns the head of the same list, so ownership is released first; reset() alone
    // could free the list just extended.
    headers.release();
    headers.reset(appended);
  }

  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for timeouts, which would be unsuitable off the main thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With a limit of zero or less redirects are not followed, so a 302 answer ends as "HTTP status
  // 302".
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, request.maxRedirects > 0 ? request.maxRedirects : 0L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.transferTimeoutMs);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBodyData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  // Progress calls are off by default; without this onProgress would not run and an abort would go
  // unnoticed.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
  if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (request.method == HttpRequest::Method::Post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // Must precede COPYPOSTFIELDS, which copies this many bytes; without a size it would stop at
    // the first NUL.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }

  CURLcode code = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  response.statusCode = status;

  // Tested first because libcurl reports this stop as a plain write error. The partial body is
  // dropped.
  if (state.tooLarge) {
    response.errorText = "body too large (over " + std::to_string(request.maxBodyBytes) + " bytes)";
    response.body.clear();
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    response.errorText = "cancelled";
  } else if (code != CURLE_OK) {
    response.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
  } else if (status < 200 || status > 299) {
    response.errorText = "HTTP status " + std::to_string(status);
  } else {
    response.succeeded = true;
  }
}

}  // namespace engine
