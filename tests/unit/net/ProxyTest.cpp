// The socket, the network thread and the proxy against a loopback test peer.
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "TestMessages.h"
#include "TestPeer.h"
#include "base/CMessageCenter.h"
#include "base/net/CMsgQueue.h"
#include "base/net/CNetMsgAck.h"
#include "base/net/CNetMsgAnk.h"
#include "base/net/CNetProxy.h"
#include "base/net/CloseReason.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {

// Drives the network proxy against a peer on the loopback interface and checks which events reach
// the main thread, and in what order. The fixture resets the shared singletons, registers two
// message prototypes and attaches a Recorder, which turns each notification into a Seen entry.
// Tests act through the proxy or the peer, step frames with PumpUntil until the expected event has
// been recorded, then compare the list, the log or the proxy's state. The last two tests check the
// close reason texts and the message queue without a connection.
struct Seen {
  EN_NOTIFY_ID id;
  std::string kind;  // "ack", "ank", "msg" or "" for plain events
  uint16_t main = 0, sub = 0;
  Bytes body;
};

// Listens from construction to destruction, and both ends walk the same kIds table so that no
// registration is left behind. An event added to the table is recorded without further changes,
// but Names needs its own case if the event carries no message.
class Recorder : public CNotifyMonitor {
 public:
  Recorder() {
    for (EN_NOTIFY_ID id : kIds) CMessageCenter::getInstance()->AddListenner(id, this);
  }
  ~Recorder() override {
    for (EN_NOTIFY_ID id : kIds) CMessageCenter::getInstance()->RemoveListenner(id, this);
  }
  void Notify(CNotification* n) override {
    // Everything the checks need is copied out here, so a Seen entry does not depend on the
    // message outliving the callback.
    Seen s{n->id, "", 0, 0, {}};
    if (n->id == EN_NOTIFY_IN_NET_MSG) {
      auto* msg = static_cast<CNetMsg*>(n->data);
      s.main = msg->wMainCmdID;
      s.sub = msg->wSubCmdID;
      if (dynamic_cast<CNetMsgAck*>(msg)) {
        s.kind = "ack";
      } else if (dynamic_cast<CNetMsgAnk*>(msg)) {
        s.kind = "ank";
      } else {
        s.kind = "msg";
        // Only GameMsg has its body kept; for other messages the body in the entry stays empty.
        if (auto* game = dynamic_cast<GameMsg*>(msg)) s.body.assign(game->body, game->body + 12);
      }
    }
    seen.push_back(s);
  }
  // An empty kind matches every entry with this id, so messages of all kinds can be counted
  // together.
  size_t Count(EN_NOTIFY_ID id, const std::string& kind = "") const {
    size_t n = 0;
    for (const Seen& s : seen) n += s.id == id && (kind.empty() || s.kind == kind);
    return n;
  }
  // The sequence as short names, for order checks.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) {
      switch (s.id) {
        case EN_NOTIFY_NET_CONNECTED: out.push_back("connected"); break;
        case EN_NOTIFY_NET_BREAK: out.push_back("break"); break;
        case EN_NOTIFY_CHECKCODE_ERROR: out.push_back("checkcode"); break;
        // Messages are written as kind, main and sub number, for example "ack:0,0" or
        // "msg:17,100".
        default: out.push_back(s.kind + ":" + std::to_string(s.main) + "," + std::to_string(s.sub));
      }
    }
    return out;
  }
  std::vector<Seen> seen;

 private:
  static constexpr EN_NOTIFY_ID kIds[] = {EN_NOTIFY_IN_NET_MSG, EN_NOTIFY_NET_CONNECTED,
                                          EN_NOTIFY_NET_BREAK, EN_NOTIFY_CHECKCODE_ERROR};
};

