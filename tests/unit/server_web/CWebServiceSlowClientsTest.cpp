// Slow clients against the web service over loopback: connections that send their request
// a few bytes at a time, each just in time for the read time-out, more of them than a
// fixed pool of the machine's size has workers. A normal request is still answered while
// they are open, and they are cut once they have been open longer than the limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/web/CWebService.h"

namespace {

using namespace ddzserver;
using Clock = std::chrono::steady_clock;

int ConnectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// True when the server has ended the connection (end of stream or reset).
bool ClosedByServer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char byte = 0;
  const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Slow connections that send one more header line every 200 ms, so that each read
// completes long before its time-out; stopped and closed however the test ends.
class SlowClients {
 public:
  SlowClients(int port, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const int fd = ConnectTo(port);
      if (fd < 0) continue;
      const char head[] = "GET /api/getconfig HTTP/1.1\r\nHost: 127.0.0.1\r\n";
      ::send(fd, head, sizeof head - 1, MSG_NOSIGNAL);
      fds_.push_back(fd);
    }
    trickler_ = std::thread([this] {
      while (trickling_) {
        for (int fd : fds_) ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    });
  }
  ~SlowClients() {
    trickling_ = false;
    trickler_.join();
    for (int fd : fds_) ::close(fd);
  }
  size_t Count() const { return fds_.size(); }
  size_t CutByServer() const {
    return static_cast<size_t>(std::count_if(fds_.begin(), fds_.end(), ClosedByServer));
  }

 private:
  std::vector<int> fds_;
  std::atomic<bool> trickling_{true};
  std::thread trickler_;
};

TEST(CWebServiceSlowClients, SlowConnectionsLeaveWorkersFreeAndAreCutAfterTheLimit) {
  CServerStore store;
  ASSERT_TRUE(store.open(":memory:"));
  CWebActions actions(store, WebSettings{});
  WebServiceLimits limits;
  limits.readTimeoutMs = 2500;
  limits.writeTimeoutMs = 2500;
  limits.connectionLimitMs = 3000;
  limits.maxWorkers = 256;
  CWebService web(actions, limits);
  ASSERT_TRUE(web.start("127.0.0.1", 0));

  // More than a pool of the machine's size (at least 8 threads) could hold.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t slowCount = std::max<size_t>(8, cores) + 8;
  const auto opened = Clock::now();
  SlowClients slow(web.port(), slowCount);
  ASSERT_EQ(slow.Count(), slowCount);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of them are being read
  httplib::Client normal("127.0.0.1", web.port());
  normal.set_connection_timeout(1, 0);
  normal.set_read_timeout(1, 0);
  auto answer = normal.Get("/api/getconfig");
  ASSERT_TRUE(answer) << "a normal request waited behind the slow connections";
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("\"ErrorCode\":0"), std::string::npos);
  EXPECT_EQ(slow.CutByServer(), 0u)
      << "the answer came only after slow connections were cut, "
      << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - opened).count()
      << " ms after they were opened";

  // The slow ones are cut once they are older than the limit, though they keep sending.
  const auto bound = Clock::now() + std::chrono::seconds(10);
  size_t cut = 0;
  while (Clock::now() < bound && cut < slow.Count()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cut = slow.CutByServer();
  }
  EXPECT_EQ(cut, slow.Count());

  auto after = normal.Get("/api/getconfig");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

}  // namespace
