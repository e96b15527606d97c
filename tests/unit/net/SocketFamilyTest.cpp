// The socket's address family: the probe decides IPv6 or IPv4, and where the kernel has
// no IPv6 (socket(AF_INET6) fails with EAFNOSUPPORT) the connection is made over IPv4.
// The missing IPv6 is real kernel behaviour reproduced with a seccomp filter on the
// threads of the case only.
#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

#include "TestPeer.h"
#include "base/CMessageCenter.h"
#include "base/net/CMySocket.h"
#include "base/net/CNetProxy.h"
#include "engine/core/Director.h"

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0;
#endif

// From here on the calling thread (and the threads it starts) cannot make IPv6 sockets,
// as on a kernel built or booted without IPv6. False when the filter cannot be installed.
bool RefuseIpv6SocketsOnThisThread() {
  if (kArch == 0) return false;
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET6, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EAFNOSUPPORT & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) return false;
  // The filter works as meant: IPv6 is refused, IPv4 is not.
  const int v6 = ::socket(AF_INET6, SOCK_STREAM, 0);
  const int refusal = errno;
  if (v6 >= 0) ::close(v6);
  const int v4 = ::socket(AF_INET, SOCK_STREAM, 0);
  if (v4 >= 0) ::close(v4);
  return v6 < 0 && refusal == EAFNOSUPPORT && v4 >= 0;
}

TEST(SocketFamilyTest, TheProbeAnswersByTheAddressesItsHostResolvesTo) {
  CMySocket socket;
  EXPECT_FALSE(socket.isIPV6Net("127.0.0.1"));
  EXPECT_TRUE(socket.isIPV6Net("::1"));
  EXPECT_FALSE(socket.isIPV6Net("no-such-host.invalid"));
}

TEST(SocketFamilyTest, WithoutIpv6TheSocketFallsBackToIpv4AndConnects) {
  TestPeer peer;
  bool filtered = false, created = false, connected = false;
  int family = 0;
  std::thread worker([&] {
    filtered = RefuseIpv6SocketsOnThisThread();
    if (!filtered) return;
    CMySocket socket;
    created = socket.CreateStream(true);
    family = socket.Family();
    connected = created && socket.Connect("127.0.0.1", peer.port());
    socket.Close();
  });
  worker.join();
  ASSERT_TRUE(filtered) << "seccomp filter could not be installed";
  EXPECT_TRUE(created);
  EXPECT_EQ(family, AF_INET);
  EXPECT_TRUE(connected);
  EXPECT_TRUE(peer.Accept());

  // With IPv6 there the family asked for is the one made.
  CMySocket socket;
  ASSERT_TRUE(socket.CreateStream(true));
  EXPECT_EQ(socket.Family(), AF_INET6);
}

// The network thread itself: a probe that says IPv6 on a kernel without it still connects.
TEST(SocketFamilyTest, TheNetworkThreadConnectsOverIpv4WhereNoIpv6SocketCanBeMade) {
  engine::Director::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
  CNetProxy::ResetForTests();
  CNetProxy* proxy = CNetProxy::getInstance();
  NetSettings settings;
  settings.probeHost = "::1";  // answers IPv6
  settings.retryIntervalSeconds = 0.05;
  settings.idleIntervalSeconds = 0.05;
  proxy->SetSettings(settings);

  TestPeer peer;
  bool filtered = false;
  // The network thread is started from a filtered thread and inherits its filter.
  std::thread starter([&] {
    filtered = RefuseIpv6SocketsOnThisThread();
    if (filtered) proxy->StartNet();
  });
  starter.join();
  ASSERT_TRUE(filtered) << "seccomp filter could not be installed";
  ASSERT_TRUE(proxy->ResetSocket("127.0.0.1", peer.port()));
  EXPECT_TRUE(peer.Accept());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!proxy->IsConncted() && std::chrono::steady_clock::now() < deadline) {
    engine::Director::getInstance()->step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(proxy->IsConncted());
  EXPECT_EQ(proxy->getNetState(), CMySocket::kConnected);
  CNetProxy::ResetForTests();
}

}  // namespace
