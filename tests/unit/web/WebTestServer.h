// A small web service on loopback for the web client's tests: plain HTTP/1.1, one
// connection at a time, "Connection: close" on every answer. It records every request
// and answers each action (the path after "/api/") with a scripted reply, by default a
// JSON object with ErrorCode 0 and the action's name.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Recorded before the reply goes out, so a client that has its answer can already find the request
// in Seen().
struct SeenRequest {
  std::string method;
  std::string target;  // path and raw query, as sent
  std::string body;
  // A repeated name keeps its last value.
  std::map<std::string, std::string> params;  // decoded query (GET) or form body (POST)
};

struct ScriptedReply {
  int status = 200;
  std::string body;
};

// Start launches one thread that runs AcceptLoop, which hands each connection to Serve. The test's
// thread and that thread share replies_ and seen_ under mutex_. Nothing resets stop_, so an object
// is good for one Start and Stop.
class WebTestServer {
 public:
  // The thread must be joined before the members go away; destroying a joinable std::thread ends
  // the process.
  ~WebTestServer() { Stop(); }

  // Listens on `host`:`port` (0 picks a free port); false when the address is taken.
  bool Start(const std::string& host, int port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) return false;
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
    if (::listen(listener_, 16) != 0) return false;
    // After binding to port 0, getsockname is what reveals the port the system picked.
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, so the thread sees a listening socket and port_ is already set.
    thread_ = std::thread([this] { AcceptLoop(); });
    return true;
  }

  // The order matters: closing the listener before the join would leave the loop polling a closed
  // descriptor. A second call does nothing, as the thread is no longer joinable and listener_ is
  // -1.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

  int port() const { return port_; }

  // The reply stays in force for later requests of that action until it is replaced or Clear is
  // called.
  void SetReply(const std::string& action, ScriptedReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[action] = std::move(reply);
  }

  // Returns a copy, so the caller can walk it while the server keeps recording.
  std::vector<SeenRequest> Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.clear();
    replies_.clear();
  }

  // Turns "a%20b+c" into "a b c". A percent sign without two characters after it is copied as it
  // stands.
  static std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
      } else if (text[i] == '+') {
        out += ' ';
      } else {
        out += text[i];
      }
    }
    return out;
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd pfd{listener_, POLLIN, 0};
      // The 20 ms limit is what lets the loop notice stop_ when no client connects.
      if (::poll(&pfd, 1, 20) <= 0) continue;
      const int conn = ::accept(listener_, nullptr, nullptr);
      if (conn < 0) continue;
      // With a single thread, a client that goes silent would block the server and Stop; after
      // five seconds recv fails and Serve gives up.
      timeval timeout{5, 0};
      ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      Serve(conn);
      ::close(conn);
    }
  }

  // Returning early while reading means the request is neither recorded nor answered.
  void Serve(int conn) {
    std::string data;
    char buf[4096];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) return;
      data.append(buf, static_cast<size_t>(n));
    }
    const std::string head = data.substr(0, headEnd);
    size_t contentLength = 0;
    // The leading line break ties the match to the start of a header line. Lowering the case keeps
    // the length, so the position found is valid in the original head too.
    const std::string lengthName = "\r\ncontent-length:";
    std::string lowerHead = head;
    for (char& c : lowerHead) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lowerHead.find(lengthName);
    if (at != std::string::npos) {
      contentLength = std::strtoul(head.c_str() + at + lengthName.size(), nullptr, 10);
    }
    // The last read may already have brought part of the body along with the head.
    std::string body = data.substr(headEnd + 4);
    while (body.size() < contentLength) {
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) return;
      body.append(buf, static_cast<size_t>(n));
    }

    SeenRequest seen;
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    seen.method = head.substr(0, sp1);
    seen.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    seen.body = body;
    const size_t question = seen.target.find('?');
    const std::string path = seen.target.substr(0, question);
    // With a query in the target, the body is not parsed into params, though it is still kept in
    // seen.body.
    ParseParams(question == std::string::npos ? body : seen.target.substr(question + 1),
                seen.params);
    // "/api/Foo?x=1" gives "Foo"; a path outside "/api/" is looked up whole.
    const std::string action = path.rfind("/api/", 0) == 0 ? path.substr(5) : path;

    ScriptedReply reply;
    {
      // The lock ends before sending, so a slow client does not hold up SetReply or Seen.
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(seen);
      auto it = replies_.find(action);
      if (it == replies_.end()) {
        reply.body = "{\"ErrorCode\":0,\"action\":\"" + action + "\"}";
      } else {
        reply = it->second;
      }
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) +
                               " Scripted\r\nContent-Type: application/json\r\n"
                               "Content-Length: " +
                               std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                               reply.body;
    size_t sent = 0;
    while (sent < answer.size()) {
      // send may take part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
      // error return instead of a SIGPIPE that would end the test program.
      const ssize_t n = ::send(conn, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  // Splits before decoding, so an encoded "&" or "=" stays inside its value: "a=1&b=%26" gives a
  // as "1" and b as "&". A name without "=" maps to an empty value.
  static void ParseParams(const std::string& text, std::map<std::string, std::string>& out) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('&', start);
      if (end == std::string::npos) end = text.size();
      const std::string pair = text.substr(start, end - start);
      const size_t eq = pair.find('=');
      if (!pair.empty()) {
        out[PercentDecode(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1));
      }
      start = end + 1;
    }
  }

  int listener_ = -1;
  int port_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Mutable because Seen() is const and still has to lock.
  mutable std::mutex mutex_;
  std::map<std::string, ScriptedReply> replies_;
  std::vector<SeenRequest> seen_;
};
