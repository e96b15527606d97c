// The packet cipher in both directions, its tables, and the failure of a damaged packet.
#include <gtest/gtest.h>

#include <random>

#include "ReferenceCipher.h"
#include "TestPeer.h"
#include "base/net/CNetCrypto.h"
#include "base/net/CNetMsg.h"
#include "base/net/CipherTables.h"

namespace {

uint32_t Word(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Enciphers `plain` with `from` and deciphers it with `to`; returns the deciphered bytes.
Bytes RoundTrip(CNetCrypto& from, CNetCrypto& to, const Bytes& plain) {
  Bytes buf(plain);
  buf.resize(CNetMsg::kPacketBufferSize);
  unsigned short n = from.EncryptBuffer(buf.data(), static_cast<unsigned short>(plain.size()),
                                        static_cast<unsigned short>(buf.size()));
  EXPECT_GT(n, 0);
  Bytes wire(buf.begin(), buf.begin() + n);
  wire.resize(n + 3);
  unsigned short m = to.CrevasseBuffer(wire.data(), n);
  wire.resize(m);
  return wire;
}

}  // namespace

TEST(CipherTest, ByteMapsArePermutationAndInverse) {
  bool seen[256] = {};
  for (int i = 0; i < 256; ++i) {
    ASSERT_FALSE(seen[cipher::kSendByteMap[i]]) << "value repeated at " << i;
    seen[cipher::kSendByteMap[i]] = true;
    EXPECT_EQ(cipher::kRecvByteMap[cipher::kSendByteMap[i]], i);
  }
  int fixedPoints = 0;
  for (int i = 0; i < 256; ++i) fixedPoints += cipher::kSendByteMap[i] == i;
  EXPECT_LT(fixedPoints, 8);  // a real shuffle, not the identity
}

TEST(CipherTest, FirstPacketCarriesTheKeyLaterOnesDoNot) {
  CNetCrypto client;
  Bytes buf(64, 0);
  Bytes head = MakePlainPacket(1, 2, {});
  std::copy(head.begin(), head.end(), buf.begin());
  ASSERT_EQ(client.EncryptBuffer(buf.data(), 8, 64), 12);
  EXPECT_EQ(buf[0] | (buf[1] << 8), 12);
  EXPECT_EQ(buf[3], 0x42);
  EXPECT_EQ(Word(&buf[8]), client.recvKey());  // the initial key, in the clear

  std::copy(head.begin(), head.end(), buf.begin());
  EXPECT_EQ(client.EncryptBuffer(buf.data(), 8, 64), 8);
  EXPECT_EQ(buf[0] | (buf[1] << 8), 8);
  EXPECT_EQ(client.packetsSent(), 2u);
}

TEST(CipherTest, PaddingIsEncipheredButNotSent) {
  struct Case {
    unsigned short len;
    unsigned pad;
  };
  for (Case c : {Case{10, 2}, Case{12, 0}, Case{16, 0}, Case{13, 3}}) {
    CNetCrypto client;
    // A fixed key: with a random one an enciphered padding byte equals the sentinel once in
    // 256 draws, and the check below would fail by chance.
    client.SetKeySource([]() -> uint32_t { return 0x5A17C3E9u; });
    Bytes first(64, 0);
    std::copy_n(MakePlainPacket(0, 0, {}).begin(), 8, first.begin());
    client.EncryptBuffer(first.data(), 8, 64);  // the key packet out of the way

    Bytes buf(64, 0xEE);
    Bytes plain = MakePlainPacket(3, 4, Bytes(c.len - 8, 0x33));
    std::copy(plain.begin(), plain.end(), buf.begin());
    ASSERT_EQ(client.EncryptBuffer(buf.data(), c.len, 64), c.len) << c.len;
    for (unsigned i = 0; i < c.pad; ++i) EXPECT_NE(buf[c.len + i], 0xEE) << c.len;
    EXPECT_EQ(buf[c.len + c.pad], 0xEE) << "wrote past the padding for " << c.len;
  }
}

TEST(CipherTest, RefusesShortOrOversizedPackets) {
  CNetCrypto client;
  Bytes buf(32, 0);
  EXPECT_EQ(client.EncryptBuffer(buf.data(), 7, 32), 0);
  EXPECT_EQ(client.EncryptBuffer(nullptr, 8, 32), 0);
  EXPECT_EQ(client.EncryptBuffer(buf.data(), 25, 32), 0);  // no room for padding and key
  EXPECT_EQ(client.packetsSent(), 0u);
  EXPECT_EQ(client.CrevasseBuffer(buf.data(), 7), 0);
}

TEST(CipherTest, ManyPacketsInARowBothDirections) {
  CNetCrypto client(CNetCrypto::Role::Client);
  CNetCrypto server(CNetCrypto::Role::Server);
  std::mt19937 random(7);
  // Client first: the server learns the key from it.
  for (int i = 0; i < 200; ++i) {
    const size_t bodyLen = random() % 300;
    Bytes body(bodyLen);
    for (auto& b : body) b = static_cast<uint8_t>(random());
    Bytes plain = MakePlainPacket(static_cast<uint16_t>(i), 7, body);
    Bytes plainCopy = plain;
    plainCopy[2] = plainCopy[3] = 0;

    Bytes atServer = RoundTrip(client, server, plain);
    ASSERT_EQ(atServer.size(), plain.size()) << i;
    EXPECT_TRUE(std::equal(plain.begin() + 4, plain.end(), atServer.begin() + 4)) << i;
    EXPECT_EQ(server.recvKey(), client.sendKey());

    // Server answers; sizes not a multiple of four exercise the padding restore.
    Bytes reply = MakePlainPacket(17, static_cast<uint16_t>(i), Bytes(bodyLen / 2 + 1, 0x5C));
    Bytes atClient = RoundTrip(server, client, reply);
    ASSERT_EQ(atClient.size(), reply.size()) << i;
    EXPECT_TRUE(std::equal(reply.begin() + 4, reply.end(), atClient.begin() + 4)) << i;
    EXPECT_EQ(client.recvKey(), server.sendKey());
  }
}

TEST(CipherTest, ServerSpeaksOnlyAfterTheClient) {
  CNetCrypto server(CNetCrypto::Role::Server);
  Bytes buf(64, 0);
  std::copy_n(MakePlainPacket(1, 1, {}).begin(), 8, buf.begin());
  EXPECT_EQ(server.EncryptBuffer(buf.data(), 8, 64), 0);
}

TEST(CipherTest, DamagedPacketFailsItsCheck) {
  // Flip one bit of the last byte, or of the check code.
  for (int target : {-1, 2}) {
    CNetCrypto client, server(CNetCrypto::Role::Server);
    int failures = 0;
    client.SetCheckFailedHandler([&] { ++failures; });
    RoundTrip(client, server, MakePlainPacket(1, 1, {}));

    Bytes buf(64, 0);
    Bytes plain = MakePlainPacket(17, 100, Bytes(5, 0x21));  // 13 bytes: padded
    std::copy(plain.begin(), plain.end(), buf.begin());
    unsigned short n = server.EncryptBuffer(buf.data(), 13, 64);
    ASSERT_EQ(n, 13);
    buf[target < 0 ? n - 1 : target] ^= 0x10;
    EXPECT_EQ(client.CrevasseBuffer(buf.data(), n), 0) << target;
    EXPECT_EQ(failures, 1) << target;
  }
}

// The fast cipher leaves exactly the bytes of the plain byte-by-byte one, over a long seeded
// conversation in both directions: whole buffers (padding and the bytes after it included),
// returned lengths and keys, with refused packets (too short, no room) mixed in.
TEST(CipherTest, SameBytesAsThePlainCipherOverManyRandomPackets) {
  constexpr uint32_t kKey = 0x1234ABCDu;
  CNetCrypto client(CNetCrypto::Role::Client), server(CNetCrypto::Role::Server);
  client.SetKeySource([]() -> uint32_t { return kKey; });
  ReferenceCipher refClient(ReferenceCipher::Role::Client, kKey);
  ReferenceCipher refServer(ReferenceCipher::Role::Server, kKey);

  std::mt19937 random(15);
  int refused = 0;
  for (int i = 0; i < 20000; ++i) {
    const bool fromClient = i == 0 || random() % 2 == 0;
    // Mostly real sizes up to a little over 1 KB; now and then one that must be refused.
    unsigned short len = static_cast<unsigned short>(8 + random() % 1100);
    unsigned short capacity = static_cast<unsigned short>(len + 8 + random() % 32);
    switch (random() % 64) {
      case 0: len = static_cast<unsigned short>(random() % 8); break;
      case 1: capacity = static_cast<unsigned short>(len + 8 - 1 - random() % 4); break;
      case 2: capacity = static_cast<unsigned short>(len + 8); break;
      default: break;
    }
    Bytes fast(capacity);
    for (auto& b : fast) b = static_cast<uint8_t>(random());
    Bytes slow(fast);
    const Bytes original(fast);

    CNetCrypto& sender = fromClient ? client : server;
    ReferenceCipher& refSender = fromClient ? refClient : refServer;
    const unsigned short n = sender.EncryptBuffer(fast.data(), len, capacity);
    ASSERT_EQ(n, refSender.EncryptBuffer(slow.data(), len, capacity)) << i;
    ASSERT_EQ(fast, slow) << "enciphered bytes differ at packet " << i;
    ASSERT_EQ(sender.sendKey(), refSender.sendKey()) << i;
    if (n == 0) {
      ++refused;
      continue;
    }

    CNetCrypto& receiver = fromClient ? server : client;
    ReferenceCipher& refReceiver = fromClient ? refServer : refClient;
    fast.resize(n + 3);
    slow.resize(n + 3);
    const unsigned short m = receiver.CrevasseBuffer(fast.data(), n);
    ASSERT_EQ(m, refReceiver.CrevasseBuffer(slow.data(), n)) << i;
    ASSERT_EQ(fast, slow) << "deciphered bytes differ at packet " << i;
    ASSERT_EQ(m, len) << i;
    ASSERT_TRUE(std::equal(original.begin() + 4, original.begin() + len, fast.begin() + 4)) << i;
    ASSERT_EQ(receiver.recvKey(), refReceiver.recvKey()) << i;
    ASSERT_EQ(receiver.recvKey(), sender.sendKey()) << i;
  }
  EXPECT_GT(refused, 200);  // the refusal paths were walked too
}
