// Bodies with a fixed part and extension items: the logon success and a user's arrival.
#include <gtest/gtest.h>

#include <string>

#include "ProtocolTestUtil.h"
#include "engine/core/Log.h"
#include "protocol/LoginRecvMessages.h"
#include "protocol/RoomRecvMessages.h"

namespace {

using prototest::Accepts;
using prototest::AppendItem;
using prototest::Bytes;
using prototest::PutU16;
using prototest::PutU32;
using prototest::Text;

Bytes LogonFixedPart() {
  Bytes b(136, 0);
  PutU16(b, 0, 7);            // face
  b[2] = 1;                   // gender
  b[3] = 2;                   // member order
  PutU32(b, 4, 123456);       // user id
  PutU32(b, 24, 5000);        // gold
  PutU32(b, 28, 1);           // wealth flag
  PutU32(b, 36, 777);         // bank
  PutU32(b, 132, 0xA1B2C3D4);
  return b;
}

TEST(ExtensionItems, LogonSuccessFillsTheSameFieldsInAnyOrder) {
  Bytes forward = LogonFixedPart();
  AppendItem(forward, 3, Text("acc01"));
  AppendItem(forward, 305, Text("Nick"));
  AppendItem(forward, 4, Text("0123456789abcdef0123456789abcdef"));
  AppendItem(forward, 1001, Text("t1001"));
  Bytes backward = LogonFixedPart();
  AppendItem(backward, 1001, Text("t1001"));
  AppendItem(backward, 4, Text("0123456789abcdef0123456789abcdef"));
  AppendItem(backward, 305, Text("Nick"));
  AppendItem(backward, 3, Text("acc01"));

  for (const Bytes* body : {&forward, &backward}) {
    net_recv::CGpLogonSuccess msg;
    ASSERT_TRUE(Accepts(msg, *body));
    EXPECT_EQ(msg.body.wFaceID, 7);
    EXPECT_EQ(msg.body.cbGender, 1);
    EXPECT_EQ(msg.body.cbMemberOrder, 2);
    EXPECT_EQ(msg.body.dwUserID, 123456u);
    EXPECT_EQ(msg.body.dwGold, 5000u);
    EXPECT_EQ(msg.body.dwWealthFlag, 1u);
    EXPECT_EQ(msg.body.dwBankGold, 777u);
    EXPECT_EQ(msg.body.dwValue132, 0xA1B2C3D4u);
    EXPECT_STREQ(msg.szAccounts, "acc01");
    EXPECT_STREQ(msg.szNickName, "Nick");
    EXPECT_STREQ(msg.szPassWord, "0123456789abcdef0123456789abcdef");
    EXPECT_STREQ(msg.szText1001, "t1001");
    EXPECT_STREQ(msg.szText9, "");
  }
}

TEST(ExtensionItems, FixedPartAloneLeavesTextsEmptyAndShorterIsDropped) {
  engine::LogCapture log;
  net_recv::CGpLogonSuccess exact;
  ASSERT_TRUE(Accepts(exact, LogonFixedPart()));
  EXPECT_STREQ(exact.szAccounts, "");
  EXPECT_STREQ(exact.szNickName, "");
  EXPECT_STREQ(exact.szPassWord, "");

  net_recv::CGpLogonSuccess shorter;
  EXPECT_FALSE(Accepts(shorter, Bytes(135, 0)));
  EXPECT_TRUE(log.contains("CGpLogonSuccess"));

  net_recv::CGrUserCome user;
  ASSERT_TRUE(Accepts(user, Bytes(120, 0)));
  EXPECT_STREQ(user.szAccounts, "");
  EXPECT_STREQ(user.szNickName, "");
  EXPECT_FALSE(Accepts(user, Bytes(119, 0)));
}

TEST(ExtensionItems, UnknownSkippedLongTruncatedZeroEndsAndOverrunStops) {
  engine::LogCapture log;
  Bytes body(120, 0);
  PutU32(body, 4, 42);
  body[72] = 0xFF;  // score -1 as i64
  for (int i = 73; i < 80; ++i) body[i] = 0xFF;
  PutU16(body, 32, 5);   // table
  PutU16(body, 34, 2);   // chair
  AppendItem(body, 777, Text("ignored item"));             // unknown type
  AppendItem(body, 305, Bytes(40, 'N'));                   // longer than its 32-byte field
  AppendItem(body, 3, Text("account"));
  AppendItem(body, 0, Bytes());                            // ends the sequence
  AppendItem(body, 9, Text("after end"));
  net_recv::CGrUserCome msg;
  ASSERT_TRUE(Accepts(msg, body));
  EXPECT_EQ(msg.body.dwUserID, 42u);
  EXPECT_EQ(msg.body.llScore, -1);
  EXPECT_EQ(msg.body.wTableID, 5);
  EXPECT_EQ(msg.body.wChairID, 2);
  EXPECT_EQ(std::string(msg.szNickName), std::string(31, 'N'));
  EXPECT_STREQ(msg.szAccounts, "account");
  EXPECT_STREQ(msg.szText9, "");

  // An item whose data runs past the body ends the reading; what came before is kept
  // and the message is still taken whole.
  Bytes overrun(120, 0);
  AppendItem(overrun, 3, Text("first"));
  size_t at = overrun.size();
  AppendItem(overrun, 305, Text("nick"));
  PutU16(overrun, at, 200);  // claims 200 data bytes, 4 are there
  net_recv::CGrUserCome cut;
  ASSERT_TRUE(Accepts(cut, overrun));
  EXPECT_STREQ(cut.szAccounts, "first");
  EXPECT_STREQ(cut.szNickName, "");
  EXPECT_TRUE(log.contains("runs past the body"));

  // A trailing partial item head (fewer than 4 bytes) is ignored.
  Bytes partial(120, 0);
  partial.push_back(1);
  partial.push_back(0);
  net_recv::CGrUserCome tail;
  EXPECT_TRUE(Accepts(tail, partial));
}

}  // namespace
