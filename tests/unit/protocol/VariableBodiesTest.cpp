// Received bodies whose length is not fixed: texts, counted texts and lists, whole-body
// records, the out-card messages and the restored-table scene.
#include <gtest/gtest.h>

#include <string>

#include "ProtocolTestUtil.h"
#include "engine/core/Log.h"
#include "protocol/CSingleListTypeNetRecvMessage.h"
#include "protocol/GameRecvMessages.h"
#include "protocol/LoginRecvMessages.h"
#include "protocol/RoomRecvMessages.h"

namespace {

using prototest::Accepts;
using prototest::Bytes;
using prototest::PutU16;
using prototest::PutU32;

TEST(VariableBodies, TextAfterAHeadIsCutAtItsCapacityAndTerminated) {
  Bytes body(4, 0);
  PutU32(body, 0, static_cast<uint32_t>(-7));
  // The body is the 4-byte error code followed directly by text, 204 bytes in all, with no length
  // field and no zero at the end.
  body.insert(body.end(), 200, 'e');  // 200 bytes of text, 128 fit
  net_recv::CGpLogonError error;
  ASSERT_TRUE(Accepts(error, body));
  EXPECT_EQ(error.head.lErrorCode, -7);
  // Building the string from the array stops at the first zero, so this equality proves both the
  // cut at 128 characters and the terminator behind them.
  EXPECT_EQ(std::string(error.szText), std::string(128, 'e'));

  // The first two bytes are the little-endian code 3, and the text brings its own zero.
  Bytes shortText = {3, 0, 'n', 'o', 0};
  net_recv::CGrUserSitFailed failed;
  ASSERT_TRUE(Accepts(failed, shortText));
  EXPECT_EQ(failed.head.wErrorCode, 3);
  EXPECT_STREQ(failed.szText, "no");

  engine::LogCapture quiet;
  net_recv::CGrLogonError noHead;
  // Text may be cut, but the head may not: three bytes cannot fill it, so the body is refused
  // instead of being padded with zeros.
  EXPECT_FALSE(Accepts(noHead, Bytes(3, 0)));
  net_recv::CGpLogonBoardCast cast;
  // This message has no head, so the text starts at byte 0 and 256 of the 300 bytes are kept.
  ASSERT_TRUE(Accepts(cast, Bytes(300, 'b')));
  EXPECT_EQ(std::string(cast.szText), std::string(256, 'b'));
}

TEST(VariableBodies, CountedTextsCheckTheirLengthField) {
  engine::LogCapture quiet;
  // Room chat: packed head, u32 values at 2, 6 and 10 (read by value: a reference to a
  // misaligned member is undefined).
  Bytes chat(14, 0);
  // The length counts the letters alone, without a terminator: 14 + 5 = 19 bytes is the one size
  // that fits.
  PutU16(chat, 0, 5);
  PutU32(chat, 2, 0x11111111);
  PutU32(chat, 6, 0x22222222);
  PutU32(chat, 10, 0x33333333);
  for (char c : std::string("hello")) chat.push_back(static_cast<unsigned char>(c));
  net_recv::CGrUserChat msg;
  ASSERT_TRUE(Accepts(msg, chat));
  // The braces make a temporary copy, because EXPECT_EQ takes its arguments by reference.
  EXPECT_EQ(uint32_t{msg.head.dwValue2}, 0x11111111u);
  EXPECT_EQ(uint32_t{msg.head.dwValue6}, 0x22222222u);
  EXPECT_EQ(uint32_t{msg.head.dwValue10}, 0x33333333u);
  EXPECT_STREQ(msg.szText, "hello");
  chat.push_back('!');  // one byte more than the length says
  EXPECT_FALSE(Accepts(msg, chat));

  // Frame message: n text bytes and two more after its 14-byte head.
  Bytes frame(14, 0);
  // Type at 0, code at 4 and text length at 12. With length 3 the body must be 14 + 3 + 2 = 19
  // bytes, so the 18 left after the pop_back below are refused.
  PutU16(frame, 0, 1000);
  PutU32(frame, 4, 9);
  PutU16(frame, 12, 3);
  for (unsigned char c : Bytes{'a', 'b', 'c', 0, 0}) frame.push_back(c);
  net_recv::CGfMessage fm;
  ASSERT_TRUE(Accepts(fm, frame));
  EXPECT_EQ(fm.body.wType, 1000);
  EXPECT_EQ(fm.body.lCode, 9);
  EXPECT_EQ(fm.body.wLength, 3);
  EXPECT_STREQ(fm.body.szContent, "abc");
  frame.pop_back();  // only n + 1 text bytes
  EXPECT_FALSE(Accepts(fm, frame));

  // A length field far beyond the body is rejected without reading past it.
  Bytes tasks = {0xFF, 0xFF, '{', '}'};
  net_recv::CGpReqTaskListRet list;
  EXPECT_FALSE(Accepts(list, tasks));
  // With the length set to 2 it matches the two bytes behind the field, and the same body is now
  // taken.
  PutU16(tasks, 0, 2);
  ASSERT_TRUE(Accepts(list, tasks));
  EXPECT_STREQ(list.szText, "{}");
}

TEST(VariableBodies, ListsTakeWholeRecordsOnly) {
  engine::LogCapture quiet;
  // Three records of 100 bytes, with record i starting at i * 100.
  Bytes rooms(300, 0);
  for (int i = 0; i < 3; ++i) {
    PutU16(rooms, i * 100 + 0, static_cast<uint16_t>(999 + i));  // room number
    PutU16(rooms, i * 100 + 2, 203);
    PutU16(rooms, i * 100 + 8, static_cast<uint16_t>(9000 + i));
    rooms[i * 100 + 10] = 'h';
    PutU32(rooms, i * 100 + 96, 50);
  }
  net_recv::CSingleListTypeNetRecvMessage<tagGameServer, 19, 103> list;
  ASSERT_TRUE(Accepts(list, rooms));
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items[0].wSortID, 999);
  EXPECT_GE(list.items[1].wSortID, 1000);  // a match room
  EXPECT_EQ(list.items[2].wServerPort, 9002);
  EXPECT_STREQ(list.items[2].szServerAddr, "h");
  EXPECT_EQ(list.items[2].dwCellScore, 50u);
  // 250 bytes are two and a half records. The whole body is refused; the two complete ones are not
  // salvaged.
  EXPECT_FALSE(Accepts(list, Bytes(250, 0)));
  // An empty body is zero whole records and therefore valid. The list object is reused, so this
  // also shows that the three rooms read earlier do not linger.
  ASSERT_TRUE(Accepts(list, Bytes()));
  EXPECT_TRUE(list.items.empty());

