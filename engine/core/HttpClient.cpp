/*
 * Runs HTTP requests one at a time on a background thread and hands each outcome to the main
 * thread through the director's scheduler. send() puts a job and its pending token into two
 * parallel queues under one mutex and starts a worker if there is none; the worker takes the front
 * of both, transfers, and delivers. Cancelling only marks jobs, so they still pass through the
 * worker and completions keep their order. shutdown() lets the worker answer what is queued before
 * joining it.
 */
#include "engine/core/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/HttpTransfer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

const char* methodName(HttpRequest::Method method) {
  return method == HttpRequest::Method::Post ? "POST" : "GET";
}

}  // namespace

struct HttpClient::Impl {
  struct Job {
    std::shared_ptr<HttpRequest> request;
    bool cancelled = false;
  };
  // Counts a request as pending until its completion has been handed to its callback
  // (or dropped with the main-thread queue by a test reset).
  struct PendingToken {
    explicit PendingToken(std::atomic<size_t>& count) : count_(count) { ++count_; }
    ~PendingToken() { --count_; }
    PendingToken(const PendingToken&) = delete;
    PendingToken& operator=(const PendingToken&) = delete;
    std::atomic<size_t>& count_;
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  bool stopping = false;
  // Atomic, unlike `stopping`, because the transfer polls it while the worker does not hold the
  // mutex.
  std::atomic<bool> abortTransfer{false};
  std::thread worker;
  std::atomic<size_t> pending{0};
  // Pushed and popped together with `queue` under the mutex, so the two fronts belong to the same
  // job.
  std::deque<std::shared_ptr<PendingToken>> tokens;  // one per queued or running job

  void startWorkerLocked();
  void runWorker();
  void deliver(std::shared_ptr<HttpRequest> request, HttpResponse response,
               std::shared_ptr<PendingToken> token);
};

HttpClient::HttpClient() : impl_(new Impl()) {
  // libcurl's global setup has to come before its other calls; here it runs before a worker can
  // exist.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The log is touched before the exit handler is registered, so the log outlives it.
  log("HTTP: client ready");
  std::atexit([] { HttpClient::getInstance()->shutdown(); });
}

HttpClient* HttpClient::getInstance() {
  static HttpClient* instance = new HttpClient();
  return instance;
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
  if (!request) {
    log("HTTP: send without a request ignored");
    return;
  }
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->tokens.push_back(std::make_shared<Impl::PendingToken>(impl_->pending));
  impl_->queue.push_back(Impl::Job{std::move(request), false});
  impl_->startWorkerLocked();
  impl_->wake.notify_one();
}

void HttpClient::cancelAll() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // Marked, not removed: the worker delivers them in order after the running transfer.
  for (auto& job : impl_->queue) job.cancelled = true;
}

size_t HttpClient::pendingCount() const { return impl_->pending.load(); }

void HttpClient::shutdown() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->worker.joinable()) return;
    impl_->stopping = true;
    impl_->abortTransfer = true;
    for (auto& job : impl_->queue) job.cancelled = true;
    // Moved out so that join() runs without the mutex, which the worker needs to take its
    // remaining jobs.
    worker = std::move(impl_->worker);
  }
  impl_->wake.notify_one();
  worker.join();
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // Cleared only after the join; left set, they would make the next worker cancel its jobs.
  impl_->stopping = false;
  impl_->abortTransfer = false;
}

void HttpClient::Impl::startWorkerLocked() {
  if (worker.joinable()) return;
  worker = std::thread([this] { runWorker(); });
}

void HttpClient::Impl::runWorker() {
  while (true) {
    Job job;
    std::shared_ptr<PendingToken> token;
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      // The queue is tested, not `stopping`: with two jobs left at shutdown, the loop delivers two
      // "cancelled" answers and then returns.
      if (queue.empty()) return;  // stopping with nothing left to answer
      job = std::move(queue.front());
      queue.pop_front();
      token = std::move(tokens.front());
      tokens.pop_front();
      if (stopping) job.cancelled = true;
    }
    HttpResponse response;
    if (job.cancelled) {
      response.errorText = "cancelled";
    } else {
      // Runs without the mutex, so send() and cancelAll() do not wait for the network.
      performHttpTransfer(*job.request, abortTransfer, response);
      if (response.succeeded) {
        log("HTTP %s %s -> %ld (%zu bytes)", methodName(job.request->method),
            urlForLog(job.request->url).c_str(), response.statusCode, response.body.size());
      } else {
        log("HTTP %s %s failed: status %ld, %s", methodName(job.request->method),
            urlForLog(job.request->url).c_str(), response.statusCode, response.errorText.c_str());
      }
    }
    deliver(std::move(job.request), std::move(response), std::move(token));
  }
}

void HttpClient::Impl::deliver(std::shared_ptr<HttpRequest> request, HttpResponse response,
                               std::shared_ptr<PendingToken> token) {
  response.request = request;
  auto shared = std::make_shared<HttpResponse>(std::move(response));
  // The token travels inside the closure, so the count also drops if the closure is destroyed
  // without being run.
  Director::getInstance()->getScheduler().performInMainThread([request, shared, token]() mutable {
    token.reset();  // delivered: no longer pending while the callback runs
    if (request->onComplete) request->onComplete(*shared);
  });
}

}  // namespace engine
