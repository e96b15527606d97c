// A quick match played end to end against a real ddz-server with a short match clock:
// the player finds it on the lobby's match page, enters its room from the information
// layer, signs up on the rank layer, and once robots have filled the field the client
// plays its hands by itself (trustee) through the stages to the result. On the way the
// ranking is asked for and shown with the own row first; a promotion to the final shows in
// the tips line and the stage bar; the result shows the final rank and, for a prize rank,
// the prize. The server's ledger holds the fee once and the prize once.
#include <algorithm>
#include <memory>
#include <string>

#include "LobbyFixture.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/MatchData.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "match/MatchInfoLayer.h"
#include "match/MatchRankLayer.h"

namespace {

using lobbytest::LobbyTest;

constexpr uint16_t kQuickRoom = 301;
constexpr long long kQuickFee = 100;
// The quick match's prizes by final rank (the server's match catalogue).
long long QuickPrize(int rank) { return rank == 1 ? 2000 : rank == 2 ? 800 : rank == 3 ? 300 : 0; }

std::string LabelText(const engine::ui::Widget* scope, const char* name) {
  auto label = engine::ui::findWidgetAs<engine::ui::Text>(scope, name);
  return label ? label->getText() : std::string("<none>");
}

bool Shown(const engine::ui::Widget* scope, const char* name) {
  auto w = scope ? engine::ui::findWidget(scope, name) : nullptr;
  return w && w->isVisible();
}

class QuickMatchTest : public LobbyTest {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions options = LobbyTest::Options();
    options.robotDelayMs = 100;
    options.turnTimeoutS = 2;
    options.extraArgs = {"--match-players", "6", "--match-fill-ms", "1000", "--match-hands", "1"};
    return options;
  }

  MatchRankLayer* RankLayer() const {
    auto* table = RunningLayer<GameScene>();
    if (table == nullptr) return nullptr;
    for (const auto& child : table->getChildren()) {
      if (auto* layer = dynamic_cast<MatchRankLayer*>(child.get())) return layer;
    }
    return nullptr;
  }

  // While the match runs: the own seat is handed to trustee whenever a hand runs without
  // it, the ranking is asked for once, and the promoted panel is noted.
  void AfterStep() override {
    MatchRankLayer* layer = RankLayer();
    auto* table = RunningLayer<GameScene>();
    if (layer == nullptr || table == nullptr) return;
    engine::ui::Widget* root = layer->root();
    // Match hands earn no gold box: the box never shows in the match room.
    engine::ui::Widget* goldBox = table->widget("btngoldbox");
    if (goldBox != nullptr && goldBox->isShownInTree()) goldBoxSeen_ = true;
    if (LabelText(root, "label_matchtips").find("决赛") != std::string::npos && !finalTipSeen_) {
      finalTipSeen_ = true;
      Screenshot("match_play_final.png");
    }
    if (auto bar = engine::ui::findWidgetAs<engine::ui::LoadingBar>(root, "ProgressBar")) {
      progress_ = std::max(progress_, bar->getPercent());
    }
    engine::ui::Widget* trust = table->widget("btntrust");
    if (trust != nullptr && trust->isVisible() && trust->isTouchEnabled() && !table->isOwnTrustee()) {
      driver_.tap(*trust);
    }
    if (!rankingAsked_ && Shown(root, "rankBtn") && !Shown(root, "LevelUpPanel")) {
      rankingAsked_ = true;
      driver_.tap(*engine::ui::findWidget(root, "rankBtn"));
    }
    if (Shown(root, "matchRankLayout") && !rankingSeen_) {
      auto rows = engine::ui::findWidgetAs<engine::ui::ListView>(root, "matchranklist");
      if (rows && rows->getItemCount() > 0) {
        rankingSeen_ = true;
        rankingRows_ = rows->getItemCount();
        std::string own(CGamePlayer::getInstance()->m_szNickName);
        GBKToUTF8(own);
        ownFirst_ = LabelText(rows->getItem(0), "userNick") == own &&
                    engine::ui::findWidget(rows->getItem(0), "itemmask")->isVisible();
        Screenshot("match_play_ranking.png");
        driver_.tapAt(engine::Vec2(30, 30));  // beside the list: closes it
      }
    }
  }

  bool finalTipSeen_ = false;
  bool goldBoxSeen_ = false;
  float progress_ = 0;
  bool rankingAsked_ = false;
  bool rankingSeen_ = false;
  bool ownFirst_ = false;
  size_t rankingRows_ = 0;
};

