// The card recorder of a player who comes back to a running hand: the server's played-cards
// summary after the restored scene sets every counter to what the player has seen — every
// card played, the own hand, and the bottom cards the landlord still holds — taken off a
// full deck, each card once. A fixed deal at a real ddz-server; both tables.
#include <algorithm>
#include <string>
#include <vector>

#include "FixedDealTable.h"
#include "base/CMessageCenter.h"
#include "database/CCardRecordData.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/extras/CCardRecordLayer.h"

namespace table_test {
namespace {

using namespace card;
using Cards = std::vector<uint8_t>;

// The player holds every 7 (the wildcard rank at the wildcard table) and leads a single 3
// on each own turn, so no play of the others involves the wildcard.
FixedDeal Deal() {
  FixedDeal deal;
  // clang-format off
  deal.own = {7 | D, 7 | C, 7 | H, 7 | S, 3 | D, 3 | C, 3 | H, 3 | S, 4 | D, 4 | C,
              9 | D, 10 | D, 11 | D, 12 | D, 13 | D, 1 | D, 2 | D};
  deal.next = {4 | H, 5 | D, 5 | C, 6 | D, 6 | C, 8 | D, 8 | C, 9 | C, 10 | C, 11 | C,
               12 | C, 13 | C, 1 | C, 2 | C, 5 | H, 6 | H, kSmallJoker};
  deal.bottom = {8 | H, 9 | H, 10 | H};
  // clang-format on
  deal.wildcardRank = 7;
  return deal;
}

class RecorderAfterReturn : public AtBothTables<FixedDealTable> {
 protected:

  void Notify(CNotification* n) override {
    if (n->id == EN_NOTIFY_OUT_CARD && watchPlays_) {
      const CGameTable& table = CLandlordGame::Game()->GetGameTable();
      const int count = std::min<int>(table.m_bTurnCardCount, CGameTable::kMaxHandCards);
      Cards cards(table.m_bTurnCardData, table.m_bTurnCardData + count);
      if (table.m_wLastOutUser == CLandlordGame::Game()->MeGameInfo()->wChairID) {
        own_.insert(own_.end(), cards.begin(), cards.end());
      } else {
        others_.insert(others_.end(), cards.begin(), cards.end());
      }
      return;
    }
    FixedDealTable::Notify(n);
  }

  // The recorder privilege, as the props answer gives it after a purchase.
  static void GivePrivilege() {
    CPropsData::getInstance()->setUserProps({tagUserRes{CPropsData::kPropCardRecorder, 86400}});
  }

  std::string Counter(int index) const {
    engine::ui::Widget* bottom = Table()->widget("bottom");
    auto* recorder = dynamic_cast<CCardRecordLayer*>(bottom->getChildByTag(CCardRecordLayer::kTag).get());
    if (recorder == nullptr || recorder->panel() == nullptr) return "<no recorder>";
    auto label = recorder->panel()->getChildByName("lab_" + std::to_string(index));
    auto* text = dynamic_cast<engine::ui::Text*>(label.get());
    if (text == nullptr) return "<no lab_" + std::to_string(index) + ">";
    return text->isVisible() ? text->getText() : "hidden";
  }

  bool watchPlays_ = false;
  Cards own_, others_;  // the plays seen before the cut
};

int RankIndex(uint8_t card) { return (card & 0x0F) - 1; }

TEST_P(RecorderAfterReturn, ShowsTheDeckLessEverythingSeenAfterTheSummary) {
  const FixedDeal deal = Deal();
  FixFirstDeal(deal);
  watchPlays_ = true;
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(DealFixed());
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_OUT_CARD, this);

  // The player calls, leads a single 3 on each own turn, and the connection is cut on the
  // first own turn after the others have played.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (gameEnds_ > 0) return true;
        for (const char* decide : {"btn_call_1", "btn_grab_0", "btn_grab_1", "btn_start_0"}) {
          if (Shown(decide)) driver.tap(decide);
        }
        if (!OwnTurnToPlay()) return false;
        if (!others_.empty()) return true;
        UIPoker* hand = Table()->handView();
        for (const auto& c : hand->cards()) {
          if ((c.poker().toByte() & 0x0F) == 3) {
            hand->unSelectAllCard();
            hand->setSelectedCard(std::vector<tagPoker>{c.poker()});
            break;
          }
        }
        const size_t before = hand->getCardCount();
        driver.tap("btn_play");
        RunUntil([&] { return hand->getCardCount() < before || gameEnds_ > 0; }, 5);
        return false;
      },
      120))
      << server_.LogTail();
  ASSERT_EQ(gameEnds_, 0) << "the hand ended before the cut";
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_OUT_CARD, this);
  watchPlays_ = false;
  ASSERT_FALSE(others_.empty());

  const CGameTable& model = CLandlordGame::Game()->GetGameTable();
  const uint16_t me = CLandlordGame::Game()->MeGameInfo()->wChairID;
  const bool ownBottom = model.m_wBankerUser == me;
  ASSERT_TRUE(AskServer("testdropconnection?userID=" +
                        std::to_string(CGamePlayer::getInstance()->CurrentUserID())) != "");
  ASSERT_TRUE(RunUntil([&] { return returns_ > 0 || gameEnds_ > 0; }, 90)) << server_.LogTail();
  ASSERT_GT(returns_, 0) << "the hand ended before the connection came back";
  StepGameTime(0.2f);

  // What the player has seen, from the deal and the plays watched before the cut.
  Cards hand = deal.own;
  if (ownBottom) hand.insert(hand.end(), deal.bottom.begin(), deal.bottom.end());
  for (uint8_t c : own_) {
    auto held = std::find(hand.begin(), hand.end(), c);
    ASSERT_NE(held, hand.end()) << "the player played a card it was not dealt: " << int(c);
    hand.erase(held);
  }
  Cards played = own_;
  played.insert(played.end(), others_.begin(), others_.end());
  int expected[CCardRecordData::kRankCount];
  for (int i = 0; i < CCardRecordData::kRankCount; ++i) expected[i] = i < 13 ? 4 : 1;
  for (uint8_t c : hand) --expected[RankIndex(c)];
  for (uint8_t c : played) --expected[RankIndex(c)];
  for (uint8_t c : deal.bottom) {
    const bool counted = std::count(hand.begin(), hand.end(), c) + std::count(played.begin(), played.end(), c);
    if (!counted) --expected[RankIndex(c)];  // shown to every player, held by a robot
  }
  ASSERT_EQ(Table()->handView()->getCardCount(), hand.size()) << "the restored own hand";

  GivePrivilege();
  ASSERT_TRUE(driver.tap("btn_cardrec"));
  StepGameTime(0.1f);
  ASSERT_TRUE(Table()->recorder()->isPanelShown());
  std::string others;
  for (uint8_t c : others_) others += std::to_string(c & 0x0F) + " ";
  for (int i = 0; i < CCardRecordData::kRankCount; ++i) {
    const std::string want = expected[i] == 0 ? "hidden" : std::to_string(expected[i]);
    EXPECT_EQ(Counter(i), want) << "rank index " << i << "; the others played " << others;
  }
  Screenshot(std::string("recorder_after_return_") +
             (GetParam() == CLandlordGame::kKindWildcard ? "wildcard" : "classic") + ".png");
}

INSTANTIATE_TEST_SUITE_P(BothTables, RecorderAfterReturn,
                         ::testing::Values(CLandlordGame::kKindClassic, CLandlordGame::kKindWildcard),
                         [](const auto& info) {
                           return info.param == CLandlordGame::kKindClassic ? "Classic" : "Wildcard";
                         });

}  // namespace
}  // namespace table_test
