// The receive catalog: every pair is registered once with the body length the servers
// send, fixed bodies of any other length are dropped, and arbitrary bytes never break a
// prototype.
#include "protocol/NetworkRecvCatalog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <typeinfo>
#include <vector>

#include "ProtocolTestUtil.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetProxy.h"
#include "engine/core/Log.h"

namespace {

using prototest::Accepts;
using prototest::Bytes;

// Checks the receive prototypes against a hand-written table of message pairs and body lengths.
// Prototypes gathers what protocol::ForEachRecvPrototype yields into a map keyed by main and sub
// id, and the first three tests compare that map, or objects created from it, with their
// expectations. Rows marked kVariable are checked for registration but left out of the
// exact-length test. The last two tests do not use the map: one registers into the shared
// CNetProxy, the other sends raw bytes through protocol::UnpackThroughEveryPrototype.
constexpr int kVariable = -1;

// Lengths count only the bytes after the 8-byte packet head, so {8, 102, 80} describes a packet of
// 88 bytes.
struct Expected {
  uint16_t main;
  uint16_t sub;
  int body;  // exact body length of a fixed body (0 for none), or kVariable
};

// The catalog as the servers speak it.
const Expected kCatalog[] = {
    {0, 1, 8},
    {7, 100, 4}, {7, 101, kVariable}, {7, 102, 0},
    {8, 100, kVariable}, {8, 101, 12}, {8, 102, 80}, {8, 103, kVariable}, {8, 104, 8},
    {8, 105, 8}, {8, 106, 2}, {8, 107, 0}, {8, 108, 0}, {8, 109, 0}, {8, 200, kVariable},
    {8, 201, kVariable}, {8, 300, 8}, {8, 401, 4},
    {9, 100, 20}, {9, 104, 0}, {10, 101, 4}, {12, 100, kVariable}, {13, 100, kVariable},
    {14, 103, 2}, {14, 108, 4}, {14, 113, 4}, {14, 114, kVariable}, {14, 129, kVariable},
    {14, 200, kVariable}, {14, 201, kVariable}, {14, 204, kVariable},
    {17, 4, 4}, {17, 100, 66}, {17, 101, 6}, {17, 102, 30}, {17, 103, kVariable},
    {17, 104, 6}, {17, 105, 92}, {17, 106, 6}, {17, 109, 6}, {17, 110, 8}, {17, 111, 4},
    {17, 112, 15}, {17, 113, 4}, {17, 114, 66}, {17, 115, 4},
    {17, 204, 4}, {17, 300, 66}, {17, 301, 6}, {17, 302, 12}, {17, 303, kVariable},
    {17, 304, 6}, {17, 305, 92}, {17, 306, 4}, {17, 307, 6}, {17, 309, 6},
    {18, 5, 1}, {18, 100, kVariable}, {18, 101, kVariable}, {18, 102, 0},
    {18, 105, kVariable}, {18, 106, 6},
    {19, 100, kVariable}, {19, 101, kVariable}, {19, 102, kVariable}, {19, 103, kVariable},
    {19, 104, 0}, {19, 105, 1}, {19, 106, 0},
    {20, 100, 2},
    {21, 101, 16}, {21, 102, 136}, {21, 103, 136}, {21, 106, 4}, {21, 107, 4}, {21, 108, 4},
    {21, 109, kVariable}, {21, 110, 24}, {21, 113, 200}, {21, 115, 129}, {21, 201, 492},
    {21, 202, 4}, {21, 204, 8},
    {22, 110, 1}, {22, 112, 12}, {22, 113, 12}, {22, 114, 12}, {22, 115, 12},
    {23, 100, 2}, {23, 101, kVariable}, {23, 200, kVariable}, {23, 201, 4},
    {23, 300, kVariable},
    {24, 602, 62},
    {43, 100, 8}, {43, 101, 12}, {43, 102, 32}, {43, 103, kVariable}, {43, 104, 332},
    {43, 108, 4}, {43, 110, 2724}, {43, 111, 6}, {43, 113, 4}, {43, 114, 28}, {43, 115, 36},
    {43, 116, 12}, {43, 118, kVariable}, {43, 120, 2}, {43, 400, 4},
    {46, 200, kVariable}, {46, 201, kVariable}, {46, 202, 1},
    {100, 100, 4}, {100, 101, 0},
    {201, 109, kVariable},
    {203, 102, kVariable}, {203, 552, 72}, {203, 553, kVariable}, {203, 1000, 8},
    {203, 1001, 16},
};

// Takes ownership of each prototype, so the objects live as long as the returned map. A map cannot
// show a repeated key, which is why repeats are counted separately through the out parameter.
std::map<int, std::unique_ptr<CNetMsg>> Prototypes(int* duplicates) {
  std::map<int, std::unique_ptr<CNetMsg>> byKey;
  *duplicates = 0;
  protocol::ForEachRecvPrototype([&](CNetMsg* p) {
    int key = NetMsgKey(p->wMainCmdID, p->wSubCmdID);
    // The count must come before the assignment, which creates the key. On a repeat the later
    // prototype replaces and deletes the earlier one; three for one pair would leave one entry and
    // a count of 2.
    if (byKey.count(key) != 0) ++*duplicates;
    byKey[key].reset(p);
  });
  return byKey;
}

TEST(NetworkRecvCatalog, RegistersEveryPairOnceAndNothingElse) {
  int duplicates = 0;
  auto byKey = Prototypes(&duplicates);
  EXPECT_EQ(duplicates, 0);
  for (const Expected& e : kCatalog) {
    EXPECT_EQ(byKey.count(NetMsgKey(e.main, e.sub)), 1u) << e.main << "/" << e.sub;
  }
  // Every row was found above, so an equal total means the map holds no pair that the table lacks.
  // A new message therefore needs a new row here too.
  EXPECT_EQ(byKey.size(), sizeof(kCatalog) / sizeof(kCatalog[0]));
  // Pairs the client must not accept: the room bank's answers and main 15.
  for (uint16_t sub : {110, 111, 112, 113, 114, 115, 116}) {
    EXPECT_EQ(byKey.count(NetMsgKey(16, sub)), 0u) << "16/" << sub;
  }
}

TEST(NetworkRecvCatalog, CreateGivesABlankObjectOfTheSamePair) {
  int duplicates = 0;
  for (auto& [key, prototype] : Prototypes(&duplicates)) {
    // Create hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CNetMsg> made(static_cast<CNetMsg*>(prototype->Create()));
    ASSERT_NE(made, nullptr) << key;
    EXPECT_EQ(NetMsgKey(made->wMainCmdID, made->wSubCmdID), key);
    // typeid reports the dynamic type when given a reference to a polymorphic object. Binding the
    // references first keeps the pointer dereference out of the typeid operand.
    const CNetMsg& madeRef = *made;
    const CNetMsg& protoRef = *prototype;
    EXPECT_EQ(typeid(madeRef), typeid(protoRef)) << key;
  }
}

TEST(NetworkRecvCatalog, FixedBodiesAcceptOnlyTheirExactLength) {
  engine::LogCapture quiet;
  int duplicates = 0;
  auto byKey = Prototypes(&duplicates);
  for (const Expected& e : kCatalog) {
    if (e.body == kVariable) continue;
    SCOPED_TRACE(testing::Message() << e.main << "/" << e.sub);
    // at() throws when a listed pair has no prototype, so a missing registration fails here
    // instead of dereferencing a null entry.
    CNetMsg& proto = *byKey.at(NetMsgKey(e.main, e.sub));
    std::unique_ptr<CNetMsg> msg(static_cast<CNetMsg*>(proto.Create()));
    // Accepts builds the head from the message's own pair and wants the whole packet consumed. For
    // {8, 106, 2} a 2-byte body passes, while bodies of 3, 1 and 0 bytes must fail on the same
    // object.
    EXPECT_TRUE(Accepts(*msg, Bytes(e.body, 0x5A)));
    EXPECT_FALSE(Accepts(*msg, Bytes(e.body + 1, 0x5A)));  // a pure message with a body too
    // Without this guard a length of 0 would give -1, which turns into a huge vector size and
    // throws.
    if (e.body > 0) {
      EXPECT_FALSE(Accepts(*msg, Bytes(e.body - 1, 0x5A)));
      EXPECT_FALSE(Accepts(*msg, Bytes()));
    }
  }
}

TEST(NetworkRecvCatalog, RegistrationIntoTheProxyKeepsTheFirstPrototype) {
  engine::LogCapture log;
  // The proxy is a singleton, so it is reset before and after the test to keep registrations from
  // leaking between tests.
  CNetProxy::ResetForTests();
  protocol::RegisterNetworkRecvMessages();
  std::unique_ptr<CNetMsg> chat(CNetProxy::getInstance()->CreateNetMsg(NetMsgKey(8, 200)));
  ASSERT_NE(chat, nullptr);
  EXPECT_FALSE(log.contains("add msg handler error"));
  // Registering a second time must report the pair as already present, and pairs must still be
  // creatable afterwards.
  protocol::RegisterNetworkRecvMessages();
  EXPECT_TRUE(log.contains("there have a msg with mainid:8 subid:200 already!"));
  std::unique_ptr<CNetMsg> again(CNetProxy::getInstance()->CreateNetMsg(NetMsgKey(17, 103)));
  EXPECT_NE(again, nullptr);
  CNetProxy::ResetForTests();
}

// Random and mutated packets through every prototype: nothing may read or write out of
// bounds (the sanitizer build checks), and a valid packet is still accepted.
TEST(NetworkRecvCatalog, ArbitraryBytesThroughEveryPrototype) {
  engine::LogCapture quiet;
  // The fixed seed gives the same byte sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  for (int round = 0; round < 400; ++round) {
    Bytes data(rng() % 700);
    for (auto& b : data) b = static_cast<unsigned char>(rng());
    // Writes the true length into the size field, as Packet does, so the random data does not fail
    // merely on a wrong size. Buffers under 8 bytes cannot hold a head and stay fully random,
    // which keeps short input covered.
    if (data.size() >= 8) prototest::PutU16(data, 0, static_cast<uint16_t>(data.size()));
    protocol::UnpackThroughEveryPrototype(data.data(), data.size());
  }
  Bytes keepAlive = prototest::Packet(0, 1, Bytes(8, 7));
  // The keep-alive's 8-byte body also fits every other 8-byte record.
  EXPECT_GE(protocol::UnpackThroughEveryPrototype(keepAlive.data(), keepAlive.size()), 1u);
  // A null pointer with length 0 must be tolerated and counted as accepted by no prototype.
  EXPECT_EQ(protocol::UnpackThroughEveryPrototype(nullptr, 0), 0u);
}

}  // namespace
