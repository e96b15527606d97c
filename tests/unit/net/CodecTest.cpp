// The message object codec: head layout, body hand-off and the bounds hooks.
#include <gtest/gtest.h>

#include "TestMessages.h"
#include "base/net/CNetMsgAck.h"
#include "base/net/CNetMsgAnk.h"
#include "base/net/CNetMsgHead.h"
#include "engine/core/Log.h"

TEST(CodecTest, BodylessMessagePacksToItsEightByteHead) {
  PureMsg msg;
  msg.cbCheckCode = 0x5A;
  msg.cbVersion = 0x11;
  ASSERT_EQ(msg.PackMsg(), 8u);
  EXPECT_EQ(msg.wPacketSize, 8);
  const unsigned char* b = CNetMsg::PacketBuffer();
  const unsigned char expected[8] = {8, 0, 0x5A, 0x11, 7, 0, 102, 0};
  EXPECT_EQ(0, std::memcmp(b, expected, 8));
  // Check code and version are the cipher's to set on the wire, not the packer's.
  EXPECT_EQ(msg.cbCheckCode, 0x5A);
  EXPECT_EQ(msg.cbVersion, 0x11);
}

TEST(CodecTest, InitBaseInfoTakesSubFirst) {
  CNetMsg msg;
  msg.InitBaseInfo(101, 8);
  EXPECT_EQ(msg.wMainCmdID, 8);
  EXPECT_EQ(msg.wSubCmdID, 101);
}

TEST(CodecTest, PackThenUnpackRestoresHeadAndBody) {
  GameMsg out;
  for (unsigned i = 0; i < 12; ++i) out.body[i] = static_cast<uint8_t>(0xA0 + i);
  ASSERT_EQ(out.PackMsg(), 20u);
  unsigned char packet[20];
  std::memcpy(packet, CNetMsg::PacketBuffer(), 20);
  EXPECT_EQ(packet[0], 20);
  EXPECT_EQ(packet[4], 17);
  EXPECT_EQ(packet[6], 100);

  GameMsg in;
  std::memset(in.body, 0, sizeof in.body);
  EXPECT_EQ(in.UnpackMsg(packet, 20), 20u);
  EXPECT_EQ(in.wPacketSize, 20);
  EXPECT_EQ(0, std::memcmp(in.body, out.body, 12));
  EXPECT_TRUE(CDataPacker::ProcessSuccessed());
}

TEST(CodecTest, ShortPacketIsNeverReadPastItsEnd) {
  // 8 + 4 bytes where the class wants 12 body bytes: the hook refuses the read at once.
  unsigned char packet[20] = {12, 0, 0, 0, 17, 0, 100, 0, 1, 2, 3, 4, 9, 9, 9, 9, 9, 9, 9, 9};
  engine::LogCapture log;
  GameMsg in;
  EXPECT_EQ(in.UnpackMsg(packet, 12), 8u);
  EXPECT_FALSE(CDataPacker::ProcessSuccessed());
  EXPECT_EQ(in.body[0], 0);  // nothing copied
  EXPECT_TRUE(log.contains("unpack msg error! s_dwProcessedLen:8 dwNeedLen:12 s_dwMsgPacketLen:12"));

  // A packet shorter than a head consumes nothing.
  EXPECT_EQ(in.UnpackMsg(packet, 4), 0u);
}

TEST(CodecTest, PackIntoTooSmallBufferProducesNothing) {
  GameMsg out;
  unsigned char small[16];
  engine::LogCapture log;
  EXPECT_EQ(out.PackMsgInto(small, sizeof small), 0u);
  EXPECT_FALSE(CDataPacker::ProcessSuccessed());
  EXPECT_TRUE(log.contains("Pack msg error! s_dwProcessedLen:8 dwNeedLen:12 s_dwBufLen:16"));
  // The flag stays cleared for later checks of the same run, and is set again by a new one.
  EXPECT_FALSE(out.CheckPackLen(0));
  CDataPacker::InitPackData(100);
  EXPECT_TRUE(CDataPacker::ProcessSuccessed());
}

TEST(CodecTest, ConnectionSignalsHaveTheirFixedBodies) {
  CNetMsgAck ack;
  ASSERT_EQ(ack.PackMsg(), 12u);
  const unsigned char ackBytes[12] = {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(CNetMsg::PacketBuffer(), ackBytes, 12));

  CNetMsgAnk ank;
  ASSERT_EQ(ank.PackMsg(), 16u);
  const unsigned char ankBytes[16] = {16, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(CNetMsg::PacketBuffer(), ankBytes, 16));

  CNetMsgHead head;
  EXPECT_EQ(head.UnpackMsg(const_cast<unsigned char*>(ankBytes), 8), 8u);
  EXPECT_EQ(head.wSubCmdID, 1);
}

TEST(CodecTest, BaseCreateAndListDumpLog) {
  engine::LogCapture log;
  CNetMsg base;
  EXPECT_EQ(base.Create(), nullptr);
  EXPECT_TRUE(log.contains("not implement create, get NULL!!!!"));

  log.clear();
  CNetMsg a, b;
  base.ShowListData({&a, &b});
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "list data:+++++++++++++++++++++++++++++++begin");
  EXPECT_EQ(lines.back(), "list data:+++++++++++++++++++++++++++++++end");
  EXPECT_TRUE(log.contains("list data 1:---------------------------------------------end"));
  EXPECT_TRUE(log.contains("wPacketSize=0,cbCheckCode=0 cbVersion=0 || wMainCmdID=0 wSubCmdID=0"));
}
