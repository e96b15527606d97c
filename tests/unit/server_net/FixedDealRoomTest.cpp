// A deal fixed for a user before it sits reaches the table it sits at, turned to its chair.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ServerHarness.h"
#include "logic/CGameLogic.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/LandlordRecords.h"
#include "protocol/records/RoomRecords.h"

using namespace ddztest;

namespace {

constexpr uint16_t kWildcardRoom = 201;

uint16_t SitAndReady(TestClient& client, uint32_t userId, uint16_t chair) {
  CMD_GR_UserSitReq sit{};
  sit.wTableID = 0;
  sit.wChairID = chair;
  sit.cbPassLen = 1;
  if (!client.Send(8, 1, &sit, 6)) return 0xFFFF;
  for (int i = 0; i < 50; ++i) {
    auto status = client.WaitFor(8, 101);
    if (!status) return 0xFFFF;
    const auto s = status->As<CMD_GR_UserStatus>();
    if (s.dwUserID != userId || s.cbUserStatus != 2) continue;
    CMD_GF_Info info{};
    client.SendRecord(23, 1, info);
    client.Send(23, 2, nullptr, 0);
    return s.wChairID;
  }
  return 0xFFFF;
}

TEST(FixedDealRoom, TheUsersOwnHandAndTheFirstCallerCountFromItsChair) {
  ServerHarness server;
  TestClient client;
  ASSERT_TRUE(client.Connect(server.Port()));
  uint32_t userId = 0;
  ASSERT_TRUE(RegisterGuest(client, "User_Fixed", Digest('f'), &userId));

  // The deck in its listed order: the user gets its last 17 cards in reverse.
  std::vector<uint8_t> deck(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54);
  std::reverse(deck.begin(), deck.end());
  ddzserver::FixedDeal fixed;
  ASSERT_EQ(CDealer::FromCards(deck.data(), 1, 6, fixed.cards), nullptr);
  server.OnServerThread([&] {
    server.Services().FixNextDeal(userId, fixed);
    return 0;
  });

  ASSERT_TRUE(EnterRoom(client, kWildcardRoom, userId, Digest('f')));
  // The last chair, so the turn really changes which rows go where.
  const uint16_t chair = SitAndReady(client, userId, 2);
  ASSERT_EQ(chair, 2);
  auto deal = client.WaitFor(17, 300);
  ASSERT_TRUE(deal);
  const auto cards = deal->As<CMD_S_SendAllCard>();
  std::vector<uint8_t> own(cards.bCardData[chair], cards.bCardData[chair] + 17);
  std::vector<uint8_t> expected(deck.begin(), deck.begin() + 17);
  std::sort(own.begin(), own.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(own, expected);
  EXPECT_EQ(cards.wCurrentUser, (chair + 1) % 3) << "the chair after the user calls first";
}

}  // namespace
