// The wildcard table played as a player would, through the widgets, against a real
// ddz-server running a wildcard room (the whole hand on a fixed deal): the reveal of the wildcard
// rank, a play whose wildcard has one reading (sent at once), a play that reads two ways (the
// player picks the soft bomb, which does not double the multiple), a refused play, hints, the
// result with the reveal's card hidden at the end, and a connection cut mid-hand and restored.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FixedDealTable.h"
#include "WildcardScreenshots.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "table/CLzPlayDecider.h"
#include "game/LazaLayer.h"
#include "game/LazaScene.h"

namespace table_test {
namespace {

const CGameTable& Model() { return CLandlordGame::Game()->GetGameTable(); }
int WildcardRank() { return Model().m_bLzCard & 0x0F; }

std::string TextOf(GameScene& table, const std::string& name) {
  auto* label = dynamic_cast<engine::ui::Text*>(table.widget(name));
  return label ? label->getText() : std::string();
}

std::vector<int> WildcardFaces(const UIPoker& view) {
  std::vector<int> at;
  for (size_t i = 0; i < view.cards().size(); ++i)
    if (view.cards()[i].has(PK_FLAG_LAIZI)) at.push_back(static_cast<int>(i));
  return at;
}

// Indexes of hand cards that, selected while leading, read the way `wanted` says: one
// reading (a wildcard beside a card of another rank), or two (a triple and a wildcard, or
// a pair and two wildcards).
std::optional<std::vector<size_t>> FindSelection(const UIPoker& hand, size_t readings) {
  const int rank = WildcardRank();
  std::vector<size_t> wild;
  std::vector<std::vector<size_t>> byRank(16);
  for (size_t i = 0; i < hand.cards().size(); ++i) {
    const tagMyNode& c = hand.cards()[i];
    if (c.color <= 3 && c.value + 1 == rank) {
      wild.push_back(i);
    } else if (c.color <= 3) {
      byRank[c.value].push_back(i);
    }
  }
  if (wild.empty()) return std::nullopt;
  for (const auto& group : byRank) {
    if (readings == 1 && group.size() == 1) return std::vector<size_t>{group[0], wild[0]};
    if (readings == 2 && group.size() == 3)
      return std::vector<size_t>{group[0], group[1], group[2], wild[0]};
    if (readings == 2 && group.size() == 2 && wild.size() >= 2)
      return std::vector<size_t>{group[0], group[1], wild[0], wild[1]};
  }
  return std::nullopt;
}

size_t Wildcards(const UIPoker& hand) {
  size_t n = 0;
  for (const tagMyNode& c : hand.cards())
    n += c.color <= 3 && c.value + 1 == WildcardRank() ? 1 : 0;
  return n;
}

// The player, first to call, holds two wildcard fives, the triple 8-8-8, single cards and
// the strong cards; the robots' hands are too weak to grab, so the player leads.
FixedDeal WholeHandDeal() {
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
  deal.firstChair = 0;
  return deal;
}

// The next player, a robot and first to call, holds the jokers, the 2s and the aces; the
// player holds small cards and declines, so a robot is the landlord.
FixedDeal RobotLandlordDeal() {
  using namespace card;
  FixedDeal deal;
  // clang-format off
  deal.next = {kBigJoker, kSmallJoker, 2 | D, 2 | C, 2 | H, 2 | S, 1 | D, 1 | C, 1 | H,
               1 | S, 13 | D, 13 | C, 13 | H, 13 | S, 12 | D, 12 | C, 12 | H};
  deal.own = {3 | D, 3 | C, 3 | H, 4 | D, 4 | C, 4 | H, 6 | D, 6 | C, 7 | D,
              7 | C, 8 | D, 8 | C, 9 | D, 9 | C, 10 | D, 10 | C, 11 | D};
  deal.bottom = {3 | S, 4 | S, 6 | H};
  // clang-format on
  deal.wildcardRank = 5;
  deal.firstChair = 1;
  return deal;
}

class WildcardTable : public FixedDealTable {
 protected:
  // The tests without a fixed deal play seed 14's.
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = FixedDealTable::Options();
    o.seed = 14;
    return o;
  }

