// Network transport: cipher throughput, pack/unpack per message, and a loopback burst of
// 1,000 server packets until the main thread has announced them all.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/CMessageCenter.h"
#include "base/net/CNetCrypto.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetProxy.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

// A constant key source, so each run enciphers with the same key.
uint32_t FixedKey() { return 0x0BADCAFEu; }

class BodyMsg : public CNetMsg {
 public:
  // PlainPacket writes the same two numbers, 17 at byte 4 and 100 at byte 6, so its packets are
  // matched to this message. Change them together.
  BodyMsg() { InitBaseInfo(100, 17); }
  BodyMsg* Create() override { return new BodyMsg(); }
  unsigned int Unpack(unsigned char* src) override {
    // The length is checked before the copy, and 0 reports a body that does not fit.
    if (!CheckUnpackLen(sizeof body)) return 0;
    std::memcpy(body, src, sizeof body);
    return sizeof body;
  }
  unsigned int Pack(unsigned char* dst) override {
    if (!CheckPackLen(sizeof body)) return 0;
    std::memcpy(dst, body, sizeof body);
    return sizeof body;
  }
  unsigned char body[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
};

// A client and a server cipher that have exchanged the key packet.
void Pair(CNetCrypto& client, CNetCrypto& server) {
  client.SetKeySource(&FixedKey);
  std::vector<unsigned char> first(64, 0);
  first[0] = 8;
  // The client's first packet also carries the key and comes out longer than the 8 bytes put in,
  // so the buffer has spare room and the server gets the returned length n. Until the server has
  // read it, the two ciphers do not share a key.
  unsigned short n = client.EncryptBuffer(first.data(), 8, 64);
  server.CrevasseBuffer(first.data(), n);
}

std::vector<unsigned char> PlainPacket(size_t len) {
  // Sized to the full packet buffer and not to len, which leaves the cipher room to grow the
  // packet in place. Bytes after the 8-byte header keep the filler value.
  std::vector<unsigned char> p(CNetMsg::kPacketBufferSize, 0x5A);
  // The length goes low byte first: 1024 is 0x0400, so p[0] is 0 and p[1] is 4.
  p[0] = static_cast<unsigned char>(len);
  p[1] = static_cast<unsigned char>(len >> 8);
  p[2] = p[3] = 0;
  p[4] = 17;
  p[5] = 0;
  p[6] = 100;
  p[7] = 0;
  return p;
}

void BM_Encipher(benchmark::State& state) {
  const auto len = static_cast<unsigned short>(state.range(0));
  CNetCrypto client, server(CNetCrypto::Role::Server);
  Pair(client, server);
  const std::vector<unsigned char> plain = PlainPacket(len);
  std::vector<unsigned char> buf(plain);
  for (auto _ : state) {
    // EncryptBuffer works in place, so the plain text is restored on each pass; this copy is part
    // of the measured time.
    std::memcpy(buf.data(), plain.data(), len);
    benchmark::DoNotOptimize(
        client.EncryptBuffer(buf.data(), len, static_cast<unsigned short>(buf.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
}
BENCHMARK(BM_Encipher)->Arg(64)->Arg(1024);

void BM_Decipher(benchmark::State& state) {
  const auto len = static_cast<unsigned short>(state.range(0));
  CNetCrypto client, server(CNetCrypto::Role::Server);
  Pair(client, server);
  // Each packet is enciphered by the server and deciphered once, in the same order, which keeps
  // the two ciphers in step. Refilling 2048 at a time keeps the costly timer pauses rare.
  constexpr size_t kBatch = 2048;
  std::vector<std::vector<unsigned char>> wire(kBatch);
  // Starts at the end of the batch, so the first iteration fills it.
  size_t next = kBatch;
  std::vector<unsigned char> buf(CNetMsg::kPacketBufferSize);
  for (auto _ : state) {
    if (next == kBatch) {
      state.PauseTiming();
      for (auto& w : wire) {
        w = PlainPacket(len);
        server.EncryptBuffer(w.data(), len, static_cast<unsigned short>(w.size()));
      }
      next = 0;
      state.ResumeTiming();
    }
    std::memcpy(buf.data(), wire[next++].data(), len);
    benchmark::DoNotOptimize(client.CrevasseBuffer(buf.data(), len));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
}
BENCHMARK(BM_Decipher)->Arg(64)->Arg(1024);

void BM_PackMsg(benchmark::State& state) {
  BodyMsg msg;
  for (auto _ : state) benchmark::DoNotOptimize(msg.PackMsg());
}
BENCHMARK(BM_PackMsg);

void BM_UnpackMsg(benchmark::State& state) {
  BodyMsg out;
  const unsigned len = out.PackMsg();
  // PackMsg writes to a shared static buffer, so the packet is copied out before anything else can
  // pack over it.
  std::vector<unsigned char> packet(CNetMsg::PacketBuffer(), CNetMsg::PacketBuffer() + len);
  for (auto _ : state) {
    // A fresh message each time, so its construction is included in the measured time.
    BodyMsg in;
    benchmark::DoNotOptimize(in.UnpackMsg(packet.data(), len));
  }
}
BENCHMARK(BM_UnpackMsg);

// Counts the messages announced on the main thread.
class Counter : public CNotifyMonitor {
 public:
  void Notify(CNotification*) override { ++count; }
  int count = 0;
};

bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  // A timeout gives 0 and an error gives -1, and both count as not readable. On a listening
  // socket, readable means a connection is waiting to be accepted.
  return ::poll(&p, 1, ms) > 0;
}

void BM_LoopbackBurst(benchmark::State& state) {
  constexpr int kPackets = 1000;
  // Logging is silenced so that its output does not weigh on the timing; setting DDZ_BENCH_LOG
  // keeps it.
  if (!getenv("DDZ_BENCH_LOG")) engine::setLogSink([](const std::string&) {});
  engine::Director::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
  CNetProxy::ResetForTests();
  CNetProxy* proxy = CNetProxy::getInstance();
  proxy->SetSettings(NetSettings());
  proxy->AddMsgHandler(new BodyMsg());
  Counter counter;
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_IN_NET_MSG, &counter);

  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  // The port stays 0, so the system picks a free one at bind; getsockname reads it back for the
  // client to connect to.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t alen = sizeof a;
  ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &alen);

  proxy->StartNet();
  proxy->ResetSocket("127.0.0.1", ntohs(a.sin_port));
  if (!WaitReadable(listener, 3000)) {
    state.SkipWithError("the client did not connect");
    return;
  }
  int peer = ::accept(listener, nullptr, nullptr);
  int on = 1;
  ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  proxy->SendNetMsg(new BodyMsg());  // the key packet: 8 + 4 + 12 bytes
  std::vector<unsigned char> first(64);
  size_t got = 0;
  // TCP may deliver the 24 bytes in pieces, so reading goes on until all are there, the peer
  // closes, or three seconds pass without data.
  while (got < 24 && WaitReadable(peer, 3000)) {
    ssize_t n = ::recv(peer, first.data() + got, first.size() - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  CNetCrypto server(CNetCrypto::Role::Server);
  // The server cipher must take in the key packet before it can encipher the bursts below.
  if (got < 24 || server.CrevasseBuffer(first.data(), 24) == 0) {
    state.SkipWithError("no key packet from the client");
    return;
  }

  engine::Director* director = engine::Director::getInstance();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<unsigned char> burst;
    for (int i = 0; i < kPackets; ++i) {
      // 20 bytes are the 8-byte header and the 12-byte body that BodyMsg unpacks.
      std::vector<unsigned char> p = PlainPacket(20);
      unsigned short n = server.EncryptBuffer(p.data(), 20, static_cast<unsigned short>(p.size()));
      burst.insert(burst.end(), p.begin(), p.begin() + n);
    }
    // Lets the main thread finish anything still queued before the count is cleared, so it is not
    // credited to this burst.
    director->step(1.0f / 60);
    counter.count = 0;
    state.ResumeTiming();

    ::send(peer, burst.data(), burst.size(), MSG_NOSIGNAL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (counter.count < kPackets && std::chrono::steady_clock::now() < deadline) {
      // Messages are announced from the director's step on this thread, so the count would never
      // rise if the loop only waited.
      director->step(1.0f / 60);
    }
    if (counter.count < kPackets) {
      state.SkipWithError("the burst did not arrive in 30 s");
      // Leaves the loop instead of returning, so the cleanup below still runs.
      break;
    }
  }
  state.counters["packets"] = kPackets;

  CNetProxy::ResetForTests();
  // counter is a local variable, so it must be off the listener list before this function returns.
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_IN_NET_MSG, &counter);
  ::close(peer);
  ::close(listener);
  engine::setLogSink(nullptr);
}
// Wall time is measured because much of the work happens on the network threads and in the kernel,
// which this thread's CPU time would miss.
BENCHMARK(BM_LoopbackBurst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
