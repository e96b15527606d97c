// The application state: the watchdog stepping with the director (never sleeping), the
// connection signals of the network thread, and the client serial.
#include "database/CAppStatus.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <string>

#include "CGamePlayerFixture.h"
#include "base/net/CNetMsgAck.h"
#include "base/net/CNetMsgAnk.h"
#include "database/CGameConfigFlags.h"
#include "engine/core/Log.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/records/FrameRecords.h"

namespace {

class CAppStatusTest : public sessiontest::SessionFixture {
 protected:
  void Deliver(CNetMsg& msg) {
    CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_IN_NET_MSG,
                                                     static_cast<void*>(&msg), false, 0));
  }
  engine::Director* director() { return engine::Director::getInstance(); }
};

TEST_F(CAppStatusTest, WatchdogLogsInEveryTwoSecondsWhileTheConnectionIsDown) {
  CAppStatus* app = CAppStatus::App();
  auto stepSeconds = [this](int halves) {
    for (int i = 0; i < halves; ++i) director()->step(0.5f);
  };
  stepSeconds(5);  // tick at 2 s: the proxy is not started
  EXPECT_TRUE(recorder_.sent().empty());
  CNetProxy::getInstance()->StartNet();  // connection never used: state 0
  stepSeconds(4);  // tick at 4 s: no player yet
  EXPECT_TRUE(recorder_.sent().empty());

  // A listener that never accepts: the connection is made by the kernel and stays up, so
  // the state after the logon cannot fall back to "lost" before the test looks at it.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort("127.0.0.1:" +
                                                       std::to_string(ntohs(address.sin_port)));

  app->LinkIfEmpty(CGamePlayer::getInstance(), nullptr);
  EXPECT_EQ(app->GetPlayer(), CGamePlayer::getInstance());
  stepSeconds(2);  // 5.5 s: between ticks
  EXPECT_TRUE(recorder_.sent().empty());
  stepSeconds(1);  // tick at 6 s
  ASSERT_EQ(recorder_.sent().size(), 1u);
  EXPECT_EQ(recorder_.sent()[0].main, 18);  // the registration of a new guest
  EXPECT_EQ(recorder_.sent()[0].sub, 13);

  // Once the connection is up (state 4) the watchdog leaves it alone. The network thread
  // gets there in its own time (it may first finish the attempt StartNet began), so wait
  // for it with a wall-clock bound, without stepping game time.
  CNetProxy* proxy = CNetProxy::getInstance();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (proxy->getNetState() != 4 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(proxy->getNetState(), 4);
  const size_t sentWhenUp = recorder_.sent().size();
  stepSeconds(4);
  EXPECT_EQ(recorder_.sent().size(), sentWhenUp);
  CNetProxy::getInstance()->StopNet();
  ::close(listener);
}

TEST_F(CAppStatusTest, LinksAreFilledOnlyWhileEmpty) {
  CAppStatus* app = CAppStatus::App();
  auto* first = reinterpret_cast<CLandlordGame*>(0x10);
  app->LinkIfEmpty(nullptr, first);
  app->LinkIfEmpty(CGamePlayer::getInstance(), reinterpret_cast<CLandlordGame*>(0x20));
  EXPECT_EQ(app->GetGame(), first);
  EXPECT_EQ(app->GetPlayer(), CGamePlayer::getInstance());
}

TEST_F(CAppStatusTest, NetworkSignalsBecomeConnectionNotifications) {
  recorder_.Listen(EN_NOTIFY_NET_RECONNECTED);
  recorder_.Listen(EN_NOTIFY_NET_BREAK);
  CNetMsgAck reconnected;
  Deliver(reconnected);
  CNetMsgAck odd;
  odd.wWord2 = 1;  // not the reconnected signal
  Deliver(odd);
  CNetMsgAnk lost;
  Deliver(lost);
  CNetMsgAnk otherCode;
  otherCode.wCode = 2;
  Deliver(otherCode);
  // The keep-alive shares main 0, sub 1 but is not the lost-connection signal.
  net_send::CSingleTypeNetOutMessage<CMD_KN_DetectSocket, 0, 1> keepAlive;
  Deliver(keepAlive);
  EXPECT_EQ(recorder_.ids(),
            (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_NET_RECONNECTED, EN_NOTIFY_NET_BREAK}));
}

TEST_F(CAppStatusTest, ClientSerialIsMadeOncePerProcess) {
  const auto before = static_cast<uint32_t>(std::time(nullptr));
  tagClientSerial a{};
  tagClientSerial b{};
  CAppStatus::InitClientSerial(a);
  CAppStatus::InitClientSerial(b);
  EXPECT_EQ(a.dwSerial[0], 0xFFE1u);
  EXPECT_EQ(a.dwSerial[1], a.dwSerial[2]);
  EXPECT_EQ(a.dwSerial[2], a.dwSerial[3]);
  EXPECT_LE(a.dwSerial[1], before + 1);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
}

}  // namespace