  void Select(UIPoker& hand, const std::vector<size_t>& at) {
    hand.unSelectAllCard();
    std::vector<tagPoker> cards;
    for (size_t i : at) cards.push_back(hand.cards()[i].poker());
    hand.setSelectedCard(cards);
  }
};

TEST_F(WildcardTable, WholeHandWithTheRevealReadingsAChoiceAndTheResult) {
  FixFirstDeal(WholeHandDeal());
  ASSERT_TRUE(EnterClassicTable()) << "the wildcard table never dealt\n" << server_.LogTail();
  ASSERT_TRUE(DealFixed());
  LazaScene* table = Laza();
  ASSERT_NE(table, nullptr) << "the wildcard room runs the wildcard table";
  UIPoker* hand = table->handView();
  ASSERT_NE(hand, nullptr);

  bool revealSeen = false, singleSent = false, choiceMade = false, refused = false;
  int ownPlays = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (gameEnds_ > 0) return true;
        if (Shown("btn_call_1")) driver.tap("btn_call_1");
        if (Shown("btn_grab_1")) driver.tap("btn_grab_1");
        if (!revealSeen && table->revealLayer() != nullptr) {
          revealSeen = true;
          // The reel stops on the real rank; the game start waits for the reveal.
          EXPECT_EQ(table->revealLayer()->reelRanks()[5], WildcardRank());
          EXPECT_TRUE(table->isGameStartPending());
          EXPECT_FALSE(Shown("btn_play"));
          StepGameTime(1.2f);
          EXPECT_TRUE(driver.saveScreenshot(WildcardScreenshot("wildcard_reveal.png")));
          StepGameTime(1.9f);
          EXPECT_FALSE(table->isGameStartPending());
          // Every card of the wildcard rank wears the wildcard face, wildcards first.
          bool wildSeen = false, otherSeen = false;
          for (const tagMyNode& c : hand->cards()) {
            const bool wild = c.color <= 3 && c.value + 1 == WildcardRank();
            EXPECT_EQ(c.has(PK_FLAG_LAIZI), wild);
            if (wild) {
              EXPECT_FALSE(otherSeen) << "a wildcard after other cards";
            }
            wildSeen |= wild;
            otherSeen |= !wild;
          }
          (void)wildSeen;
          return false;
        }
        if (!OwnTurnToPlay() || !table->isCountdownRunning() || table->isGameStartPending())
          return false;
        const bool leading = Model().m_bTurnCardCount == 0;
        const size_t before = hand->getCardCount();
        if (leading && !refused && before >= 4) {
          // Two cards of different ranks, neither a wildcard nor a joker: no play.
          std::vector<size_t> plain;
          for (size_t i = 0; i < hand->cards().size(); ++i) {
            const tagMyNode& c = hand->cards()[i];
            if (c.color <= 3 && c.value + 1 != WildcardRank()) plain.push_back(i);
          }
          if (plain.size() >= 2 &&
              hand->cards()[plain.front()].value != hand->cards()[plain.back()].value) {
            Select(*hand, {plain.front(), plain.back()});
            driver.tap("btn_play");
            EXPECT_TRUE(Shown("imgnoreasonable"));
            EXPECT_TRUE(Shown("btn_play"));
            EXPECT_EQ(hand->getCardCount(), before);
            refused = true;
          }
        }
        // With one wildcard only, the single reading comes first only when no choice is there.
        const bool singleFirst = !singleSent && FindSelection(*hand, 1) &&
                                 (Wildcards(*hand) >= 2 || !FindSelection(*hand, 2));
        if (leading && !choiceMade && !singleFirst) {
          if (auto at = FindSelection(*hand, 2)) {
            Select(*hand, *at);
            const std::string multipleBefore = TextOf(*table, "imgnum_portion");
            driver.tap("btn_play");
            CLzReadingChoice& choice = table->readingChoice();
            EXPECT_TRUE(choice.IsOpen()) << "two readings open the choice";
            EXPECT_TRUE(choice.Button(0)->isVisible());
            EXPECT_TRUE(choice.Button(1)->isVisible());
            EXPECT_FALSE(choice.Button(2)->isVisible());
            EXPECT_FALSE(hand->isTouchEnabled());
            StepGameTime(0.3f);
            EXPECT_TRUE(driver.saveScreenshot(WildcardScreenshot("wildcard_choice.png")));
            // The button whose reading is the soft bomb.
            int bomb = -1;
            CLzPlayDecider decider(CLandlordGame::Game()->GetGameLogiclz());
            const LzCards held = [&] {
              std::vector<tagPoker> sel;
              hand->getSelectedCard(sel);
              LzCards h;
              for (const tagPoker& p : sel) h.cards[h.count++] = p.toByte();
              return h;
            }();
            for (int i = 0; i < 2; ++i) {
              LzCards r;
              for (const tagMyNode& c : choice.View(i)->cards())
                r.cards[r.count++] = c.poker().toByte();
              if (decider.SpecificType(r, held) == LCT_SoftBomb) bomb = i;
            }
            EXPECT_GE(bomb, 0) << "one of the two readings is the soft bomb";
            if (bomb < 0) return false;
            size_t wildcards = 0;
            for (size_t i : *at) wildcards += hand->cards()[i].value + 1 == WildcardRank() ? 1 : 0;
            EXPECT_EQ(WildcardFaces(*choice.View(bomb)).size(), wildcards);
            driver.tap(*choice.Button(bomb));
            EXPECT_FALSE(choice.IsOpen());
            EXPECT_TRUE(hand->isTouchEnabled());
            EXPECT_TRUE(
                RunUntil([&] { return hand->getCardCount() < before || gameEnds_ > 0; }, 10));
            if (UIPoker* played = table->playedView(0)) {
              EXPECT_EQ(played->getCardCount(), 4u);
              EXPECT_EQ(WildcardFaces(*played).size(), wildcards)
                  << "faces where wildcards stood in";
            }
            EXPECT_EQ(TextOf(*table, "imgnum_portion"), multipleBefore)
                << "a soft bomb does not double";
            choiceMade = true;
            ++ownPlays;
            return false;
          }
        }
        if (leading && !singleSent) {
          if (auto at = FindSelection(*hand, 1)) {
            Select(*hand, *at);
            driver.tap("btn_play");
            EXPECT_FALSE(table->readingChoice().IsOpen()) << "one reading is sent at once";
            EXPECT_TRUE(
                RunUntil([&] { return hand->getCardCount() < before || gameEnds_ > 0; }, 10));
            if (UIPoker* played = table->playedView(0)) {
              EXPECT_EQ(played->getCardCount(), 2u);
              if (played->cards().size() == 2) {
                EXPECT_EQ(played->cards()[0].value, played->cards()[1].value) << "shown as a pair";
              }
              EXPECT_EQ(WildcardFaces(*played).size(), 1u) << "the wildcard's card wears its face";
            }
            singleSent = true;
            ++ownPlays;
            return false;
          }
        }
        // Otherwise the first hint; a choice it opens takes its first reading.
        driver.tap("btn_help");
        std::vector<tagPoker> picked;
        hand->getSelectedCard(picked);
        if (picked.empty()) return false;  // nothing beats the table: the hint passed
        driver.tap("btn_play");
        if (table->readingChoice().IsOpen()) driver.tap(*table->readingChoice().Button(0));
        if (RunUntil([&] { return hand->getCardCount() < before || gameEnds_ > 0; }, 10))
          ++ownPlays;
        return false;
      },
      300))
      << "no end of the hand\n"
      << server_.LogTail();
  EXPECT_TRUE(revealSeen);
  EXPECT_GT(ownPlays, 0);
  EXPECT_TRUE(singleSent) << "no lead with a wildcard beside a single card came up";
  EXPECT_TRUE(choiceMade) << "no lead with a two-way reading came up";
  EXPECT_TRUE(refused);

  // The result; the reveal's card stays until the delayed end of the hand.
  EXPECT_TRUE(RunUntil([&] { return Shown("panel_endscore0"); }, 5));
  StepGameTime(0.3f);
  EXPECT_TRUE(driver.saveScreenshot(WildcardScreenshot("wildcard_result.png")));
  ASSERT_NE(table->revealLayer(), nullptr);
  auto last = engine::ui::findWidget(table->revealLayer()->root().get(), "lastCard");
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->isVisible());
  StepGameTime(6.5f);
  EXPECT_FALSE(last->isVisible()) << "the delayed end hides the wildcard card";
  for (const tagMyNode& c : hand->cards()) EXPECT_FALSE(c.has(PK_FLAG_LAIZI));
}

