// HTTP client: libcurl on one worker thread, one transfer at a time, completions called
// on the main thread in the frame after the transfer ends.
//
// Completions arrive in sending order, cancelled ones included. Only http and https are
// followed (redirects too). Request bodies are never logged, and URLs are logged without
// their query.
//
// Threads: send() and cancelAll() on the main thread; callbacks run on the main thread
// (inside the director's scheduler update). pendingCount() may be called from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse;

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::string body;                  // form-encoded POST body
  std::vector<std::string> headers;  // "Name: value"
  std::string tag;
  long connectTimeoutMs = 5000;
  long transferTimeoutMs = 15000;
  long maxRedirects = 3;
  size_t maxBodyBytes = 4u << 20;  // a longer answer fails with "body too large"
  std::function<void(const HttpResponse&)> onComplete;
};

struct HttpResponse {
  bool succeeded = false;  // transfer finished and status code 2xx
  long statusCode = 0;     // 0 when no answer came
  std::string errorText;   // libcurl's text, or ours; "" on success
  std::string body;
  std::shared_ptr<const HttpRequest> request;
};

class HttpClient {
 public:
  static HttpClient* getInstance();

  // Queues the request; its completion runs once, on the main thread.
  void send(std::shared_ptr<HttpRequest> request);
  // Drops queued requests (their completions run with "cancelled", still in sending
  // order, after the completion of the transfer that is running).
  void cancelAll();
  // Requests queued or running, completions not yet delivered.
  size_t pendingCount() const;
  // Stops the worker, aborting the running transfer and cancelling the queued ones
  // (their completions still arrive); called at exit and by tests. A later send()
  // starts a new worker.
  void shutdown();

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  struct Impl;
  HttpClient();
  Impl* impl_;  // never destroyed, like the client
};

}  // namespace engine
