// Outgoing bodies byte by byte, the keep-alive round trip and the hand-over to the proxy.
#include <gtest/gtest.h>

#include <cstring>

#include "ProtocolTestUtil.h"
#include "base/CMessageCenter.h"
#include "engine/core/Log.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/SendMessages.h"

namespace {

using prototest::Accepts;
using prototest::BodyOf;
using prototest::Bytes;

// Packs outgoing messages through BodyOf or PackMsgInto and compares the bytes with literal
// offsets, lengths and values, so a moved field or changed padding fails a test. The two readers
// here decode little-endian numbers without a bounds check, so callers assert the body size first.
// The last two tests cover behaviour around packing: a received keep-alive that is sent back, and
// a message passed through CMessageCenter to a listener.
uint16_t U16At(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32At(const Bytes& b, size_t at) {
  // The top byte is widened to unsigned before the shift, because 0xAA shifted by 24 does not fit
  // a signed int. Bytes DD CC BB AA give 0xAABBCCDD.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(SendMessages, FixedRecordsPackTheirFieldsAtTheirOffsets) {
  net_send::CGpLogonAccount_3 logon;
  logon.body.lChannelID = 88;
  std::strcpy(logon.body.szAccounts, "acc");
  std::strcpy(logon.body.szAndroidID, "droid");
  Bytes b = BodyOf(logon);
  ASSERT_EQ(b.size(), 264u);
  EXPECT_EQ(U32At(b, 0), 88u);
  // Comparing 4 bytes for a 3-letter text includes its terminating zero.
  EXPECT_EQ(std::memcmp(&b[4], "acc", 4), 0);
  EXPECT_EQ(std::memcmp(&b[231], "droid", 6), 0);

  net_send::CGpBuyProp buy;
  buy.body.dwPropID = 224;
  buy.body.dwCount = 1;
  buy.body.dwUserID = 99;
  buy.body.cbFlag = 1;
  // Three 32-bit fields take 12 bytes; the flag is byte 12, and three zero bytes bring the record
  // to 16.
  EXPECT_EQ(BodyOf(buy), (Bytes{224, 0, 0, 0, 1, 0, 0, 0, 99, 0, 0, 0, 1, 0, 0, 0}));

  net_send::CPureNetOutMessage<17, 3> pass;
  unsigned char buf[64];
  EXPECT_EQ(pass.PackMsgInto(buf, sizeof(buf)), 8u);
  EXPECT_EQ(pass.wPacketSize, 8);
  EXPECT_EQ(buf[4], 17);
  EXPECT_EQ(buf[6], 3);
}

TEST(SendMessages, RegistrationCarriesItsSerialItem) {
  net_send::CGpRegisterAccounts reg;
  reg.body.cbGender = 1;
  reg.body.lChannelID = 5;
  reg.body.wKindID = 203;
  std::strcpy(reg.body.szNickName, "guest");
  reg.serial.dwSerial[0] = 0x01020304;
  reg.serial.dwSerial[3] = 0xAABBCCDD;
  Bytes b = BodyOf(reg);
  // The fixed part takes 816 bytes, the item head 4 and the four serial words 16, which makes 836.
  ASSERT_EQ(b.size(), 836u);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(U32At(b, 4), 5u);
  EXPECT_EQ(U16At(b, 8), 203);
  EXPECT_EQ(std::memcmp(&b[428], "guest", 6), 0);
  EXPECT_EQ(U16At(b, 816), 16);
  EXPECT_EQ(U16At(b, 818), 1000);
  EXPECT_EQ(U32At(b, 820), 0x01020304u);
  // Serial word 3 starts at 820 + 3 * 4 = 832, the last four bytes of the body.
  EXPECT_EQ(U32At(b, 832), 0xAABBCCDDu);
}

TEST(SendMessages, VariableBodiesWriteOnlyWhatTheyCarry) {
  net_send::CGrUserSitReq sit;
  sit.body.wTableID = 4;
  sit.body.wChairID = 2;
  EXPECT_EQ(BodyOf(sit), (Bytes{4, 0, 2, 0, 1, 0}));  // empty password: length 1, one zero
  std::strcpy(sit.body.szTablePass, "pw");
  // The length byte counts the terminator, so "pw" is sent as 3 followed by three bytes.
  EXPECT_EQ(BodyOf(sit), (Bytes{4, 0, 2, 0, 3, 'p', 'w', 0}));

  net_send::CGameCOutCard out;
  out.body.bCardCount = 2;
  out.body.bCardData[0] = 0x11;
  out.body.bCardData[1] = 0x21;
  EXPECT_EQ(BodyOf(out), (Bytes{2, 0x11, 0x21}));
  out.body.bCardCount = 200;  // never more than a hand
  // The count is limited to 20 when packing: one count byte plus 20 cards gives 21.
  EXPECT_EQ(BodyOf(out).size(), 21u);

  net_send::lz_CGameCOutCard lz;
  lz.body.bCardCount = 1;
  // One card still yields 41 bytes, so this record does not shrink with its count as the previous
  // one does.
  EXPECT_EQ(BodyOf(lz).size(), 41u);

  net_send::CGfUserChat chat;
  chat.head.crFontColor = 0xFF;
  chat.head.dwSendUserID = 7;
  std::memset(chat.szText, 'x', 128);
  Bytes c = BodyOf(chat);
  ASSERT_EQ(c.size(), 16u + 128u);
  // The test never sets this length; packing derives it from the text, which has no zero within
  // its 128 characters.
  EXPECT_EQ(U16At(c, 0), 128);
  EXPECT_EQ(U32At(c, 4), 0xFFu);
  EXPECT_EQ(U32At(c, 8), 7u);

  net_send::CGfUserProp prop;
  prop.body.wPropID = 224;
  prop.body.wCount = 1;
  // With dataLength untouched the full 256 data bytes follow the 8-byte head; setting it to 3 cuts
  // the body to 11.
  EXPECT_EQ(BodyOf(prop).size(), 8u + 256u);
  prop.dataLength = 3;
  EXPECT_EQ(BodyOf(prop).size(), 11u);
}

TEST(SendMessages, KeepAliveComesBackWithIdenticalBytes) {
  net_send::CSingleTypeNetOutMessage<CMD_KN_DetectSocket, 0, 1> ping;
  Bytes body = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(Accepts(ping, body));
  // Create must carry over the body just unpacked, otherwise the answer would not repeat the
  // received bytes.
  std::unique_ptr<CNetMsg> answer(ping.Create());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(BodyOf(*answer), body);
  EXPECT_EQ(answer->wMainCmdID, 0);
  EXPECT_EQ(answer->wSubCmdID, 1);
}

class Catcher : public CNotifyMonitor {
 public:
  // Keeps the raw pointer without copying, so whoever reads got also has to delete the message.
  void Notify(CNotification* n) override { got = static_cast<CNetMsg*>(n->data); }
  CNetMsg* got = nullptr;
};

TEST(SendMessages, SendSelfHandsTheMessageToTheListenerOrDropsIt) {
  CMessageCenter::getInstance()->ResetForTests();
  {
    engine::LogCapture log;
    (new net_send::CPureNetOutMessage<21, 1>())->SendSelfToNetwork();  // nobody listens
    EXPECT_TRUE(log.contains("no network proxy listens"));
  }
  Catcher catcher;
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_OUT_NET_MSG, &catcher);
  // The message is created with new because ownership passes to the listener's side, and the test
  // deletes it through catcher.got.
  auto* msg = new net_send::CPureNetOutMessage<21, 1>();
  msg->SendSelfToNetwork();
  EXPECT_EQ(catcher.got, msg);
  delete catcher.got;
  // Resets the center while catcher still exists, so no pointer to this stack object is left
  // behind.
  CMessageCenter::getInstance()->ResetForTests();
}

}  // namespace