  // A capped list keeps at most its capacity and still takes the body.
  net_recv::CGpGameInfoRet info;
  // 33 records of 24 bytes make 792 bytes. The surplus record is dropped, whereas a partial record
  // would refuse the body.
  ASSERT_TRUE(Accepts(info, Bytes(33 * 24, 1)));
  EXPECT_EQ(info.items.size(), 32u);
}

TEST(VariableBodies, CountedListsMatchTheirCount) {
  engine::LogCapture quiet;
  Bytes none = {0, 0, 0, 0};
  net_recv::CGpPropRes props;
  ASSERT_TRUE(Accepts(props, none));  // count 0 still arrives
  EXPECT_TRUE(props.items.empty());

  Bytes two(4, 0);
  // The count sits at 0 and the records start at 4, each with a 4-byte id and a 4-byte time: 4 + 2
  // * 8 = 20 bytes.
  PutU16(two, 0, 2);
  PutU32(two, 4, 24);
  PutU32(two, 8, 100);
  PutU32(two, 12, 2);
  PutU32(two, 16, 3600);
  ASSERT_TRUE(Accepts(props, two));
  ASSERT_EQ(props.items.size(), 2u);
  EXPECT_EQ(props.items[1].nResID, 2);
  EXPECT_EQ(props.items[1].nTime, 3600);
  // Twelve bytes hold one record while the count still says 2, so the body no longer matches.
  two.resize(12);
  EXPECT_FALSE(Accepts(props, two));

  Bytes huge(4, 0);
  // A count this large would overflow a 32-bit multiplication by the record size, so the check
  // must not let a wrapped product match the four bytes present.
  PutU32(huge, 0, 0xFFFFFFFF);
  net_recv::CGpTaskListRet tasks;
  EXPECT_FALSE(Accepts(tasks, huge));
}

