// The novice guide from the player's side: a new device logs on through the start scene,
// sees the lobby and is taken to the guide table, where the overlay leads it through the
// whole guide hand step by step; the server then knows the guide is finished and the next
// logon stays in the lobby. The back key leaves the guide table at any step. Both tables
// run the guide: the classic one, and the wildcard one for a server that lists only
// wildcard rooms.
#include <algorithm>
#include <string>
#include <vector>

#include "StartSceneFixture.h"
#include "base/NotifyIds.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "e2e/ServerDatabase.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/LazaScene.h"
#include "game/UIPoker.h"
#include "game/guide/HelpLayer.h"
#include "lobby/CLobbyScene.h"
#include "web/data/CGameConfig.h"

namespace starttest {
namespace {

using engine::Rect;
using engine::Vec2;

class NoviceGuide : public StartSceneTest, public ::testing::WithParamInterface<uint16_t> {
 protected:
  bool Wildcard() const { return GetParam() == CLandlordGame::kKindWildcard; }
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = StartSceneTest::Options();
    if (Wildcard()) o.extraArgs = {"--room-kinds", "wildcard"};
    return o;
  }
  // Screenshots carry the table's kind: "guide_1_ready.png", "guide_lz_1_ready.png".
  bool Shot(const std::string& name) const {
    return Screenshot(std::string(Wildcard() ? "guide_lz_" : "guide_") + name + ".png");
  }
  // The overlay of the table that shows a step now, or null.
  static HelpLayer* ShownOverlay() {
    GameScene* table = RunningLayer<GameScene>();
    if (table == nullptr) return nullptr;
    for (const auto& child : table->getChildren()) {
      auto* overlay = dynamic_cast<HelpLayer*>(child.get());
      if (overlay != nullptr && overlay->isVisible() &&
          overlay->currentStep() != HelpLayer::kNoStep) {
        return overlay;
      }
    }
    return nullptr;
  }
  static int ShownStep() {
    HelpLayer* overlay = ShownOverlay();
    return overlay ? overlay->currentStep() : HelpLayer::kNoStep;
  }
  bool WaitForStep(int step) {
    return RunUntil([step] { return ShownStep() == step; });
  }
  static Vec2 FrameCentre() {
    const Rect box = ShownOverlay()->frameBox();
    return Vec2(box.getMidX(), box.getMidY());
  }
  // The centres of the highlighted nodes, left to right.
  static std::vector<Vec2> HighlightedCentres() {
    std::vector<Vec2> centres;
    for (engine::Node* node : ShownOverlay()->nodes()) {
      const Rect box = node->getWorldBoundingBox();
      centres.emplace_back(box.getMidX(), box.getMidY());
    }
    std::sort(centres.begin(), centres.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    return centres;
  }
  static size_t HandSize() {
    UIPoker* hand = RunningLayer<GameScene>()->handView();
    return hand ? hand->getCardCount() : 0;
  }
  // A label of the guide table, or a marker when there is none.
  static std::string TableText(const std::string& name) {
    GameScene* table = RunningLayer<GameScene>();
    auto* label = table ? dynamic_cast<engine::ui::Text*>(table->widget(name)) : nullptr;
    return label != nullptr && label->isShownInTree() ? label->getText() : "<not shown>";
  }
  bool GuideFinishedOnServer() const {
    e2e::ServerDatabase db(server_.DatabasePath());
    return db.Number("SELECT COUNT(*) FROM guide_finished WHERE user_id = ?1",
                     {std::to_string(CGamePlayer::getInstance()->CurrentUserID())}) == 1;
  }
  // Logs the device on through the start scene and waits for the guide table.
  void ReachGuideTable(const std::string& device) {
    StartClient(device);
    LaunchStartScene();
    ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
    ASSERT_TRUE(RunUntil([] { return SettledOn<GameScene>(); }))
        << "a new player stays in the lobby";
    EXPECT_EQ(RunningLayer<LazaScene>() != nullptr, Wildcard()) << "the guide table of the other kind";
    EXPECT_TRUE(CGameConfigFlags::getInstance()->isGuideMode());
  }
};

TEST_P(NoviceGuide, ANewPlayerIsWalkedThroughTheGuideHandAndNotSentThereAgain) {
  ReachGuideTable("newcomer");
  if (HasFatalFailure()) return;

  // 1: ready. A tap beside the frame is swallowed and answers nothing.
  ASSERT_TRUE(WaitForStep(EN_NOTIFY_GUIDE_4197));
  EXPECT_TRUE(Shot("1_ready"));
  driver_.tapAt(Vec2(20, 460));
  driver_.step(0.1f);
  ASSERT_EQ(ShownStep(), EN_NOTIFY_GUIDE_4197);
  EXPECT_EQ(CLandlordGame::Game()->m_bGameStatus, STATUS_FREE) << "the tap reached the table";
  driver_.tapAt(FrameCentre());

  // 2: call, once the deal is laid out.
  ASSERT_TRUE(WaitForStep(EN_NOTIFY_GUIDE_4198));
  EXPECT_EQ(HandSize(), 17u);
  EXPECT_TRUE(Shot("2_call"));
  driver_.tapAt(FrameCentre());

  // 3: the robots refuse, the player is landlord: start without showing the cards.
  ASSERT_TRUE(WaitForStep(EN_NOTIFY_GUIDE_4199));
  EXPECT_EQ(TableText("tips"), "本局打出顺子") << "the guide's own random task";
  EXPECT_EQ(TableText("tips1"), "奖励50积分");
  EXPECT_TRUE(Shot("3_start"));
  driver_.tapAt(FrameCentre());

  // 4 and 5, for each play of the guide hand: sweep the framed cards, then play them.
  std::vector<size_t> taught;
  bool firstSweep = true;
  while (true) {
    ASSERT_TRUE(RunUntil([] {
      return ShownStep() == EN_NOTIFY_GUIDE_4201 || ShownStep() == EN_NOTIFY_GUIDE_4203;
    })) << "the guide stopped with " << HandSize() << " cards in hand";
    if (ShownStep() == EN_NOTIFY_GUIDE_4203) break;
    taught.push_back(HandSize());
    std::vector<Vec2> cards = HighlightedCentres();
    ASSERT_FALSE(cards.empty());
    if (firstSweep) {
      firstSweep = false;
      ASSERT_EQ(cards.size(), 8u);
      EXPECT_TRUE(Shot("4_sweep"));
      // Two sweeps that each miss part of the cards: the second one must not complete
      // what the first began.
      driver_.sweep({cards[0], cards[2]}, 8);
      driver_.sweep({cards[5], cards[7]}, 8);
      driver_.step(0.1f);
      ASSERT_EQ(ShownStep(), EN_NOTIFY_GUIDE_4201) << "a partial sweep answered the step";
    }
    driver_.sweep({cards.front() - Vec2(4, 0), cards.back() + Vec2(4, 0)}, 4 * static_cast<int>(cards.size()));
    ASSERT_TRUE(WaitForStep(EN_NOTIFY_GUIDE_4202));
    if (taught.size() == 1) {
      EXPECT_EQ(RunningLayer<GameScene>()->handView()->getSelectedCardCnt(), 9)
          << "the straight is played with the 5 the sweep left out";
      driver_.step(0.4f);  // the selected cards rise
      EXPECT_TRUE(Shot("5_play"));
    }
    driver_.tapAt(FrameCentre());
  }
  EXPECT_EQ(taught, (std::vector<size_t>{20, 11, 7, 2}));
  EXPECT_EQ(HandSize(), 0u);

  // 6: the hand is over; the server heard that the guide is finished.
  EXPECT_EQ(TableText("num"), "+50") << "the guide hand's reward banner";
  EXPECT_TRUE(Shot("6_exit"));
  ASSERT_TRUE(RunUntil([this] { return GuideFinishedOnServer(); }));
  driver_.tapAt(FrameCentre());
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); }));
  EXPECT_FALSE(CGameConfigFlags::getInstance()->isGuideMode());
  EXPECT_EQ(CGameConfig::getInstance()->getGuideState(), 2);

  // The next logon of the same device stays in the lobby.
  ReleaseClient();
  StartClient("newcomer");
  LaunchStartScene();
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); })) << ToastText();
  RunUntil([] { return RunningLayer<GameScene>() != nullptr; }, 4.0);
  EXPECT_EQ(RunningLayer<GameScene>(), nullptr) << "the guide was offered again";
  EXPECT_EQ(CGameConfig::getInstance()->getGuideState(), 0);
}

