// The limits that keep many or slow connections from tying the server up: a packet that is
// not whole within its time limit closes the connection however its bytes trickle in, and
// connections over the cap in all or per address are closed as soon as they come.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ServerHarness.h"
#include "engine/core/Log.h"

using namespace ddztest;

namespace {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A connection that was taken stays open and is served.
bool IsServed(TestClient& client, const std::string& account, char digest) {
  return RegisterGuest(client, account, Digest(digest));
}

}  // namespace

TEST(ConnectionLimits, APacketTrickledInTooSlowlyClosesTheConnection) {
  auto options = FastOptions();
  options.packetTimeoutMs = 300;
  ServerHarness server(options);
  engine::LogCapture log;

  // One byte every 40 ms would keep an idle check content for ever.
  TestClient trickler;
  ASSERT_TRUE(trickler.Connect(server.Port()));
  const uint8_t detect[8] = {};
  // Valid keep-alive answers: the first sent whole, the others trickled in.
  const std::vector<uint8_t> packet = trickler.Encipher(0, 1, detect, sizeof(detect));
  std::vector<uint8_t> slow = packet;
  for (int i = 0; i < 40; ++i) {
    const std::vector<uint8_t> next = trickler.Encipher(0, 1, detect, sizeof(detect));
    slow.insert(slow.end(), next.begin(), next.end());
  }
  ASSERT_TRUE(trickler.SendRaw(packet.data(), packet.size()));
  const auto start = Clock::now();
  bool closed = false;
  for (size_t i = packet.size(); i < slow.size() && !closed; ++i) {
    if (!trickler.SendRaw(&slow[i], 1)) break;
    closed = trickler.WaitClosed(40);
  }
  EXPECT_TRUE(closed || trickler.WaitClosed(1000));
  EXPECT_LT(MsSince(start), 1500);
  EXPECT_TRUE(log.contains("no whole packet within 300 ms"));

  // Whole packets at a slow pace, and a packet split over two sends, are not trickling.
  TestClient steady;
  ASSERT_TRUE(steady.Connect(server.Port()));
  ASSERT_TRUE(RegisterGuest(steady, "User_Steady", Digest('5')));
  for (int i = 0; i < 6; ++i) {
    const std::vector<uint8_t> answer = steady.Encipher(0, 1, detect, sizeof(detect));
    ASSERT_TRUE(steady.SendRaw(answer.data(), 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(steady.SendRaw(answer.data() + 5, answer.size() - 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(steady.Send(21, 1, nullptr, 0));
  EXPECT_TRUE(steady.WaitFor(21, 101));
}

TEST(ConnectionLimits, ConnectionsOverTheCapsAreClosedAndTheirPlacesFreedOnClose) {
  auto options = FastOptions();
  options.maxConnections = 4;
  options.maxConnectionsPerAddress = 2;
  ServerHarness server(options);
  engine::LogCapture log;

  struct Step {
    const char* source;
    bool taken;
  };
  const Step steps[] = {
      {"127.0.0.1", true},  {"127.0.0.1", true},  {"127.0.0.1", false},  // per address
      {"127.0.0.2", true},  {"127.0.0.3", true},  {"127.0.0.4", false},  // in all
  };
  std::vector<std::unique_ptr<TestClient>> kept;
  int n = 0;
  for (const Step& step : steps) {
    auto client = std::make_unique<TestClient>();
    ASSERT_TRUE(client->Connect(server.Port(), step.source)) << step.source;
    if (step.taken) {
      EXPECT_TRUE(IsServed(*client, "User_Cap" + std::to_string(n++), 'c')) << step.source;
      kept.push_back(std::move(client));
    } else {
      EXPECT_TRUE(client->WaitClosed()) << step.source;
    }
  }
  EXPECT_TRUE(log.contains("refused: the cap per address is reached"));
  EXPECT_TRUE(log.contains("refused: the server's connection cap is reached"));

  // A closed connection gives its place back, in all and to its address.
  kept.front()->Disconnect();
  bool served = false;
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    TestClient again;
    ASSERT_TRUE(again.Connect(server.Port(), "127.0.0.1"));
    served = IsServed(again, "User_Again" + std::to_string(attempt), 'a');
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(served);
}