TEST_F(QuickMatchTest, AQuickMatchFromTheLobbyIsPlayedToItsResultAndPrize) {
  recorder_.Listen(EN_NOTIFY_MATCH_PRIZE);
  CLobbyScene* lobby = EnterSettledLobby();
  ASSERT_NE(lobby, nullptr);
  driver_.step(0.5f);
  ASSERT_TRUE(driver_.tap("item3"));
  driver_.step(0.2f);
  auto list = std::dynamic_pointer_cast<engine::ui::ListView>(lobby->widget("lst_view_mrs"));
  ASSERT_TRUE(list && list->getItemCount() == 1) << "the server lists one quick match";
  engine::ui::Widget* row = list->getItem(0);
  EXPECT_EQ(LabelText(row, "lab_title"), "快速赛");
  Screenshot("match_play_lobby.png");
  driver_.tap(*engine::ui::findWidget(row, "btnJoin"));
  driver_.step(0.5f);
  auto* info = dynamic_cast<MatchInfoLayer*>(lobby->getChildByTag(LobbyMatchPanel::kTagInfoLayer).get());
  ASSERT_NE(info, nullptr);
  Screenshot("match_play_info.png");
  driver_.tap(*engine::ui::findWidget(info->root(), "btnSignUp"));
  ASSERT_TRUE(RunUntil([this] { return RankLayer() != nullptr; })) << "the quick match's room";
  EXPECT_EQ(CLandlordGame::Game()->m_wCurServerID, kQuickRoom);

  // Sign up on the rank layer; robots fill the field a second later and the match runs.
  engine::ui::Widget* root = RankLayer()->root();
  ASSERT_TRUE(RunUntil([root] { return Shown(root, "singUpPanel") && Shown(root, "btnSingIn"); }));
  EXPECT_EQ(LabelText(root, "matchNameTitle"), "快速赛");
  Screenshot("match_play_signup.png");
  driver_.tap(*engine::ui::findWidget(root, "btnSingIn"));
  ASSERT_TRUE(RunUntil([root] { return Shown(root, "rankBtn"); })) << "the match began";
  ASSERT_TRUE(RunUntil([this] { return recorder_.Count(EN_NOTIFY_MATCH_PRIZE) > 0; }, 150))
      << "the match reached its end for the player";
  const int rank = MatchData::Instance()->Prize().wRank;
  ASSERT_GE(rank, 1);
  ASSERT_LE(rank, 6);
  const char* panel = rank == 1 ? "ResultPanelWin" : "ResultPanelLose";
  ASSERT_TRUE(RunUntil([root, panel] { return Shown(root, panel); }, 10)) << panel;
  Screenshot("match_play_result.png");

  EXPECT_TRUE(rankingSeen_) << "the ranking was asked for while the match ran";
  EXPECT_FALSE(goldBoxSeen_) << "the gold box showed in the match room";
  EXPECT_TRUE(ownFirst_) << "the own row leads the ranking, marked";
  EXPECT_EQ(rankingRows_, 6u);
  // Six entrants: the first stage promotes three to the final.
  const bool promoted = rank <= 3;
  EXPECT_EQ(finalTipSeen_, promoted) << "the tips line names the final once promoted to it";
  EXPECT_FLOAT_EQ(progress_, promoted ? 50.0f : 0.0f) << "the stage bar: the second of two stages";
  engine::ui::Widget* result = engine::ui::findWidget(root, panel).get();
  if (rank != 1) {
    EXPECT_EQ(LabelText(result, "currentmatchrank"), std::to_string(rank));
  }
  const long long prize = QuickPrize(rank);
  EXPECT_EQ(Shown(result, "PrizeItem0"), prize > 0);

  // The ledger: the fee once, the prize once, nothing else of this match.
  e2e::ServerDatabase db(server_.DatabasePath());
  ASSERT_TRUE(db.IsOpen()) << db.OpenError();
  const std::string user = std::to_string(CGamePlayer::getInstance()->CurrentUserID());
  const std::string sum = "SELECT COALESCE(SUM(gold), 0) FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2";
  const std::string rows = "SELECT COUNT(*) FROM wealth_ledger WHERE user_id = ?1 AND kind = ?2";
  EXPECT_EQ(db.Number(rows, {user, "match-fee"}), 1);
  EXPECT_EQ(db.Number(sum, {user, "match-fee"}), -kQuickFee);
  EXPECT_EQ(db.Number(rows, {user, "match-prize"}), prize > 0 ? 1 : 0);
  EXPECT_EQ(db.Number(sum, {user, "match-prize"}), prize);
}

}  // namespace