// Each entry in /proc/self/task is one thread of this process; names starting with a dot are
// directory links and are skipped. If the directory cannot be opened the result is 0.
int ThreadCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// The thread count once it reaches `expected`, or the last count seen when it does not
// within a few seconds: a joined thread may still be listed for a moment while the
// kernel finishes removing it, but a thread that was never stopped stays listed.
int ThreadCountSettledAt(int expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int n = ThreadCount();
  while (n != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = ThreadCount();
  }
  return n;
}

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::resetForTests();
    CMessageCenter::getInstance()->ResetForTests();
    CNetProxy::ResetForTests();
    NetSettings settings;
    // Short intervals let several retries fit easily into the three seconds that PumpUntil waits
    // by default.
    settings.retryIntervalSeconds = 0.05;
    settings.idleIntervalSeconds = 0.05;
    proxy()->SetSettings(settings);
    proxy()->AddMsgHandler(new GameMsg());
    proxy()->AddMsgHandler(new KeepAliveMsg());
    recorder_.reset(new Recorder());
  }
  // The order matters: the prototypes count as live messages until the proxy is reset, so the zero
  // check has to come last. A leak leaves the count above zero and a double delete takes it below,
  // so one comparison catches both.
  void TearDown() override {
    CNetProxy::ResetForTests();
    recorder_.reset();
    EXPECT_EQ(LiveTestMessages().load(), 0) << "a message object leaked or was freed twice";
  }

  static CNetProxy* proxy() { return CNetProxy::getInstance(); }

  // Steps frames until `done` holds or real time runs out (waiting for loopback I/O).
  bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      // A frame is stepped before the condition is tested, so even a condition that already holds
      // costs one frame. Each pass advances the director by 1/60 s but sleeps only about a
      // millisecond.
      engine::Director::getInstance()->step(1.0f / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Starts the network, connects it to the peer and gets the client's first packet.
  void Connect(TestPeer& peer) {
    // The network must be started first, because ResetSocket returns false before that. The ASSERT
    // macros in this helper leave only the helper, so a calling test carries on after a failure
    // here.
    proxy()->StartNet();
    ASSERT_TRUE(proxy()->ResetSocket("127.0.0.1", peer.port()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_IN_NET_MSG, "ack") == 1; }));
    proxy()->SendNetMsg(new PureMsg());  // the client speaks first: it carries the key
    Bytes first;
    ASSERT_TRUE(peer.ReadPacket(first));
  }

  // The bytes count up from the seed, so seeds at least 12 apart give bodies with no byte value in
  // common, and a mixed-up packet shows.
  static Bytes GameBody(uint8_t seed) {
    Bytes body(12);
    for (int i = 0; i < 12; ++i) body[i] = static_cast<uint8_t>(seed + i);
    return body;
  }

  std::unique_ptr<Recorder> recorder_;
};

TEST_F(ProxyTest, SendBeforeTheFirstStartIsRefused) {
  // The two prototypes from SetUp are already alive, so the test compares with this count and not
  // with zero.
  const int prototypes = LiveTestMessages().load();
  EXPECT_EQ(proxy()->SendNetMsg(new GameMsg()), -1);
  EXPECT_EQ(LiveTestMessages().load(), prototypes);  // refused and destroyed
  EXPECT_FALSE(proxy()->ResetSocket("127.0.0.1", 1));
}

TEST_F(ProxyTest, ConnectSendAndReceiveInOrder) {
  TestPeer peer;
  proxy()->StartNet();
  ASSERT_TRUE(proxy()->ResetSocket("127.0.0.1", peer.port()));
  // Queued before the connection is up: goes out once it is, through the notification path.
  auto* out = new GameMsg();
  std::memcpy(out->body, GameBody(1).data(), 12);
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(EN_NOTIFY_OUT_NET_MSG, static_cast<CNetMsg*>(out), false, 0));
  ASSERT_TRUE(peer.Accept());

  Bytes plain;
  ASSERT_TRUE(peer.ReadPacket(plain));
  ASSERT_EQ(plain.size(), 20u);
  // The comparison starts at byte 4 because bytes 2 and 3, check code and version, belong to the
  // cipher. The length in bytes 0 and 1 is covered by the size check: 8 head bytes plus 12 of body
  // make 20.
  EXPECT_TRUE(std::equal(plain.begin() + 4, plain.end(),
                         MakePlainPacket(17, 100, GameBody(1)).begin() + 4));

  ASSERT_TRUE(peer.SendMessage(17, 100, GameBody(50)));
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_IN_NET_MSG, "msg") == 1; }));
  EXPECT_EQ(recorder_->Names(),
            (std::vector<std::string>{"connected", "ack:0,0", "msg:17,100"}));
  EXPECT_EQ(recorder_->seen.back().body, GameBody(50));
  EXPECT_TRUE(proxy()->IsConncted());
  EXPECT_EQ(proxy()->getNetState(), 4);
  EXPECT_GT(proxy()->GetTraffic(), 0);
}

