// The table's chat relay: two players at one table hear each other's texts and emotions
// with the sender the connection proves; a text of 129 bytes, an empty one and one whose
// length field lies are not relayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerHarness.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/RoomRecords.h"

using namespace ddztest;

namespace {

constexpr uint16_t kClassicRoom = 101;

// Sits anywhere; the own chair or 0xFFFF.
uint16_t Sit(TestClient& client, uint32_t userId) {
  CMD_GR_UserSitReq sit{};
  sit.wTableID = 0xFFFF;
  sit.wChairID = 0xFFFF;
  if (!client.Send(8, 1, &sit, 5)) return 0xFFFF;
  for (int i = 0; i < 50; ++i) {
    auto status = client.WaitFor(8, 101);
    if (!status) return 0xFFFF;
    const auto s = status->As<CMD_GR_UserStatus>();
    if (s.dwUserID == userId && s.cbUserStatus == 2) return s.wChairID;
  }
  return 0xFFFF;
}

std::vector<uint8_t> Chat(const std::string& text, uint16_t lengthField, uint32_t claimedSender) {
  CMD_GF_UserChatHead head{};
  head.wChatLength = lengthField;
  head.dwSendUserID = claimedSender;
  std::vector<uint8_t> body(sizeof head + text.size());
  std::memcpy(body.data(), &head, sizeof head);
  std::memcpy(body.data() + sizeof head, text.data(), text.size());
  return body;
}

// The next game-frame message (main 23) within the time-out.
std::optional<Packet> NextOfTable(TestClient& client) {
  for (int i = 0; i < 40; ++i) {
    auto p = client.Next(2000);
    if (!p) return std::nullopt;
    if (p->main == 23 && (p->sub == 200 || p->sub == 201)) return p;
  }
  return std::nullopt;
}

}  // namespace

TEST(RoomChat, TheTableHearsTextsUpTo128BytesAndEmotionsFromTheRealSender) {
  ddzserver::ServicesOptions options = FastOptions();
  options.robotsPerTable = 0;  // the two players stay alone at their table
  ServerHarness server(options);
  TestClient a, b;
  uint32_t idA = 0, idB = 0;
  ASSERT_TRUE(a.Connect(server.Port()) && RegisterGuest(a, "User_ChatA", Digest('a'), &idA));
  ASSERT_TRUE(b.Connect(server.Port()) && RegisterGuest(b, "User_ChatB", Digest('b'), &idB));
  ASSERT_TRUE(EnterRoom(a, kClassicRoom, idA, Digest('a')));
  ASSERT_TRUE(EnterRoom(b, kClassicRoom, idB, Digest('b')));
  const uint16_t chairA = Sit(a, idA);
  ASSERT_NE(chairA, 0xFFFF);
  ASSERT_NE(Sit(b, idB), 0xFFFF);

  const std::string longest(128, 'x');
  auto good = Chat(longest, 128, idB);  // claims to be B
  ASSERT_TRUE(a.Send(23, 200, good.data(), good.size()));
  auto heard = NextOfTable(b);
  ASSERT_TRUE(heard);
  ASSERT_EQ(heard->sub, 200);
  const auto head = heard->As<CMD_GF_UserChatHead>();
  EXPECT_EQ(head.dwSendUserID, idA) << "the sender is who the connection is";
  EXPECT_EQ(head.wChatLength, 128);
  EXPECT_EQ(std::string(heard->body.begin() + sizeof head, heard->body.end()), longest);

  for (const auto& bad : {Chat(std::string(129, 'y'), 129, idA), Chat("", 0, idA),
                          Chat("short", 200, idA)}) {
    ASSERT_TRUE(a.Send(23, 200, bad.data(), bad.size()));
  }
  CMD_GF_UserFun fun{2, 111};  // a forged chair
  ASSERT_TRUE(a.SendRecord(23, 201, fun));
  heard = NextOfTable(b);
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->sub, 201) << "none of the refused texts came through";
  EXPECT_EQ(heard->As<CMD_GF_UserFun>().wFunID, 111);
  EXPECT_EQ(heard->As<CMD_GF_UserFun>().wChairID, chairA);
}