TEST(VariableBodies, WholeBodiesAreZeroFilledOrCut) {
  engine::LogCapture quiet;
  // The body ends before the reward table. A short record is accepted here, and the fields it does
  // not reach read as zero.
  Bytes room(12, 0);
  PutU32(room, 0, 31);
  PutU32(room, 8, 1001);
  net_recv::CGpMatchRoomInfo info;
  ASSERT_TRUE(Accepts(info, room));
  EXPECT_EQ(info.body.dwMatchID, 31u);
  EXPECT_EQ(info.body.lChannelID, 1001);
  EXPECT_EQ(info.body.szRewardTable[0], 0);

  Bytes stages(4 + 2 * 138, 0);
  PutU32(stages, 0, 99);  // claims more stages than it carries
  net_recv::CMatchProcessArr arr;
  ASSERT_TRUE(Accepts(arr, stages));
  // The stages are counted from the bytes that came, (280 - 4) / 138 = 2, and not from the claimed
  // 99.
  EXPECT_EQ(arr.StageCount(), 2u);
  ASSERT_TRUE(Accepts(arr, Bytes(6000, 0)));
  // The record has room for 36 stages: 4 + 36 * 138 = 4972 bytes. The rest of the 6000 is cut.
  EXPECT_EQ(arr.bodyLength, 4972u);
}

TEST(VariableBodies, OutCardCountMustFitTheBody) {
  engine::LogCapture quiet;
  Bytes play = {3, 0, 2, 0, 1, 0, 0x13, 0x23, 0x33};
  net_recv::CServerOutCard out;
  ASSERT_TRUE(Accepts(out, play));
  EXPECT_EQ(out.body.bCardCount, 3);
  EXPECT_EQ(out.body.wCurrentUser, 2);
  EXPECT_EQ(out.body.wOutCardUser, 1);
  EXPECT_EQ(out.body.bCardData[2], 0x33);
  // The slot after the last card received must be zero.
  EXPECT_EQ(out.body.bCardData[3], 0);
  Bytes noCards = {0, 0, 2, 0, 1, 0};
  EXPECT_TRUE(Accepts(out, noCards));  // taken; the handler ignores n = 0

  struct Bad {
    Bytes body;
    const char* why;
  } bad[] = {
      {{3, 0, 2, 0, 1, 0, 0x13, 0x23}, "fewer cards than counted"},
      {{21, 0, 2, 0, 1, 0}, "more than a hand"},
      {{1, 0, 2}, "no whole head"},
  };
  for (const Bad& b : bad) {
    Bytes body = b.body;
    // The 21 cards are really supplied here, so the body agrees with its count and only the limit
    // on the hand can refuse it.
    if (body[0] == 21) body.resize(6 + 21, 0x11);
    EXPECT_FALSE(Accepts(out, body)) << b.why;
  }

  // This form has a fixed size whatever the count: a 6-byte head, 20 held cards from 6 and their
  // 20 readings from 26.
  Bytes lz(46, 0);
  lz[0] = 2;
  lz[6] = 0x0A;
  lz[26] = 0x07;
  net_recv::lz_CServerOutCard lzOut;
  ASSERT_TRUE(Accepts(lzOut, lz));
  EXPECT_EQ(lzOut.body.bCardData[0], 0x0A);
  EXPECT_EQ(lzOut.body.bChangeCardData[0], 0x07);
  // The length is still right, but 21 exceeds the 20 slots of each array.
  lz[0] = 21;
  EXPECT_FALSE(Accepts(lzOut, lz));
}

TEST(VariableBodies, GameSceneIsReadByStatusRecord) {
  engine::LogCapture quiet;
  Bytes scene(88, 0);
  PutU16(scene, 0, 1);       // landlord chair
  PutU32(scene, 4, 20);      // base score
  scene[8] = 3;              // multiple
  PutU16(scene, 10, 2);      // next chair
  scene[15] = 0x31;          // first card of chair 0
  scene[78] = 1;             // trustee of chair 0
  net_recv::CGfGameScene msg;
  ASSERT_TRUE(Accepts(msg, scene));
  // The caller chooses the record type, and ReadAs compares its size with the bytes received: 88
  // fits this one.
  CMD_S_StatusDoubleScore ds{};
  ASSERT_TRUE(msg.ReadAs(ds));
  EXPECT_EQ(ds.wLandUser, 1);
  EXPECT_EQ(ds.lBaseScore, 20);
  EXPECT_EQ(ds.bLandScore, 3);
  EXPECT_EQ(ds.wCurrentUser, 2);
  EXPECT_EQ(ds.bCardData[0][0], 0x31);
  EXPECT_EQ(ds.bUserTrustee[0], 1);
  CMD_S_StatusPlay play{};
  EXPECT_FALSE(msg.ReadAs(play));  // 112 bytes expected, 88 came
}

}  // namespace