TEST_F(ProxyTest, ByteByByteStreamIsReassembled) {
  TestPeer peer;
  Connect(peer);
  Bytes wire;
  for (uint8_t i = 0; i < 3; ++i) {
    // The cipher carries state from packet to packet, so the three are enciphered in the order in
    // which they go out.
    Bytes one = peer.Encipher(MakePlainPacket(17, 100, GameBody(i * 20)));
    wire.insert(wire.end(), one.begin(), one.end());
  }
  ASSERT_TRUE(peer.SendRaw(wire, true));
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_IN_NET_MSG, "msg") == 3; }));
  for (int i = 0; i < 3; ++i) {
    // Entries 0 and 1 are the connected event and the ack from Connect, so the first game message
    // is at index 2.
    EXPECT_EQ(recorder_->seen[2 + i].body, GameBody(static_cast<uint8_t>(i * 20)));
  }
}

TEST_F(ProxyTest, KeepAliveIsEchoedWithIdenticalBytes) {
  TestPeer peer;
  Connect(peer);
  const Bytes probe = {1, 2, 3, 4, 250, 251, 252, 253};
  ASSERT_TRUE(peer.SendMessage(0, 1, probe));
  Bytes echo;
  // The read is retried between frames, so the client's main loop keeps running while the peer
  // waits for the echo.
  ASSERT_TRUE(PumpUntil([&] { return peer.ReadPacket(echo, 5); }));
  Bytes expected = MakePlainPacket(0, 1, probe);
  ASSERT_EQ(echo.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin() + 4, expected.end(), echo.begin() + 4));
  EXPECT_EQ(echo[0], 16);
  // Announced as well, as a server message (not a connection signal).
  EXPECT_EQ(recorder_->Names().back(), "msg:0,1");
}

TEST_F(ProxyTest, BadPacketsAreDroppedAndTheConnectionKept) {
  TestPeer peer;
  Connect(peer);
  engine::LogCapture log;
  ASSERT_TRUE(peer.SendMessage(204, 1, {}));                 // main above 203
  ASSERT_TRUE(peer.SendMessage(17, 999, {}));                // no prototype
  ASSERT_TRUE(peer.SendMessage(17, 100, Bytes(11, 0)));      // one byte short
  ASSERT_TRUE(peer.SendMessage(17, 100, Bytes(13, 0)));      // one byte long
  // The stream keeps its order, so once this message arrives the four bad ones before it have been
  // dealt with and their log lines can be checked.
  ASSERT_TRUE(peer.SendMessage(17, 100, GameBody(9)));       // well formed
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_IN_NET_MSG, "msg") == 1; }));
  EXPECT_TRUE(log.contains("get a error msg(204,1)!!!"));
  EXPECT_TRUE(log.contains("create net msg object for msg:(17,999) error"));
  // The wanted length is the whole packet, 8 + 11 = 19. The class asks for 12 body bytes, that
  // read is refused, and only the 8 head bytes count as unpacked. The longer packet wants 8 + 13 =
  // 21 and stops at 20.
  EXPECT_TRUE(log.contains("unpack net msg(17,100) error, want:19 unpacked:8"));
  EXPECT_TRUE(log.contains("unpack net msg(17,100) error, want:21 unpacked:20"));
  EXPECT_EQ(recorder_->seen.back().body, GameBody(9));
  EXPECT_EQ(proxy()->getNetState(), 4);
  EXPECT_EQ(recorder_->Count(EN_NOTIFY_NET_BREAK), 0u);
}

TEST_F(ProxyTest, MalformedHeadEmptiesTheStreamButKeepsTheConnection) {
  TestPeer peer;
  Connect(peer);
  engine::LogCapture log;
  // The length field says 16 and matches the bytes sent; the fourth byte is 0x41, where an
  // enciphered packet has 0x42.
  ASSERT_TRUE(peer.SendRaw({16, 0, 0, 0x41, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Wait for the log line before sending more: a good packet that arrived before the stream was
  // emptied would be thrown away with the bad bytes.
  ASSERT_TRUE(PumpUntil([&] { return log.contains("bodylen err bodylen=16"); }));
  ASSERT_TRUE(peer.SendMessage(17, 100, GameBody(3)));
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_IN_NET_MSG, "msg") == 1; }));
  EXPECT_EQ(proxy()->getNetState(), 4);
}

