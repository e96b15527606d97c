// The classic table played as a player would, through the widgets: against a real
// ddz-server (call, grab, open-hand choice, refused and valid plays, hints, pass, trustee,
// the countdown running out, the result and the next hand, a connection cut mid-hand),
// and offline in the guide mode against the local robots.
#include <filesystem>
#include <set>
#include <vector>

#include "TableFixture.h"
#include "base/CGlobal.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"

namespace table_test {
namespace {

// Gives the raised cards as raw bytes in the order getSelectedCard reports them, so that two
// selections can be compared with == and kept in a std::set. The same cards in another order would
// count as a different selection.
std::vector<uint8_t> Selected(const UIPoker& hand) {
  std::vector<tagPoker> picked;
  hand.getSelectedCard(picked);
  std::vector<uint8_t> bytes;
  for (const tagPoker& p : picked) bytes.push_back(p.toByte());
  return bytes;
}

// A missing widget and a widget that is no Text both give an empty string, so a wrong name fails
// the caller's comparison instead of crashing.
std::string TextOf(GameScene& table, const std::string& name) {
  auto* label = dynamic_cast<engine::ui::Text*>(table.widget(name));
  return label ? label->getText() : std::string();
}

// Refers to the live table: its values change whenever RunUntil or StepGameTime lets the game move
// on, so keep a copy of anything needed from before a step.
const CGameTable& Model() { return CLandlordGame::Game()->GetGameTable(); }

class ClassicTable : public TableTest {};

// Plays by polling: the predicate given to RunUntil looks at which buttons are shown, acts on them
// and returns false until a hand has ended. Which situations come up depends on the cards dealt,
// so each control is tried the first time the hand allows it.
TEST_F(ClassicTable, WholeHandPlayedThroughTheButtonsThenTheNextHand) {
  std::filesystem::create_directories(std::string(DDZ_BUILD_DIR) + "/screenshots");
  ASSERT_TRUE(EnterClassicTable()) << "the table scene never dealt\n" << server_.LogTail();
  GameScene* table = Table();
  ASSERT_NE(table, nullptr);
  UIPoker* hand = table->handView();
  ASSERT_NE(hand, nullptr);

  // The deal puts the cards in one by one.
  StepGameTime(0.55f);
  EXPECT_GT(hand->getCardCount(), 0u);
  EXPECT_LT(hand->getCardCount(), 17u);
  Screenshot("table_deal.png");
  StepGameTime(1.5f);
  // By now at least 0.55 + 1.5 = 2.05 s of the deal have passed, more than the 1.7 s the animation
  // takes, so all 17 cards must lie there.
  EXPECT_EQ(hand->getCardCount(), 17u);

  // Each flag lets its branch run only once in the hand. The checks after the loop read most of
  // them, so a hand that never offered a control does not pass unnoticed.
  bool letBidRunOut = false, refusedPlay = false, hintsCycled = false, swept = false;
  bool passed = false, trusteeDone = false, midShot = false;
  // Taken after the first deal has been counted, so a higher value later can only come from a new
  // deal.
  const int firstDeals = deals_;
  // This lambda returns bool, so only EXPECT_ checks and ADD_FAILURE fit inside it: the ASSERT_
  // macros return without a value and would not compile here.
  ASSERT_TRUE(RunUntil([&] {
    if (gameEnds_ > 0) return true;
    CLandlordGame* game = CLandlordGame::Game();
    if (!letBidRunOut && (Shown("btn_call_1") || Shown("btn_grab_1"))) {
      // The own bidding countdown running out answers "no call" (or "no grab").
      letBidRunOut = true;
      StepGameTime(16.0f);
      EXPECT_FALSE(Shown("btn_call_1") || Shown("btn_grab_1"));
    } else if (Shown("btn_call_1")) {
      driver.tap("btn_call_1");
    } else if (Shown("btn_grab_0")) {
      driver.tap("btn_grab_0");
    } else if (Shown("btn_start_0")) {
      driver.tap("btn_start_0");
    } else if (OwnTurnToPlay() && table->isCountdownRunning()) {
      // No cards to beat on the table means the player leads. The value holds for this call only;
      // a branch that lets the game run on must return rather than go on using it.
      const bool leading = Model().m_bTurnCardCount == 0;
      // With four or more sorted cards the two ends share a rank only if the whole hand is one
      // four of a kind. In a shorter hand they could easily be a pair, which is a valid play.
      if (!refusedPlay && leading && hand->getCardCount() >= 4) {
        // The highest and the lowest card together are no play: refused, nothing sent.
        const size_t before = hand->getCardCount();
        // Cleared first, so that the count of 2 below comes from these two taps alone.
        hand->unSelectAllCard();
        driver.tap(*hand->cards().front().background);
        driver.tap(*hand->cards().back().background);
        EXPECT_EQ(hand->getSelectedCardCnt(), 2);
        driver.tap("btn_play");
        EXPECT_TRUE(Shown("imgnoreasonable"));
        EXPECT_TRUE(Shown("btn_play"));
        EXPECT_EQ(hand->getCardCount(), before);
        // Shown with play and hint, but disabled: a leader cannot pass.
        EXPECT_TRUE(Shown("btn_pass"));
        EXPECT_FALSE(table->widget("btn_pass")->isTouchEnabled()) << "a leader cannot pass";
        hand->unSelectAllCard();
        refusedPlay = true;
        // The turn is still the player's, so a later call comes back here with the flag set and
        // goes on to the other controls.
        return false;
      }
      // The sweep runs from card 0 to card 2 and must take card 1 on its way, hence 3. The
      // selection is cleared again because the turn goes on in this same call, and the hints
      // should start from nothing.
      if (!swept && hand->getCardCount() >= 5) {
        hand->unSelectAllCard();
        driver.sweepAcross({hand->cards()[0].background.get(), hand->cards()[2].background.get()});
        EXPECT_EQ(hand->getSelectedCardCnt(), 3) << "a sweep over three cards selects them";
        hand->unSelectAllCard();
        swept = true;
      }
      if (!trusteeDone && !leading) {
        driver.tap("btntrust");
        // The switch takes effect only when the server echoes it, so both directions are waited
        // for. The game goes on during these inner waits and the turn may pass meanwhile, which is
        // why the branch ends with a return.
        if (RunUntil([&] { return table->isOwnTrustee(); }, 10)) {
          EXPECT_TRUE(Shown("btncanceltrust"));
          EXPECT_FALSE(Shown("btn_play")) << "no play buttons in trustee";
          driver.tap("btncanceltrust");
          EXPECT_TRUE(RunUntil([&] { return !table->isOwnTrustee(); }, 10));
          EXPECT_FALSE(Shown("btncanceltrust"));
        } else {
          ADD_FAILURE() << "the trustee switch was never echoed";
        }
        // Set on failure too, so a missing echo is reported once and not on every later turn.
        trusteeDone = true;
        return false;
      }
      // Passing needs cards to beat, and it waits for the trustee check because both want a turn
      // on which the player follows; passing first would use that turn up.
      if (!passed && !leading && trusteeDone) {
        driver.tap("btn_pass");
        EXPECT_FALSE(Shown("btn_pass"));
        passed = true;
        return false;
      }
      // Hints: the first press selects the first candidate, later ones cycle and wrap.
      driver.tap("btn_help");
      const std::vector<uint8_t> first = Selected(*hand);
      if (first.empty()) return false;  // nothing beats the table: the hint passed
      // A single candidate wraps on the first extra press. Once wrapped, the first candidate is
      // selected again and is what gets played below; the limit of 30 presses keeps a cycle that
      // never closes from hanging the test.
      if (!hintsCycled) {
        std::set<std::vector<uint8_t>> seen{first};
        bool wrapped = false;
        for (int i = 0; i < 30 && !wrapped; ++i) {
          driver.tap("btn_help");
          const std::vector<uint8_t> now = Selected(*hand);
          wrapped = now == first;
          seen.insert(now);
        }
        EXPECT_TRUE(wrapped) << "the hints come back to the first candidate";
        hintsCycled = true;
      }
      if (!midShot) {
        StepGameTime(0.3f);  // the chosen cards slide up
        Screenshot("table_midhand.png");
        midShot = true;
      }
      // Counted right before the play, since the wait below recognises an accepted play by the
      // hand getting smaller.
      const size_t before = hand->getCardCount();
      const std::vector<uint8_t> chosen = Selected(*hand);
      driver.tap("btn_play");
      // The message is built only when the check fails. It sets the chosen cards against those on
      // the table, with the result of CompareCard, and guards the indexes for a selection of no
      // card or one.
      EXPECT_FALSE(Shown("btn_play")) << "refused: " << Shown("imgnoreasonable") << " cards "
                                      << chosen.size() << " turn "
                                      << int(Model().m_bTurnCardCount) << " first "
                                      << int(chosen.empty() ? 0 : chosen[0]) << " turn0 "
                                      << int(Model().m_bTurnCardData[0]) << " second "
                                      << int(chosen.size() > 1 ? chosen[1] : 0) << " turn1 "
                                      << int(Model().m_bTurnCardData[1]) << " cmp "
                                      << CGameLogic::Logic()->CompareCard(
                                             Model().m_bTurnCardData, chosen.data(),
                                             Model().m_bTurnCardCount,
                                             static_cast<uint8_t>(chosen.size()));
      // Waits for the cards to leave the hand, so the next call does not act on the same turn
      // twice. The last play may end the hand, which also ends the wait.
      RunUntil([&] { return hand->getCardCount() < before || gameEnds_ > 0; }, 10);
    }
    (void)game;
    return false;
  }, 240)) << "no end of the hand\n" << server_.LogTail();
  EXPECT_TRUE(letBidRunOut);
  EXPECT_TRUE(trusteeDone && passed && swept) << "every control was tried in the hand";
  // Fails only when the hints were cycled although the refused play was never tried.
  EXPECT_TRUE(refusedPlay || !hintsCycled) << "the hand never let the player lead";

  // The result: scores of the three seats add up to nothing, the panel pops up.
  const CMD_S_GameEnd& end = Model().m_GameEnd;
  EXPECT_EQ(end.lGameScore[0] + end.lGameScore[1] + end.lGameScore[2], 0);
  EXPECT_TRUE(RunUntil([&] { return Shown("panel_endscore0"); }, 5));
  StepGameTime(0.3f);
  // Scores are indexed by chair, while widget names ending in 0 belong to the own seat wherever it
  // sits.
  const uint16_t own = CLandlordGame::Game()->MeGameInfo()->wChairID;
  const int32_t ownScore = end.lGameScore[own];
  // The label carries the amount without its sign: a loss of 300 is expected as "300".
  EXPECT_EQ(TextOf(*table, "endscore0"), std::to_string(ownScore < 0 ? -ownScore : ownScore));
  Screenshot("table_result.png");

  // The next hand: "ready" is offered after the result, pressing it deals again.
  ASSERT_TRUE(RunUntil([&] { return Shown("btnready"); }, 20));
  EXPECT_TRUE(table->isCountdownRunning()) << "the ready offer counts down";
  driver.tap("btnready");
  EXPECT_FALSE(Shown("btnready"));
  EXPECT_TRUE(RunUntil([&] { return deals_ > firstDeals; }, 30)) << "no second deal";
}

TEST_F(ClassicTable, LeavingDuringAHandIsRefusedAndTheCutConnectionIsRestored) {
  ASSERT_TRUE(EnterClassicTable()) << server_.LogTail();
  GameScene* table = Table();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Shown("btnexit"); }, 10));
  // An old toast would take the tap to close itself, and its text could be mistaken for the
  // answer.
  DropToast();
  driver.tap("btnexit");
  EXPECT_EQ(Table(), table) << "the table stays while a hand runs";
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("GAS_CanNotExit"));
  // If the text were empty, the check above would also pass with no toast at all.
  EXPECT_FALSE(CGlobal::getInstance()->GetText("GAS_CanNotExit").empty());

  // Answer every decision at once so the hand reaches the play.
  ASSERT_TRUE(RunUntil([&] {
    if (Shown("btn_call_1")) driver.tap("btn_call_1");
    if (Shown("btn_grab_0")) driver.tap("btn_grab_0");
    if (Shown("btn_start_0")) driver.tap("btn_start_0");
    return CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING && OwnTurnToPlay();
  }, 90));
  // Cut on the own turn: the server waits for this player (its turn time-out is far longer
  // than a reconnection), so the hand is still running when the connection comes back.
  const int endsBefore = gameEnds_;
  const uint32_t userId = CGamePlayer::getInstance()->CurrentUserID();
  ASSERT_NE(AskServer("testdropconnection?userID=" + std::to_string(userId)), "");
  // The end of the hand stops the wait as well, so that case is reported by the next check at once
  // instead of after 90 s.
  ASSERT_TRUE(RunUntil([&] { return returns_ > 0 || gameEnds_ > endsBefore; }, 90))
      << server_.LogTail();
  ASSERT_GT(returns_, 0) << "the hand ended before the connection came back";
  // Fetched again because the return may have replaced the scene, leaving the earlier pointer
  // invalid.
  table = Table();
  ASSERT_NE(table, nullptr);
  StepGameTime(0.1f);
  const uint16_t own = CLandlordGame::Game()->MeGameInfo()->wChairID;
  EXPECT_FALSE(table->isOffline());
  EXPECT_EQ(table->handView()->getCardCount(), Model().m_vwPlayingCardsCount[own])
      << "the own hand is rebuilt from the restored table";
  EXPECT_TRUE(Shown("btntrust"));
  EXPECT_TRUE(Shown("cardbk1"));
  // Seat 1 is the next chair, counted round the table: for chair 2 it is (2 + 1) % 3 = 0.
  EXPECT_EQ(TextOf(*table, "leftnum1"),
            std::to_string(Model().m_vwPlayingCardsCount[(own + 1) % 3]));
}

