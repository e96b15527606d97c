// Bombs at the wildcard table, played through the widgets against a real ddz-server with a
// fixed deal and robots that answer only with bombs: the player leads three nines and a
// wildcard read as the fourth nine (a soft bomb), the next robot beats it with four natural
// fours (a hard bomb beats every soft bomb). Only the hard bomb doubles the multiple and
// switches to the bomb music; both show the bomb animation, and the soft bomb is shown as
// four nines with the wildcard face on the nine the wildcard stands in for.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FixedDealTable.h"
#include "WildcardScreenshots.h"
#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "database/CLandlordGame.h"
#include "engine/core/Audio.h"
#include "engine/gfx/actions/Armature.h"
#include "engine/ui/Text.h"
#include "table/CLzPlayDecider.h"
#include "game/LazaScene.h"

namespace table_test {
namespace {

using namespace card;

const CGameTable& Model() { return CLandlordGame::Game()->GetGameTable(); }

class MusicJournal : public engine::AudioEngine {
 public:
  explicit MusicJournal(std::vector<std::string>* music, std::vector<std::string>* effects)
      : music_(music), effects_(effects) {}
  void playBackgroundMusic(const std::string& path, bool) override { music_->push_back(path); }
  void stopBackgroundMusic(bool) override {}
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  bool isBackgroundMusicPlaying() const override { return !music_->empty(); }
  unsigned playEffect(const std::string& path) override {
    effects_->push_back(path);
    return 1;
  }
  void stopAllEffects() override {}

 private:
  std::vector<std::string>* music_;
  std::vector<std::string>* effects_;
};

// The player (first to call) holds 9-9-9 and the wildcard five; the next chair the four
// fours; the chair after, its partner, the four kings it must not use on its partner.
FixedDeal BombsDeal() {
  FixedDeal deal;
  deal.own = {9 | D, 9 | C,  9 | H,  5 | D,  3 | D,  3 | H, 6 | D, 6 | C, 7 | D,
              8 | D, 10 | D, 10 | C, 11 | D, 12 | D, 1 | D, 2 | D, 2 | C};
  deal.next = {4 | D,  4 | C,  4 | H,  4 | S, 5 | C, 6 | H, 7 | H, 7 | S,      8 | H,
               10 | H, 11 | C, 12 | C, 1 | C, 2 | H, 3 | S, 9 | S, kSmallJoker};
  deal.bottom = {3 | C, 7 | C, 8 | C};
  deal.wildcardRank = 5;
  deal.firstChair = 0;
  deal.bombingRobots = true;
  return deal;
}

class WildcardBombs : public FixedDealTable {
 protected:
  e2e::ServerOptions Options() const override {
    e2e::ServerOptions o = FixedDealTable::Options();
    // A second between the plays, so each one is looked at before the next comes.
    o.robotDelayMs = 1000;
    return o;
  }
  void SetUp() override {
    FixedDealTable::SetUp();
    previousAudio_ =
        engine::AudioEngine::setInstance(std::make_unique<MusicJournal>(&music_, &effects_));
  }
  void TearDown() override {
    engine::AudioEngine::setInstance(std::move(previousAudio_));
    FixedDealTable::TearDown();
  }

  std::string Multiple() const {
    auto* label = dynamic_cast<engine::ui::Text*>(Table()->widget("imgnum_portion"));
    return label ? label->getText() : std::string();
  }
  std::string CardTypeMovement() const {
    engine::ui::Widget* holder = Table()->widget("panel_anicardtype");
    if (holder == nullptr) return "";
    for (const auto& child : holder->getChildren()) {
      if (auto* armature = dynamic_cast<engine::Armature*>(child.get())) {
        return armature->isVisible() ? armature->getAnimation()->getCurrentMovementID() : "";
      }
    }
    return "";
  }
  size_t Count(const std::vector<std::string>& list, const std::string& path) const {
    return static_cast<size_t>(std::count(list.begin(), list.end(), path));
  }
  uint16_t SeatOf(uint16_t chair) const {
    const uint16_t own = CLandlordGame::Game()->MeGameInfo()->wChairID;
    return static_cast<uint16_t>((chair + 3 - own) % 3);
  }

