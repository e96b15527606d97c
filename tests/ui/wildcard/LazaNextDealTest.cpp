// The wildcard of one deal has no say in the next: after a whole hand whose wildcard rank
// was 4, the next deal (wildcard 9, not yet revealed) is sorted plainly, so its three 4s
// come after the higher cards instead of first, and no card wears the wildcard face.
#include <string>
#include <vector>

#include "FixedDealTable.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "game/LazaScene.h"
#include "logic/CGameLogic.h"

namespace table_test {
namespace {

using namespace card;

// The player calls and leads every trick: the robots never call and answer only with
// bombs, and hold none (every 4, the wildcard, and both jokers are the player's).
FixedDeal FirstDeal() {
  FixedDeal deal;
  // clang-format off
  deal.own = {4 | D, 4 | C, 4 | H, 4 | S, kBigJoker, kSmallJoker, 3 | D, 3 | C, 3 | H, 3 | S,
              5 | D, 5 | C, 5 | H, 5 | S, 6 | D, 6 | C, 6 | H};
  deal.next = {7 | H, 8 | D, 8 | C, 9 | D, 9 | C, 10 | D, 10 | C, 11 | D, 11 | C, 12 | D,
               12 | C, 13 | D, 13 | C, 1 | D, 1 | C, 2 | D, 2 | C};
  deal.bottom = {6 | S, 7 | D, 7 | C};
  // clang-format on
  deal.wildcardRank = 4;
  deal.bombingRobots = true;
  return deal;
}

FixedDeal SecondDeal() {
  FixedDeal deal;
  // clang-format off
  deal.own = {4 | D, 4 | C, 4 | H, 2 | D, 2 | C, 2 | H, 1 | D, 13 | D, 12 | D, 11 | D, 10 | D,
              8 | D, 7 | D, 6 | D, 5 | D, 3 | D, 3 | C};
  deal.next = {1 | C, 1 | H, 13 | C, 13 | H, 12 | C, 12 | H, 11 | C, 11 | H, 10 | C, 10 | H,
               9 | D, 9 | C, 8 | C, 8 | H, 7 | C, 7 | H, 6 | C};
  deal.bottom = {4 | S, 2 | S, 3 | H};
  // clang-format on
  deal.wildcardRank = 9;
  return deal;
}

class WildcardNextDeal : public FixedDealTable {};

TEST_F(WildcardNextDeal, IsSortedWithoutThePreviousWildcard) {
  FixFirstDeal(FirstDeal());
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(DealFixed());
  LazaScene* table = Laza();
  ASSERT_NE(table, nullptr);
  UIPoker* hand = table->handView();
  ASSERT_NE(hand, nullptr);

  // The first hand, played out with hints (or the lowest card when no hint comes).
  ASSERT_TRUE(RunUntil(
      [&] {
        if (gameEnds_ > 0) return true;
        if (Shown("btn_call_1")) driver.tap("btn_call_1");
        if (Shown("btn_grab_1")) driver.tap("btn_grab_1");
        if (!OwnTurnToPlay() || !table->isCountdownRunning() || table->isGameStartPending())
          return false;
        const size_t before = hand->getCardCount();
        driver.tap("btn_help");
        if (hand->getSelectedCardCnt() == 0 && before > 0) {
          hand->setSelectedCard(std::vector<tagPoker>{hand->cards().back().poker()});
        }
        driver.tap("btn_play");
        if (table->readingChoice().IsOpen()) driver.tap(*table->readingChoice().Button(0));
        RunUntil([&] { return hand->getCardCount() < before || gameEnds_ > 0; }, 5);
        return false;
      },
      120))
      << "the first hand never ended\n"
      << server_.LogTail();
  ASSERT_EQ(CLandlordGame::Game()->GetGameTable().m_bLzCard & 0x0F, 4);

  // The next deal, once the player is ready.
  const std::string query = SecondDeal().Query(CGamePlayer::getInstance()->CurrentUserID());
  ASSERT_NE(AskServer(query).find("\"ErrorCode\":0"), std::string::npos);
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Shown("btnready")) driver.tap("btnready");
        return deals_ > 1 && Shown("btn_call_1");  // the deal is laid out and sorted
      },
      60))
      << server_.LogTail();
  ASSERT_EQ(hand->getCardCount(), 17u);
  std::vector<int> values;
  for (const tagMyNode& card : hand->cards()) {
    EXPECT_FALSE(card.has(PK_FLAG_LAIZI)) << "no wildcard before the reveal";
    values.push_back(CGameLogic::Logic()->GetCardLogicValue(card.poker().toByte()));
  }
  // 2 2 2 A K Q J 10 8 7 6 5 4 4 4 3 3.
  const std::vector<int> expected = {15, 15, 15, 14, 13, 12, 11, 10, 8, 7, 6, 5, 4, 4, 4, 3, 3};
  EXPECT_EQ(values, expected);
}

}  // namespace
}  // namespace table_test