TEST_F(ProxyTest, FailedDecipherClosesWithCheckCodeError) {
  TestPeer peer;
  Connect(peer);
  engine::LogCapture log;
  Bytes wire = peer.Encipher(MakePlainPacket(17, 100, GameBody(1)));
  // One flipped bit in the check code leaves the length and the fourth byte intact, so the packet
  // gets past the head checks and fails in the cipher.
  wire[2] ^= 0x01;
  ASSERT_TRUE(peer.SendRaw(wire));
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_CHECKCODE_ERROR) == 1; }));
  EXPECT_TRUE(log.contains(" packet error when CrevasseBuffer"));
  EXPECT_TRUE(peer.WaitClosedByClient());
  EXPECT_EQ(proxy()->getNetState(), 1);
  EXPECT_FALSE(proxy()->IsConncted());
  EXPECT_EQ(recorder_->Count(EN_NOTIFY_IN_NET_MSG, "msg"), 0u);
}

TEST_F(ProxyTest, PeerCloseRaisesBreakAfterEarlierMessages) {
  TestPeer peer;
  Connect(peer);
  ASSERT_TRUE(peer.SendMessage(17, 100, GameBody(4)));
  // The peer closes straight after sending, so the message and the close may reach the client
  // together; the message must still be announced first.
  peer.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_NET_BREAK) == 1; }));
  EXPECT_EQ(recorder_->Names(),
            (std::vector<std::string>{"connected", "ack:0,0", "msg:17,100", "break"}));
  EXPECT_EQ(proxy()->getNetState(), 1);
}

TEST_F(ProxyTest, UnreachableServerIsRetriedUntilItAnswers) {
  proxy()->StartNet();
  ASSERT_TRUE(proxy()->ResetSocket("127.0.0.1", UnusedLoopbackPort()));
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_IN_NET_MSG, "ank") >= 2; }));
  // Every attempt: the break event, then the connection-lost signal.
  auto names = recorder_->Names();
  ASSERT_GE(names.size(), 4u);
  // Only the first four names are compared, since more attempts may have been recorded before the
  // pump stopped.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"break", "ank:0,1", "break", "ank:0,1"}));
  EXPECT_EQ(proxy()->getNetState(), 2);

  TestPeer peer;
  ASSERT_TRUE(proxy()->ResetSocket("127.0.0.1", peer.port()));
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_NET_CONNECTED) == 1; }));
}

// The main thread asks for a connection and reads the state at once to decide whether to
// queue its logon; while the network thread retries, a read must never find "closed".
TEST_F(ProxyTest, ARequestedConnectionNeverReadsAsClosedWhileItIsRetried) {
  NetSettings settings;
  settings.retryIntervalSeconds = 0;  // attempt after attempt
  proxy()->SetSettings(settings);
  proxy()->StartNet();
  ASSERT_TRUE(proxy()->ResetSocket("127.0.0.1", UnusedLoopbackPort()));
  // Each failed attempt queues one connection-lost signal; nothing is delivered meanwhile.
  const size_t attempts = 200;
  std::map<int, size_t> statesRead;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The loop steps no frames, so the receive queue only grows and its size counts the failed
  // attempts. It does not sleep either, to read the state as often as possible between them.
  while (proxy()->RecvQueueSize() < attempts && std::chrono::steady_clock::now() < deadline) {
    ++statesRead[proxy()->getNetState()];
  }
  // Without this check, a run that reached the deadline after few retries could pass without
  // having tested much.
  ASSERT_GE(proxy()->RecvQueueSize(), attempts);
  std::string seen;
  for (const auto& [state, reads] : statesRead) {
    seen += " state " + std::to_string(state) + ": " + std::to_string(reads) + " reads;";
  }
  // This has to come before the next line: reading statesRead[2] adds the key when it is missing
  // and would change the size.
  EXPECT_EQ(statesRead.size(), 1u) << seen;
  EXPECT_GT(statesRead[2], 0u) << seen;
}