  std::vector<std::string> music_, effects_;
  std::unique_ptr<engine::AudioEngine> previousAudio_;
};

TEST_F(WildcardBombs, AHardBombBeatsTheSoftBombAndOnlyItDoublesAndSwitchesTheMusic) {
  FixFirstDeal(BombsDeal());
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  ASSERT_TRUE(DealFixed());
  LazaScene* table = Laza();
  ASSERT_NE(table, nullptr);
  UIPoker* hand = table->handView();
  ASSERT_NE(hand, nullptr);
  g_EnableMusic = true;
  g_EffectState = true;

  // Call; nobody grabs; after the reveal the landlord leads.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Shown("btn_call_1")) driver.tap("btn_call_1");
        return OwnTurnToPlay() && table->isCountdownRunning() && !table->isGameStartPending();
      },
      60))
      << server_.LogTail();
  ASSERT_EQ(hand->getCardCount(), 20u);
  ASSERT_EQ(Model().m_wMultiple, 3);
  ASSERT_EQ(Multiple(), "3");
  const std::string bombMusic = CGlobal::getInstance()->GetMusic("MUSICFILE_BOMBEDBG");
  const std::string bombEffect = CGlobal::getInstance()->GetSEffect("EFFECTFILE_BOMB");
  ASSERT_FALSE(bombMusic.empty());
  ASSERT_FALSE(bombEffect.empty());

  // The soft bomb: 9-9-9 and the wildcard, which also reads as three nines with a single.
  const std::vector<uint8_t> soft = {9 | D, 9 | C, 9 | H, 5 | D};
  std::vector<tagPoker> selection;
  for (const tagMyNode& c : hand->cards()) {
    if (std::find(soft.begin(), soft.end(), c.poker().toByte()) != soft.end())
      selection.push_back(c.poker());
  }
  ASSERT_EQ(selection.size(), 4u);
  hand->unSelectAllCard();
  hand->setSelectedCard(selection);
  driver.tap("btn_play");
  CLzReadingChoice& choice = table->readingChoice();
  ASSERT_TRUE(choice.IsOpen()) << "the selection reads two ways";
  LzCards held;
  for (uint8_t c : soft) held.cards[held.count++] = c;
  CLzPlayDecider decider(CLandlordGame::Game()->GetGameLogiclz());
  int bombButton = -1;
  for (int i = 0; i < 2; ++i) {
    LzCards r;
    for (const tagMyNode& c : choice.View(i)->cards()) r.cards[r.count++] = c.poker().toByte();
    if (decider.SpecificType(r, held) == LCT_SoftBomb) bombButton = i;
  }
  ASSERT_GE(bombButton, 0) << "one reading is the soft bomb";
  const size_t bombMusicBefore = Count(music_, bombMusic);
  driver.tap(*choice.Button(bombButton));

  const uint16_t own = CLandlordGame::Game()->MeGameInfo()->wChairID;
  ASSERT_TRUE(
      RunUntil([&] { return Model().m_bTurnCardCount == 4 && Model().m_wLastOutUser == own; }, 10))
      << server_.LogTail();
  // Shown as four nines, the wildcard's face on the nine it stands in for.
  UIPoker* mine = table->playedView(0);
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->getCardCount(), 4u);
  int faces = 0;
  for (const tagMyNode& c : mine->cards()) {
    EXPECT_EQ(c.value + 1, 9) << "every card shows the rank it was played as";
    faces += c.has(PK_FLAG_LAIZI) ? 1 : 0;
  }
  EXPECT_EQ(faces, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Model().m_bTurnReplaceCard[i] & 0x0F, 9);
  EXPECT_EQ(CardTypeMovement(), "cardtype_boom") << "a soft bomb shows the bomb animation";
  EXPECT_GE(Count(effects_, bombEffect), 1u);
  EXPECT_EQ(Model().m_wMultiple, 3) << "a soft bomb does not double";
  EXPECT_EQ(Multiple(), "3");
  EXPECT_EQ(Count(music_, bombMusic), bombMusicBefore) << "no bomb music for a soft bomb";

  // The next chair's hard bomb of fours beats the nines.
  const uint16_t next = static_cast<uint16_t>((own + 1) % 3);
  const size_t effectsBefore = Count(effects_, bombEffect);
  ASSERT_TRUE(
      RunUntil([&] { return Model().m_wLastOutUser == next && Model().m_bTurnCardCount == 4; }, 10))
      << server_.LogTail();
  UIPoker* theirs = table->playedView(SeatOf(next));
  ASSERT_NE(theirs, nullptr);
  ASSERT_EQ(theirs->getCardCount(), 4u);
  for (const tagMyNode& c : theirs->cards()) {
    EXPECT_EQ(c.value + 1, 4);
    EXPECT_FALSE(c.has(PK_FLAG_LAIZI)) << "no wildcard in a hard bomb";
  }
  EXPECT_EQ(CardTypeMovement(), "cardtype_boom");
  EXPECT_GT(Count(effects_, bombEffect), effectsBefore);
  EXPECT_EQ(Model().m_wMultiple, 6) << "the hard bomb doubles";
  EXPECT_EQ(Multiple(), "6");
  ASSERT_FALSE(music_.empty());
  EXPECT_EQ(music_.back(), bombMusic) << "the hard bomb switches to the bomb music";

  // Its partner lets it stand; the player, who holds no bomb, may only pass.
  ASSERT_TRUE(RunUntil([&] { return OwnTurnToPlay(); }, 10)) << server_.LogTail();
  EXPECT_EQ(Model().m_wLastOutUser, static_cast<uint16_t>((own + 2) % 3));
  EXPECT_EQ(Model().m_bTurnCardCount, 4);
  StepGameTime(0.5f);
  EXPECT_TRUE(driver.saveScreenshot(WildcardScreenshot("wildcard_bombs.png")));
}

}  // namespace
}  // namespace table_test
