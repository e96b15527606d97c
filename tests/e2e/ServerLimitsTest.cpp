// ddz-server under hostile load, as an outsider meets it over loopback: clients that never
// read, more connections than the process has descriptors for, and the server itself held
// up for longer than its keep-alive window. What is measured is the real process: its peak
// memory and CPU time from /proc, its log file, and whether a normal client is served after.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestClient.h"

using namespace e2e;
using ddztest::TestClient;

namespace {

// A field of /proc/<pid>/status in kB ("VmHWM", "VmRSS"), or -1.
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// User plus system CPU time of the process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));  // after "pid (name) "
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);  // utime, stime
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class ServerLimits : public ::testing::Test {
 protected:
  void StartServer(ServerOptions options) {
    options.robots = 0;
    options.testHooks = false;
    std::string error;
    ASSERT_TRUE(server_.Start(DDZ_SERVER_BIN, folder_.path(), options, error)) << error;
  }

  void TearDown() override {
    if (!server_.Running()) return;  // skipped before it started
    const int status = server_.Stop();
    EXPECT_TRUE(ExitedCleanly(status)) << "ddz-server ended with " << DescribeStatus(status);
    if (HasFailure()) std::cout << "---- ddz-server log (tail) ----\n" << server_.LogTail() << "\n";
  }

  uint16_t Port() const { return static_cast<uint16_t>(server_.LoginPort()); }
  uintmax_t LogBytes() const {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(folder_.path() + "/server.log", ec);
    return ec ? 0 : size;
  }
  std::string Log() const { return server_.LogTail(size_t(1) << 24); }

  // A fresh client registers and is answered (within a bound that covers the accept back-off).
  bool ServesANormalClient(const std::string& account) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      TestClient client;
      if (client.Connect(Port()) &&
          ddztest::RegisterGuest(client, account + std::to_string(attempt), std::string(32, '9')) &&
          client.Send(21, 1, nullptr, 0) && client.WaitFor(21, 101))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Plain connections that say nothing; each stays open while it lives.
  std::vector<std::unique_ptr<TestClient>> OpenConnections(int count) {
    std::vector<std::unique_ptr<TestClient>> open;
    for (int i = 0; i < count; ++i) {
      open.push_back(std::make_unique<TestClient>());
      EXPECT_TRUE(open.back()->Connect(Port())) << i;
    }
    return open;
  }

  TempFolder folder_;
  ServerProcess server_;
};

TEST_F(ServerLimits, ClientsThatDoNotReadAreClosedAndTheServerHoldsLittleForThem) {
#ifdef DDZ_E2E_SANITIZED
  // Freed memory would stay in the sanitizer's quarantine and count as held.
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string asan = std::string(given ? given : "") + ":quarantine_size_mb=0";
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
#endif
  ServerOptions options;
  options.extraArgs = {"--max-send-queue-kb", "256", "--max-packets-per-second", "1000000"};
  StartServer(options);

  constexpr int kClients = 3;
  std::vector<std::unique_ptr<TestClient>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<TestClient>());
    ASSERT_TRUE(clients.back()->Connect(Port(), nullptr, 4096));
    ASSERT_TRUE(ddztest::RegisterGuest(*clients.back(), "User_Deaf" + std::to_string(i),
                                       std::string(32, 'd')));
  }
  const long peakBefore = StatusKb(server_.Pid(), "VmHWM");
  ASSERT_GT(peakBefore, 0);

  // Each asks for its user data (two answers) again and again and reads nothing; the
  // server takes the requests and must stop queueing answers at its limit. The server reads
  // in small pieces and writes each piece's answers at once, so the answers first fill the
  // kernel's send buffer (a few MB): enough are asked for to pass it several times over,
  // sending stops once the server has closed the connection, and the close is awaited
  // without reading.
  std::vector<uint8_t> requests;
  for (auto& client : clients) {
    for (int i = 0; i < 400000; ++i) {
      requests = client->Encipher(21, 1, nullptr, 0);
      if (!client->SendRaw(requests.data(), requests.size())) break;
    }
  }
  for (int i = 0; i < kClients; ++i) EXPECT_TRUE(clients[i]->WaitHungUp(10000)) << i;

  const long peakGrowthKb = StatusKb(server_.Pid(), "VmHWM") - peakBefore;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::cout << "ddz-server VmRSS after the non-reading clients were closed: "
            << StatusKb(server_.Pid(), "VmRSS") << " kB (peak " << peakBefore << " kB before, +"
            << peakGrowthKb << " kB)\n";
  // 3 x 256 KiB are allowed, plus what the allocator keeps around them.
  EXPECT_LT(peakGrowthKb, 8 * 1024) << "peak memory grew by " << peakGrowthKb << " kB";
  EXPECT_NE(Log().find("closed: the client does not read what it is sent"), std::string::npos);
  EXPECT_TRUE(ServesANormalClient("User_After"));
}