TEST_P(NoviceGuide, TheBackKeyLeavesTheGuideTable) {
  ReachGuideTable("quitter");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForStep(EN_NOTIFY_GUIDE_4197));
  driver_.tapAt(FrameCentre());
  ASSERT_TRUE(WaitForStep(EN_NOTIFY_GUIDE_4198)) << "a hand is running when the player leaves";
  driver_.pressBack();
  ASSERT_TRUE(RunUntil([] { return SettledOn<CLobbyScene>(); }));
  EXPECT_FALSE(CGameConfigFlags::getInstance()->isGuideMode());
  EXPECT_EQ(CLandlordGame::Game()->m_bGameStatus, STATUS_FREE);
  EXPECT_FALSE(GuideFinishedOnServer()) << "a guide left half-way is no finished guide";
  // The lobby stays: it does not send the player back to the guide.
  RunUntil([] { return RunningLayer<GameScene>() != nullptr; }, 3.0);
  EXPECT_EQ(RunningLayer<GameScene>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothTables, NoviceGuide,
                         ::testing::Values(CLandlordGame::kKindClassic, CLandlordGame::kKindWildcard),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                           return info.param == CLandlordGame::kKindWildcard ? "Wildcard" : "Classic";
                         });

}  // namespace
}  // namespace starttest