class GuideTable : public TableTest {};

// No server takes part, so stepping the game time is enough to drive the robots, and the player is
// always looked up at chair 0.
TEST_F(GuideTable, TheGuideHandRunsFromDealToResultAgainstTheLocalRobots) {
  StartGuideTable();
  GameScene* table = Table();
  ASSERT_NE(table, nullptr);
  StepGameTime(0.5f);
  ASSERT_TRUE(Shown("btnready"));
  driver.tap("btnready");
  // The deal happens within the tap itself; there is no answer to wait for.
  EXPECT_EQ(deals_, 1);
  StepGameTime(2.0f);
  ASSERT_EQ(table->handView()->getCardCount(), 17u);
  ASSERT_TRUE(Shown("btn_call_1")) << "chair 0 bids first in the guide";
  EXPECT_FALSE(Shown("btn_grab_1"));
  driver.tap("btn_call_1");
  // The robots refuse to grab after their thinking time; the player is the landlord.
  for (int i = 0; i < 20 && !Shown("btn_start_0"); ++i) StepGameTime(0.5f);
  ASSERT_TRUE(Shown("btn_start_0"));
  // The 17 dealt cards and the 3 bottom cards.
  EXPECT_EQ(table->handView()->getCardCount(), 20u);
  EXPECT_EQ(table->handView()->getSelectedCardCnt(), 3) << "the bottom cards are raised";
  driver.tap("btn_start_0");
  EXPECT_EQ(table->bottomView()->getCardCount(), 3u);
  int plays = 0;
  // At 0.25 s a round this allows 500 s of game time, so a hand that gets stuck fails below with
  // its state printed.
  for (int i = 0; i < 2000 && gameEnds_ == 0; ++i) {
    if (Shown("btn_play")) {
      driver.tap("btn_help");
      // Asked again after the hint: when nothing beats the table the hint passes, and the play
      // button is gone.
      if (Shown("btn_play") && table->handView()->getSelectedCardCnt() > 0) {
        driver.tap("btn_play");
        ++plays;
      }
    }
    StepGameTime(0.25f);
  }
  ASSERT_EQ(gameEnds_, 1) << "the guide hand never ended: state "
                          << int(CLandlordGame::Game()->m_bGameStatus) << " current "
                          << Model().m_wCurrentUser << " counts " << Model().m_vwPlayingCardsCount[0]
                          << "/" << Model().m_vwPlayingCardsCount[1] << "/"
                          << Model().m_vwPlayingCardsCount[2] << " plays " << plays;
  EXPECT_GT(plays, 0);
  const CMD_S_GameEnd& end = Model().m_GameEnd;
  EXPECT_EQ(end.lGameScore[0] + end.lGameScore[1] + end.lGameScore[2], 0);
  EXPECT_NE(end.lGameScore[0], 0);
  StepGameTime(6.5f);
  EXPECT_EQ(table->handView()->getCardCount(), 0u) << "the delayed end clears the table";
  EXPECT_TRUE(Shown("btnready")) << "the guide offers the next hand";
}

}  // namespace
}  // namespace table_test
