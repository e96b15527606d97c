/*
 * Runs HttpClient against a real HTTP server on the loopback interface and checks what its
 * completion callbacks deliver. Each test builds requests for the server's paths, hands them to
 * the client and then steps the Director, because completions are expected inside a frame on the
 * test's own thread. The server answers on other threads, so a flag that is polled while a
 * transfer runs has to be atomic. TearDown shuts the client down and steps until nothing is
 * pending, and only then resets the Director; the server outlives all of this as a fixture member.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A real HTTP server on a free port of 127.0.0.1, run on its own thread.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    // The "got:" prefix proves that the body went to the server and came back. lastContentType is
    // a plain string written on a server thread before the answer leaves, so a test may read it
    // only once the response has been delivered.
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      lastContentType = req.get_header_value("Content-Type");
      res.set_content("got:" + req.body, "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Raised before the wait, so a test can tell that the request has reached the server while
      // its answer is still held back.
      slowEntered = true;
      // Waits until released (or 5 s), so the server stops promptly in the destructor.
      for (int i = 0; i < 500 && !release_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    // Redirects to itself without end, so only the client's redirect limit can finish this
    // transfer.
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/once", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    // Binding happens before the thread starts, so port_ has its final value before the listening
    // thread exists. Letting the system choose the port keeps parallel test runs from colliding.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most 500 * 2 ms = 1 s for the listening loop. If it never comes up the constructor
    // still returns, and running() tells SetUp about it.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(2ms);
  }
  ~LocalServer() {
    // Must come first: a handler still waiting in /slow would otherwise hold its thread for up to
    // 5 s. stop() then makes listen_after_bind return, which lets join() finish.
    release_ = true;
    server_.stop();
    thread_.join();
  }
  bool running() const { return port_ > 0 && server_.is_running(); }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::string lastContentType;
  std::atomic<bool> slowEntered{false};

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  // Written by the destructor's thread while the /slow handler polls it on a server thread.
  std::atomic<bool> release_{false};
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::resetForTests();
    ASSERT_TRUE(server.running());
  }
  void TearDown() override {
    HttpClient::getInstance()->shutdown();
    // The remaining completions are delivered by frames, so the Director has to stay in place
    // until the count reaches zero.
    stepUntil([] { return HttpClient::getInstance()->pendingCount() == 0; });
    Director::resetForTests();
  }

  // Steps frames until `done` or a wall-clock limit; the transfer itself is real I/O.
  template <typename Pred>
  bool stepUntil(Pred done, std::chrono::seconds limit = 10s) {
    // The predicate is tested before the first step, so a condition that already holds costs no
    // frame. The steady clock keeps the limit independent of changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // True only while step() runs, which lets the callback in fetch() tell a completion inside a
      // frame from one delivered at another moment.
      stepping = true;
      Director::getInstance()->step(1.0f / 60.0f);
      stepping = false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Sends and waits for the completion, which must come inside a frame on this thread.
  HttpResponse fetch(std::shared_ptr<HttpRequest> request) {
    HttpResponse result;
    bool done = false;
    const auto mainThread = std::this_thread::get_id();
    // Replaces any onComplete the caller has set, so a test that needs its own callback calls
    // send() directly. The request's other fields stay as the caller filled them.
    request->onComplete = [&, mainThread](const HttpResponse& response) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      EXPECT_TRUE(stepping) << "completion outside a frame";
      result = response;
      done = true;
    };
    HttpClient::getInstance()->send(request);
    EXPECT_TRUE(stepUntil([&] { return done; }));
    return result;
  }

  static std::shared_ptr<HttpRequest> get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    return request;
  }

  LocalServer server;
  bool stepping = false;
};

TEST_F(HttpClientTest, GetAndPostDeliverTheAnswerWithItsRequest) {
  auto request = get(server.url("/hello"));
  request->tag = "hello-tag";
  HttpResponse response = fetch(request);
  EXPECT_TRUE(response.succeeded);
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_EQ(response.body, "hello");
  EXPECT_EQ(response.errorText, "");
  // Stops the test on null, since the next lines read through this pointer. The tag and the URL
  // must come back unchanged, so that a callback can tell which request was answered.
  ASSERT_NE(response.request, nullptr);
  EXPECT_EQ(response.request->tag, "hello-tag");
  EXPECT_EQ(response.request->url, server.url("/hello"));

  auto post = get(server.url("/echo"));
  post->method = HttpRequest::Method::Post;
  post->body = "Account=a&Password=b";
  post->headers = {"Content-Type: application/x-www-form-urlencoded"};
  response = fetch(post);
  EXPECT_TRUE(response.succeeded);
  EXPECT_EQ(response.body, "got:Account=a&Password=b");
  EXPECT_EQ(server.lastContentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

// Separates the kinds of failure: a 404 keeps its status code, a timeout has none and reports 0,
// and both carry an error text.
TEST_F(HttpClientTest, FailuresCarryStatusAndErrorText) {
  HttpResponse missing = fetch(get(server.url("/nothing-here")));
  EXPECT_FALSE(missing.succeeded);
  EXPECT_EQ(missing.statusCode, 404);
  EXPECT_FALSE(missing.errorText.empty());

  auto slow = get(server.url("/slow"));
  // The handler holds its answer for up to 5 s, so the 200 ms limit ends the transfer first.
  slow->transferTimeoutMs = 200;
  HttpResponse timedOut = fetch(slow);
  EXPECT_FALSE(timedOut.succeeded);
  EXPECT_EQ(timedOut.statusCode, 0);
  EXPECT_NE(timedOut.errorText.find("timed out"), std::string::npos) << timedOut.errorText;

  auto loop = get(server.url("/loop"));
  // After two redirects /loop asks for a third, which is over the limit. The single redirect of
  // /once passes with the default limit.
  loop->maxRedirects = 2;
  HttpResponse redirected = fetch(loop);
  EXPECT_FALSE(redirected.succeeded);
  EXPECT_NE(redirected.errorText.find("redirect"), std::string::npos) << redirected.errorText;
  HttpResponse once = fetch(get(server.url("/once")));
  EXPECT_TRUE(once.succeeded);
  EXPECT_EQ(once.body, "hello");
  HttpResponse toFile = fetch(get(server.url("/to-file")));
  EXPECT_FALSE(toFile.succeeded);
  EXPECT_FALSE(toFile.errorText.empty());

  auto big = get(server.url("/big"));
  // The server sends 64 * 1024 = 65536 bytes, far above 1000. The refused response must also have
  // an empty body, not the part received so far.
  big->maxBodyBytes = 1000;
  HttpResponse tooBig = fetch(big);
  EXPECT_FALSE(tooBig.succeeded);
  EXPECT_NE(tooBig.errorText.find("body too large"), std::string::npos) << tooBig.errorText;
  EXPECT_TRUE(tooBig.body.empty());
  big->maxBodyBytes = 64 * 1024;  // exactly at the cap is fine
  EXPECT_TRUE(fetch(big).succeeded);

  HttpResponse notHttp = fetch(get("file:///etc/hostname"));
  EXPECT_FALSE(notHttp.succeeded);
  EXPECT_TRUE(notHttp.body.empty());
}

// Cancelled requests still get their completion, in the place where they were sent, and a request
// sent after cancelAll() runs normally.
TEST_F(HttpClientTest, CompletionsArriveInSendingOrderCancelledOnesIncluded) {
  std::vector<std::string> order;
  std::vector<std::string> errors;
  auto record = [&](const HttpResponse& r) {
    order.push_back(r.request->tag);
    errors.push_back(r.errorText);
  };
  auto slow = get(server.url("/slow"));
  slow->tag = "slow";
  slow->transferTimeoutMs = 300;
  slow->onComplete = record;
  HttpClient::getInstance()->send(slow);
  for (const char* tag : {"a", "b"}) {
    auto r = get(server.url("/hello"));
    r->tag = tag;
    r->onComplete = record;
    HttpClient::getInstance()->send(r);
  }
  // All three still count, as completions come only in frames and none has been stepped yet.
  EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 3u);
  HttpClient::getInstance()->cancelAll();
  auto after = get(server.url("/hello"));
  after->tag = "after";
  after->onComplete = record;
  HttpClient::getInstance()->send(after);

  ASSERT_TRUE(stepUntil([&] { return order.size() == 4; }));
  EXPECT_EQ(order, (std::vector<std::string>{"slow", "a", "b", "after"}));
  EXPECT_EQ(errors[1], "cancelled");
  EXPECT_EQ(errors[2], "cancelled");
  EXPECT_EQ(errors[3], "");
  EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, LogsNeitherBodiesNorQueries) {
  LogCapture capture;
  auto post = get(server.url("/echo?session=SECRET-SESSION#frag"));
  post->method = HttpRequest::Method::Post;
  post->body = "Password=SECRET-PASSWORD";
  ASSERT_TRUE(fetch(post).succeeded);
  // Shows that the request was logged at all; without it the two checks below would also pass on
  // an empty log.
  EXPECT_TRUE(capture.contains(server.url("/echo")));
  EXPECT_FALSE(capture.contains("SECRET"));
  EXPECT_FALSE(capture.contains("session="));
}

TEST_F(HttpClientTest, ShutdownAbortsTheRunningTransferAndSendRestartsTheWorker) {
  auto slow = get(server.url("/slow"));
  std::string error;
  bool done = false;
  slow->onComplete = [&](const HttpResponse& r) {
    error = r.errorText;
    done = true;
  };
  HttpClient::getInstance()->send(slow);
  // Waits for the handler to start, so that shutdown() meets a transfer in progress and not a
  // request that is still queued.
  ASSERT_TRUE(stepUntil([&] { return server.slowEntered.load(); }));  // transfer running
  HttpClient::getInstance()->shutdown();
  ASSERT_TRUE(stepUntil([&] { return done; }));
  EXPECT_EQ(error, "cancelled");

  EXPECT_TRUE(fetch(get(server.url("/hello"))).succeeded);
}

}  // namespace
}  // namespace engine
