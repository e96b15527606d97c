// Trustee taking over when the player lets the turn run out, at both tables: the cards the
// player had raised come down (trustee picks its own), and at the wildcard table a reading
// choice still open is withdrawn.
#include <string>
#include <vector>

#include "FixedDealTable.h"
#include "database/CLandlordGame.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"

namespace table_test {
namespace {

// A card laid at rest sits at this height in the hand view; a raised one higher.
constexpr float kRestY = 110;

// The wildcard table's player, first to call, holds 8-8-8 and two wildcard fives among
// strong cards; the robots are too weak to grab, so the player leads.
FixedDeal LeadWithAChoice() {
  using namespace card;
  FixedDeal deal;
  // clang-format off
  deal.own = {5 | D, 5 | C, 8 | D, 8 | C, 8 | H, 3 | D, kBigJoker, kSmallJoker, 2 | D,
              2 | C, 2 | H, 1 | D, 1 | C, 13 | D, 12 | D, 11 | D, 10 | D};
  deal.next = {3 | C, 4 | D, 4 | C, 6 | D, 6 | C, 7 | D, 7 | C, 9 | D, 9 | C,
               10 | C, 11 | C, 12 | C, 13 | C, 1 | H, 2 | S, 5 | H, 8 | S};
  deal.bottom = {3 | S, 10 | S, 13 | S};
  // clang-format on
  deal.wildcardRank = 5;
  return deal;
}

class TrusteeTakesOver : public FixedDealTable, public ::testing::WithParamInterface<bool> {
 protected:
  bool Wildcard() const { return GetParam(); }
  uint16_t RoomKind() const override {
    return Wildcard() ? CLandlordGame::kKindWildcard : CLandlordGame::kKindClassic;
  }
  std::shared_ptr<engine::SceneNode> NewTableScene() const override {
    return Wildcard() ? LazaScene::scene() : GameScene::scene();
  }
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = FixedDealTable::Options();
    o.turnTimeoutS = 5;  // the first play's time runs out 7.5 s after the game start
    return o;
  }

  // Raises the selection the player leaves on the table: at the wildcard table 8-8-8 and a
  // wildcard, pressed to play, which opens the reading choice (three with one or a soft
  // bomb); at the classic table every card.
  void RaiseAndHesitate(GameScene& table, UIPoker& hand) {
    auto* laza = dynamic_cast<LazaScene*>(&table);
    if (laza == nullptr) {
      hand.selectAllCard();
      return;
    }
    std::vector<tagPoker> pick;
    bool wildcardTaken = false;
    for (const tagMyNode& c : hand.cards()) {
      if (c.color <= 3 && c.value + 1 == 8) pick.push_back(c.poker());
      if (c.color <= 3 && c.value + 1 == 5 && !wildcardTaken) {
        pick.push_back(c.poker());
        wildcardTaken = true;
      }
    }
    hand.setSelectedCard(pick);
    driver.tap("btn_play");
    EXPECT_TRUE(laza->readingChoice().IsOpen()) << "8-8-8 and a wildcard read two ways";
  }
};

TEST_P(TrusteeTakesOver, RaisedCardsComeDownWhenTheTurnRunsOut) {
  if (Wildcard()) FixFirstDeal(LeadWithAChoice());
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  GameScene* table = Table();
  ASSERT_NE(table, nullptr);
  UIPoker* hand = table->handView();
  ASSERT_NE(hand, nullptr);
  auto* laza = dynamic_cast<LazaScene*>(table);
  // Raised again whenever the hand was laid anew before the time ran out.
  int raisedWhenTrusteeCame = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const char* button : {"btn_call_1", "btn_grab_1", "btn_start_0"}) {
          if (Shown(button)) driver.tap(button);
        }
        if (table->isOwnTrustee()) return true;
        if (OwnTurnToPlay() && table->isCountdownRunning() && hand->getSelectedCardCnt() == 0 &&
            !(laza && (laza->isGameStartPending() || laza->readingChoice().IsOpen()))) {
          RaiseAndHesitate(*table, *hand);
        }
        raisedWhenTrusteeCame = hand->getSelectedCardCnt();
        return false;
      },
      60))
      << "the turn never ran out into trustee\n"
      << server_.LogTail();
  ASSERT_GT(raisedWhenTrusteeCame, 0) << "no card was raised when trustee took over";
  StepGameTime(0.5f);  // the lowering moves end
  EXPECT_EQ(hand->getSelectedCardCnt(), 0);
  for (const tagMyNode& card : hand->cards()) {
    EXPECT_FALSE(card.has(PK_FLAG_SELECTED));
    EXPECT_FLOAT_EQ(card.background->getPositionY(), kRestY);
  }
  EXPECT_FALSE(hand->isTouchEnabled());
  if (laza) {
    EXPECT_FALSE(laza->readingChoice().IsOpen()) << "trustee withdraws the choice";
  }
}

INSTANTIATE_TEST_SUITE_P(BothTables, TrusteeTakesOver, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Wildcard" : "Classic");
                         });

}  // namespace
}  // namespace table_test
