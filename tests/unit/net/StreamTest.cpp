// The stream buffer and the cutting of packets out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TestPeer.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetPacketReader.h"
#include "base/net/CSocketBuf.h"
#include "engine/core/Log.h"

namespace {

// Writes straight at the write position and then reports the count; the bytes must fit the space
// left. A negative return from OnRecvNewData is a refusal.
void Append(CSocketBuf& stream, const Bytes& bytes) {
  std::memcpy(stream.WritePos(), bytes.data(), bytes.size());
  ASSERT_GE(stream.OnRecvNewData(static_cast<int>(bytes.size())), 0);
}

}  // namespace

TEST(StreamTest, FetchPopAndCompaction) {
  CSocketBuf stream;
  Append(stream, {1, 2, 3, 4, 5, 6});
  char out[8] = {};
  EXPECT_EQ(stream.FetchData(out, 4), 0);
  EXPECT_EQ(stream.ReadPos(), 0);  // fetch does not take
  EXPECT_EQ(stream.PopData(out, 4), 0);
  EXPECT_EQ(out[3], 4);
  EXPECT_EQ(stream.ReadPos(), 4);

  // Too few unread: fails and moves the unread bytes to the start.
  EXPECT_EQ(stream.FetchData(out, 3), -1);
  EXPECT_EQ(stream.ReadPos(), 0);
  // Six bytes came in and four were popped, so two are left, now at the start.
  EXPECT_EQ(stream.Length(), 2);
  EXPECT_EQ(stream.PopData(out, 2), 0);
  EXPECT_EQ(out[0], 5);

  // Asking for more than the whole buffer empties it.
  Append(stream, {9});
  EXPECT_EQ(stream.PopData(out, CSocketBuf::kCapacity + 1), -1);
  EXPECT_EQ(stream.Length(), 0);
}

TEST(StreamTest, HoldsAtMostCapacityMinusOne) {
  CSocketBuf stream;
  // Reports a count without copying data. One byte of the buffer stays unused, so the next single
  // byte is refused and Length does not change.
  EXPECT_EQ(stream.OnRecvNewData(CSocketBuf::kCapacity - 1), CSocketBuf::kCapacity - 1);
  EXPECT_EQ(stream.OnRecvNewData(1), -1);
  EXPECT_EQ(stream.Length(), CSocketBuf::kCapacity - 1);
}

TEST(StreamTest, PacketsSplitAnywhereAreCutWhole) {
  // Three server packets, the stream fed one byte at a time.
  CNetCrypto client, server(CNetCrypto::Role::Server);
  // Leaves room beyond the 8 plain bytes, since the client's first packet grows when enciphered.
  Bytes first(64, 0);
  std::copy_n(MakePlainPacket(1, 1, {}).begin(), 8, first.begin());
  unsigned short n = client.EncryptBuffer(first.data(), 8, 64);
  first.resize(n + 3);
  // Deciphering this packet comes before the server enciphers anything, because it carries the
  // client's key; getting 8 back shows that the key was taken out again.
  ASSERT_EQ(server.CrevasseBuffer(first.data(), n), 8);

  Bytes wire;
  std::vector<Bytes> sent;
  for (int i = 0; i < 3; ++i) {
    // Bodies of 5, 8 and 11 bytes make packets of 13, 16 and 19, so lengths both on and off a
    // 4-byte boundary are covered.
    Bytes plain = MakePlainPacket(17, static_cast<uint16_t>(100 + i), Bytes(5 + i * 3, 0x40 + i));
    sent.push_back(plain);
    Bytes buf(plain);
    buf.resize(CNetMsg::kPacketBufferSize);
    unsigned short len = server.EncryptBuffer(buf.data(), static_cast<unsigned short>(plain.size()),
                                              static_cast<unsigned short>(buf.size()));
    wire.insert(wire.end(), buf.begin(), buf.begin() + len);
  }

  CSocketBuf stream;
  std::vector<unsigned char> packet(CNetMsg::kPacketBufferSize);
  size_t got = 0;
  for (uint8_t byte : wire) {
    Append(stream, {byte});
    unsigned int len = 0;
    CNetMsgHead head;
    // Runs after each byte, so it also meets unfinished packets, which must be reported as neither
    // malformed nor undecipherable.
    auto result = CNetPacketReader::ReadPacket(stream, client, packet.data(), len, head);
    ASSERT_NE(result, CNetPacketReader::Result::Malformed);
    ASSERT_NE(result, CNetPacketReader::Result::DecipherFailed);
    if (result == CNetPacketReader::Result::Packet) {
      ASSERT_LT(got, sent.size());
      ASSERT_EQ(len, sent[got].size());
      EXPECT_TRUE(std::equal(sent[got].begin() + 4, sent[got].end(), packet.begin() + 4));
      EXPECT_EQ(head.wSubCmdID, 100 + got);
      ++got;
    }
  }
  EXPECT_EQ(got, 3u);
}