TEST_F(ProxyTest, ResetSocketToTheConnectedAddressKeepsTheConnection) {
  TestPeer peer;
  Connect(peer);
  for (int i = 0; i < 50; ++i) proxy()->SendNetMsg(new GameMsg());
  ASSERT_TRUE(proxy()->ResetSocket("127.0.0.1", peer.port()));
  // Some of the fifty messages may already have gone out; the test asks only that none is still
  // queued after the call.
  EXPECT_EQ(proxy()->SendQueueSize(), 0u);
  EXPECT_EQ(proxy()->getNetState(), 4);

  // Another address reconnects.
  TestPeer other;
  ASSERT_TRUE(proxy()->ResetSocket("127.0.0.1", other.port()));
  ASSERT_TRUE(other.Accept());
  // The count runs from the start of the test, so 2 means one connection to the first peer and one
  // to the other.
  ASSERT_TRUE(PumpUntil([&] { return recorder_->Count(EN_NOTIFY_NET_CONNECTED) == 2; }));
  EXPECT_EQ(peer.accepted(), 1);
}

TEST_F(ProxyTest, StopThenStartLeavesOneThread) {
  // Counts are taken relative to this one because the process may have other threads. Seeing
  // before + 1 again after the restart shows that the first network thread has ended.
  const int before = ThreadCount();
  proxy()->StartNet();
  proxy()->StartNet();  // already started: nothing happens
  EXPECT_EQ(ThreadCountSettledAt(before + 1), before + 1);
  proxy()->StopNet();
  proxy()->StartNet();
  EXPECT_EQ(ThreadCountSettledAt(before + 1), before + 1);
  proxy()->StopNet();
  EXPECT_EQ(ThreadCountSettledAt(before), before);
  EXPECT_FALSE(proxy()->IsStarted());
}

TEST_F(ProxyTest, DuplicatePrototypeIsRefused) {
  engine::LogCapture log;
  // The refused prototype must be destroyed by the proxy; if it were not, the live count in
  // TearDown would stay above zero.
  proxy()->AddMsgHandler(new GameMsg());
  EXPECT_TRUE(log.contains("there have a msg with mainid:17 subid:100 already!"));
  CNetMsg* blank = proxy()->CreateNetMsg(NetMsgKey(17, 100));
  ASSERT_NE(blank, nullptr);
  // CreateNetMsg returns a new object that belongs to the caller.
  delete blank;
  EXPECT_EQ(proxy()->CreateNetMsg(NetMsgKey(1, 2)), nullptr);
  // The logged id has the main number in the upper 16 bits: 1 * 65536 + 2 = 65538.
  EXPECT_TRUE(log.contains("not find msg with id 65538"));
}

TEST(CloseReasonTest, TextsOfEveryReason) {
  const char* texts[] = {nullptr,
                         "close socket reson PacketErr!!",
                         "close socket reson RecveErr0!!",
                         "close socket reson RecveErr_1!!",
                         "close socket reson UserClose!!",
                         "close socket reson Reconect!!",
                         "close socket reson HertBreak!!",
                         "close socket reson EnterRoom!!",
                         nullptr};
  // Values 0 and 8 lie just outside the seven reasons that have a text, and both must give null.
  for (int reason = 0; reason <= 8; ++reason) {
    const char* text = CloseReasonText(reason);
    if (texts[reason] == nullptr) {
      EXPECT_EQ(text, nullptr) << reason;
    } else {
      EXPECT_STREQ(text, texts[reason]) << reason;
    }
  }
}

TEST(MsgQueueTest, RefusesBeyondCapacityAndOwnsWhatItHolds) {
  {
    // The inner block destroys the queue before the live count is read, so the message still
    // queued is included in the check.
    CMsgQueue queue(2);
    engine::LogCapture log;
    EXPECT_TRUE(queue.Push(new GameMsg()));
    EXPECT_TRUE(queue.Push(new GameMsg()));
    GameMsg extra;
    // The refused message is a local object, so Push must leave it with the caller; a queue that
    // deleted it would free stack memory.
    EXPECT_FALSE(queue.Push(&extra));
    EXPECT_TRUE(log.contains("push one msg msg is so long: size:2"));
    CNetMsg* first = queue.Pop();
    ASSERT_NE(first, nullptr);
    delete first;
    EXPECT_EQ(queue.Size(), 1u);
  }
  EXPECT_EQ(LiveTestMessages().load(), 0);  // the queue destroyed the one it held
}

}  // namespace