// A robot landlord plays a moment after the game start, while the reveal still spins: the
// waiting game start runs first, so the play finds the hands and the countdown set up.
TEST_F(WildcardTable, APlayDuringTheRevealRunsTheWaitingGameStartFirst) {
  FixFirstDeal(RobotLandlordDeal());
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(DealFixed());
  LazaScene* table = Laza();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Shown("btn_call_0")) driver.tap("btn_call_0");
        if (Shown("btn_grab_0")) driver.tap("btn_grab_0");
        return table->revealLayer() != nullptr;
      },
      90))
      << server_.LogTail();
  const uint16_t own = CLandlordGame::Game()->MeGameInfo()->wChairID;
  ASSERT_NE(Model().m_wBankerUser, own) << "the deal makes a robot the landlord";
  EXPECT_TRUE(table->isGameStartPending());
  ASSERT_TRUE(RunUntil([&] { return Model().m_bTurnCardCount > 0 || gameEnds_ > 0; }, 10));
  EXPECT_FALSE(table->isGameStartPending());
  const uint16_t seat = static_cast<uint16_t>((Model().m_wLastOutUser + 3 - own) % 3);
  EXPECT_EQ(table->playedView(seat)->getCardCount(), Model().m_bTurnCardCount);
  for (const tagMyNode& c : table->handView()->cards()) {
    EXPECT_EQ(c.has(PK_FLAG_LAIZI), c.color <= 3 && c.value + 1 == WildcardRank());
  }
  EXPECT_TRUE(table->isCountdownRunning());
  auto last = engine::ui::findWidget(table->revealLayer()->root().get(), "lastCard");
  ASSERT_TRUE(last);
  EXPECT_FALSE(last->isVisible()) << "the reveal goes on over the play";
}