TEST_F(ServerLimits, IdleConnectionsHoldLittleMemory) {
#ifdef DDZ_E2E_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory and quarantine are no measure of what is held";
#endif
  constexpr int kIdle = 2000;
  ServerOptions options;
  options.extraArgs = {"--max-connections", "5000", "--max-connections-per-address", "5000"};
  StartServer(options);
  ASSERT_TRUE(ServesANormalClient("User_First"));
  const long before = StatusKb(server_.Pid(), "VmRSS");
  ASSERT_GT(before, 0);

  auto idle = OpenConnections(kIdle);
  const std::string lastAccepted = "session " + std::to_string(kIdle + 1) + ": connected";
  for (int i = 0; i < 200 && Log().find(lastAccepted) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(Log().find(lastAccepted), std::string::npos);
  const long during = StatusKb(server_.Pid(), "VmRSS");

  idle.clear();
  const std::string lastClosed = "session " + std::to_string(kIdle + 1) + " (";
  for (int i = 0; i < 200 && Log().find(lastClosed) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const long after = StatusKb(server_.Pid(), "VmRSS");
  const double perConnectionKb = static_cast<double>(during - before) / kIdle;
  std::cout << "ddz-server VmRSS: " << before << " kB before, " << during << " kB with " << kIdle
            << " idle connections (" << perConnectionKb << " kB each), " << after
            << " kB after they closed\n";
  // The socket, its timers and a small stream buffer: a few kB, not a packet buffer's worth.
  EXPECT_LT(perConnectionKb, 12.0);
  EXPECT_TRUE(ServesANormalClient("User_Then"));
}

TEST_F(ServerLimits, AcceptBacksOffWhileNoDescriptorIsLeft) {
#ifdef DDZ_E2E_SANITIZED
  // The sanitizers' own checks open descriptors (a pipe to probe memory) and report false
  // faults when none is left.
  GTEST_SKIP() << "not meaningful in a sanitized build";
#endif
  ServerOptions options;
  options.maxOpenFiles = 64;
  // A cap the descriptors cannot carry, so that accepting does fail.
  options.extraArgs = {"--max-connections", "500"};
  StartServer(options);

  auto flood = OpenConnections(80);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // accepting fails by now
  const double cpuBefore = CpuSeconds(server_.Pid());
  const uintmax_t logBefore = LogBytes();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const double cpu = CpuSeconds(server_.Pid()) - cpuBefore;
  const uintmax_t logged = LogBytes() - logBefore;
  EXPECT_LT(cpu, 0.5) << "CPU seconds in 3 s while descriptors ran out";
  EXPECT_LT(logged, 4096u) << "log bytes in 3 s while descriptors ran out";
  EXPECT_NE(Log().find("services: accept failed"), std::string::npos);

  flood.clear();
  EXPECT_TRUE(ServesANormalClient("User_Later"));
}

TEST_F(ServerLimits, TheConnectionCapLeavesDescriptorsForTheWebApi) {
  ServerOptions options;
  options.maxOpenFiles = 64;  // the default cap follows the descriptor limit
  StartServer(options);

  auto flood = OpenConnections(80);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // every one accepted by now
  int refused = 0;
  for (auto& connection : flood) refused += connection->WaitClosed(5) ? 1 : 0;
  EXPECT_GE(refused, 20);
  EXPECT_LE(refused, 80 - 16);  // the cap is not below the room it leaves

  // While the flood holds its places, the web API still answers.
  httplib::Client web("127.0.0.1", server_.WebPort());
  web.set_read_timeout(5, 0);
  auto answer = web.Get("/api/getconfig");
  ASSERT_TRUE(answer) << "the web API does not answer";
  EXPECT_EQ(answer->status, 200);
  const std::string log = Log();
  EXPECT_NE(log.find("refused: the server's connection cap is reached"), std::string::npos);
  EXPECT_EQ(log.find("accept failed"), std::string::npos);

  flood.clear();
  EXPECT_TRUE(ServesANormalClient("User_Later"));
}

TEST_F(ServerLimits, AnswersWaitingWhileTheServerWasStoppedKeepTheirClients) {
  // More connections than one wait of the server's event loop reports, so that keep-alive
  // judgements may come before some of the reads.
  constexpr int kClients = 300;
  ServerOptions options;
  options.extraArgs = {"--keep-alive-ms", "500", "--idle-timeout-ms", "2000",
                       "--max-connections-per-address", "1000"};
  StartServer(options);
  TestClient player;
  ASSERT_TRUE(player.Connect(Port()));
  ASSERT_TRUE(ddztest::RegisterGuest(player, "User_Patient", std::string(32, 'e')));
  const uint8_t detect[8] = {};
  auto others = OpenConnections(kClients);
  for (auto& client : others) ASSERT_TRUE(client->Send(0, 1, detect, sizeof(detect)));
  const std::string lastAccepted = "session " + std::to_string(kClients + 1) + ": connected";
  for (int i = 0; i < 100 && Log().find(lastAccepted) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(Log().find(lastAccepted), std::string::npos);

  // The server stops for longer than its keep-alive window; every client's answer arrives
  // late in the stop, after the keep-alive timers ran out, and waits in its socket.
  ASSERT_EQ(kill(server_.Pid(), SIGSTOP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ASSERT_TRUE(player.Send(0, 1, detect, sizeof(detect)));
  for (auto& client : others) ASSERT_TRUE(client->Send(0, 1, detect, sizeof(detect)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(server_.Pid(), SIGCONT), 0);

  ASSERT_TRUE(player.Send(21, 1, nullptr, 0));
  EXPECT_TRUE(player.WaitFor(21, 101));
  const std::string log = Log();
  size_t dropped = 0;
  for (size_t at = log.find("no answer to the keep-alive"); at != std::string::npos;
       at = log.find("no answer to the keep-alive", at + 1))
    ++dropped;
  EXPECT_EQ(dropped, 0u) << "connections dropped although their answers had arrived";

}

}  // namespace