TEST(StreamTest, MalformedHeadsEmptyTheStream) {
  // Split into low and high byte below, the order in which the head stores its size.
  const unsigned big = CNetPacketReader::kMaxPacketSize + 1;
  const std::vector<Bytes> heads = {
      {20, 0, 0, 0x41, 1, 2, 3, 4},                                        // wrong version
      {7, 0, 0, 0x42, 1, 2, 3, 4},                                         // size 7
      {static_cast<uint8_t>(big), static_cast<uint8_t>(big >> 8), 0, 0x42},  // too large
  };
  for (const Bytes& head : heads) {
    CSocketBuf stream;
    Append(stream, head);
    // The extra bytes make the first case complete by size (48 bytes against 20) and show that
    // emptying drops what follows the head too.
    Append(stream, Bytes(40, 0x42));
    CNetCrypto crypto;
    std::vector<unsigned char> packet(CNetMsg::kPacketBufferSize);
    unsigned int len = 0;
    CNetMsgHead msgHead;
    engine::LogCapture log;
    EXPECT_EQ(CNetPacketReader::ReadPacket(stream, crypto, packet.data(), len, msgHead),
              CNetPacketReader::Result::Malformed);
    EXPECT_EQ(stream.Unread(), 0);
    EXPECT_TRUE(log.contains("bodylen err bodylen="));
  }
}

TEST(StreamTest, AGrowingBufferHoldsALargePacketThenShrinksBack) {
  // A server-side buffer of 64 bytes at rest: a packet of 3,000 bytes arriving in pieces of
  // whatever room there is grows it, is cut whole, and the buffer goes back to 64.
  CNetCrypto client, server(CNetCrypto::Role::Server);
  Bytes key(64, 0);
  std::copy_n(MakePlainPacket(1, 1, {}).begin(), 8, key.begin());
  unsigned short n = client.EncryptBuffer(key.data(), 8, 64);
  key.resize(n + 3);
  ASSERT_EQ(server.CrevasseBuffer(key.data(), n), 8);

  const Bytes plain = MakePlainPacket(17, 5, Bytes(2992, 0x5a));
  Bytes wire(plain);
  wire.resize(CNetMsg::kPacketBufferSize);
  n = server.EncryptBuffer(wire.data(), static_cast<unsigned short>(plain.size()),
                           static_cast<unsigned short>(wire.size()));
  wire.resize(n);
  const Bytes small = MakePlainPacket(17, 6, Bytes(4, 1));
  Bytes next(small);
  next.resize(64);
  next.resize(server.EncryptBuffer(next.data(), static_cast<unsigned short>(small.size()), 64));
  wire.insert(wire.end(), next.begin(), next.end());

  CSocketBuf stream(64, CNetMsg::kPacketBufferSize);
  std::vector<unsigned char> packet(CNetMsg::kPacketBufferSize);
  std::vector<unsigned int> got;
  int largest = 0;
  for (size_t at = 0; at < wire.size();) {
    ASSERT_TRUE(stream.MakeRoom());
    const size_t piece = std::min<size_t>(static_cast<size_t>(stream.FreeSpace()), wire.size() - at);
    Append(stream, Bytes(wire.begin() + at, wire.begin() + at + piece));
    at += piece;
    largest = std::max(largest, stream.Capacity());
    for (;;) {
      unsigned int len = 0;
      CNetMsgHead head;
      const auto result = CNetPacketReader::ReadPacket(stream, client, packet.data(), len, head);
      if (result != CNetPacketReader::Result::Packet) {
        ASSERT_EQ(result, CNetPacketReader::Result::NeedMore);
        break;
      }
      got.push_back(len);
      if (len == plain.size()) {
        EXPECT_TRUE(std::equal(plain.begin() + 4, plain.end(), packet.begin() + 4));
      }
    }
    stream.ShrinkToFit();
  }
  EXPECT_EQ(got, (std::vector<unsigned int>{static_cast<unsigned int>(plain.size()),
                                            static_cast<unsigned int>(small.size())}));
  EXPECT_GT(largest, static_cast<int>(plain.size()));
  EXPECT_LT(largest, 2 * static_cast<int>(plain.size()));
  EXPECT_EQ(stream.Capacity(), 64);

  // At its maximum a full buffer has no room left.
  CSocketBuf full(64, 128);
  ASSERT_TRUE(full.MakeRoom());
  Append(full, Bytes(63, 0xff));
  ASSERT_TRUE(full.MakeRoom());
  EXPECT_EQ(full.Capacity(), 128);
  Append(full, Bytes(64, 0xff));
  EXPECT_FALSE(full.MakeRoom());
}