TEST_F(WildcardTable, ACutConnectionRestoresTheHandWithTheWildcardMarks) {
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  LazaScene* table = Laza();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Shown("btn_call_1")) driver.tap("btn_call_1");
        if (Shown("btn_grab_0")) driver.tap("btn_grab_0");
        return CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING &&
               !table->isGameStartPending() && table->revealLayer() != nullptr &&
               OwnTurnToPlay();
      },
      90))
      << server_.LogTail();
  // Cut on the own turn: the server waits for this player (its turn time-out is far longer
  // than a reconnection), so the hand is still running when the connection comes back.
  const int rank = WildcardRank();
  const int endsBefore = gameEnds_;
  const uint32_t userId = CGamePlayer::getInstance()->CurrentUserID();
  ASSERT_NE(AskServer("testdropconnection?userID=" + std::to_string(userId)), "");
  ASSERT_TRUE(RunUntil([&] { return returns_ > 0 || gameEnds_ > endsBefore; }, 90))
      << server_.LogTail();
  ASSERT_GT(returns_, 0) << "the hand ended before the connection came back";
  table = Laza();
  ASSERT_NE(table, nullptr);
  StepGameTime(0.1f);
  EXPECT_EQ(WildcardRank(), rank) << "the restored table names the same wildcard";
  const uint16_t own = CLandlordGame::Game()->MeGameInfo()->wChairID;
  UIPoker* hand = table->handView();
  ASSERT_EQ(hand->getCardCount(), Model().m_vwPlayingCardsCount[own]);
  for (const tagMyNode& c : hand->cards()) {
    EXPECT_EQ(c.has(PK_FLAG_LAIZI), c.color <= 3 && c.value + 1 == rank);
  }
  ASSERT_TRUE(Shown("lzCard")) << "the wildcard rank is shown in the tool bar";
  auto face = engine::ui::findWidgetAs<engine::ui::ImageView>(table->widget("lzCard"), "lzValue");
  ASSERT_TRUE(face);
  EXPECT_EQ(face->getImage().getName(), LazaLayer::facePath(rank));
  if (Model().m_bTurnCardCount > 0 && Model().m_wLastOutUser < 3) {
    const uint16_t seat = static_cast<uint16_t>((Model().m_wLastOutUser + 3 - own) % 3);
    EXPECT_EQ(table->playedView(seat)->getCardCount(), Model().m_bTurnCardCount)
        << "the last play is shown again";
  }
  EXPECT_TRUE(Shown("btntrust"));
}

}  // namespace
}  // namespace table_test
