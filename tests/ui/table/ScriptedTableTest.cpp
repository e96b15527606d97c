// Positions of a classic hand that a server deal cannot be steered to, played on the
// real table scene from a scripted model: the automatic last play, the quick countdown
// after the two jokers, the doubling of the multiple with the vibration, the open and the
// revealed hands, the smart selection, the offline panel, the heartbeat watch, the sit
// failure and logon error boxes, and the system messages at the table.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ScriptedTable.h"
#include "base/CGlobal.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "database/CGameConfigFlags.h"
#include "database/CSystemMsgManager.h"
#include "engine/ui/WidgetLookup.h"
#include "game/GameScene.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/RoomRecvMessages.h"

namespace table_test {
namespace {

using Cards = std::vector<uint8_t>;

// Matches the signature as well as the name, so another host call, or a "vibrate" taking other
// arguments, does not count. Durations keep the order of the calls, and an empty result means the
// device was never asked to vibrate.
std::vector<int> VibrationsOf(const RecordingHost& host) {
  std::vector<int> ms;
  for (const auto& call : host.calls) {
    if (call.method == "vibrate" && call.signature == "(I)V") ms.push_back(call.firstInt);
  }
  return ms;
}

// In each case chair 2 acts last and hands the turn to chair 0, whose whole hand must then go out
// without a tap, or stay. The arrival is the trigger under test, so the scene is first resumed
// with chair 1 to act.
TEST_F(ScriptedTable, TheLastOneOrTwoCardsArePlayedByThemselvesOnlyWhenTheyCanBePlayed) {
  struct Case {
    const char* name;
    Cards hand;
    Cards turn;  // empty: the player leads
    bool played;
  };
  // The refused rows mark the limits. 0x0D with 0x03 is no pair, so neither card may go out alone,
  // even where one would beat the 0x05. The pair 0x04, 0x14 is too low for the pair on the table.
  // The three nines would beat the three fives, but three cards are too many for the automatic
  // play.
  const Case cases[] = {
      {"a single that beats", {0x01}, {0x05}, true},
      {"a pair that beats", {0x09, 0x19}, {0x05, 0x15}, true},
      {"the two jokers over a pair", {0x4E, 0x4F}, {0x05, 0x15}, true},
      {"a leading pair", {0x09, 0x19}, {}, true},
      {"two cards of no type, one beats", {0x0D, 0x03}, {0x05}, false},
      {"a leading pair of no type", {0x0D, 0x03}, {}, false},
      {"a pair under the pair", {0x04, 0x14}, {0x05, 0x15}, false},
      {"three cards that beat", {0x09, 0x19, 0x29}, {0x05, 0x15, 0x25}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetHand(0, c.hand);
    SetTurn(1, {0x03});
    Resume(STATUS_PLAYING, 1);
    // Drops whatever the rebuild sent, so the plays counted below come from the arrival alone.
    sent_.clear();
    if (c.turn.empty()) {
      ArrivePass(2, 0, true);
    } else {
      ArrivePlay(2, 0, c.turn);
    }
    const auto plays = SentPlays();
    if (!c.played) {
      EXPECT_TRUE(plays.empty());
      continue;
    }
    // Exactly one play: a second would mean the hand went out twice, and with none plays[0] would
    // not exist.
    ASSERT_EQ(plays.size(), 1u);
    // The order of the bytes within a play is not part of the rule, so both sides are sorted
    // before comparing.
    Cards sent = plays[0], want = c.hand;
    std::sort(sent.begin(), sent.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sent, want);
  }
}

// The multiple carries over from case to case: 3 stays 3 after the single, becomes 6 with the bomb
// and 12 with the jokers. The rows therefore depend on their order.
TEST_F(ScriptedTable, BombsAndJokersDoubleTheMultipleVibrateAndTheJokersShortenTheCountdown) {
  struct Case {
    const char* name;
    Cards play;
    int countdown;
    bool doubles;
  };
  const Case cases[] = {
      {"a single", {0x0A}, 15, false},
      {"a bomb", {0x07, 0x17, 0x27, 0x37}, 15, true},
      {"the two jokers", {0x4E, 0x4F}, 3, true},
  };
  // Holds all three plays and two spare cards. The plays take 1 + 4 + 2 of the nine, so the hand
  // never runs empty during the loop.
  SetHand(1, {0x0A, 0x07, 0x17, 0x27, 0x37, 0x4E, 0x4F, 0x03, 0x13});
  Model().m_wMultiple = 3;
  Resume(STATUS_PLAYING, 1);
  int multiple = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case judges the host calls of its own play, not those of the one before.
    host_->calls.clear();
    ArrivePlay(1, 2, c.play);
    if (c.doubles) multiple *= 2;
    EXPECT_EQ(Table()->countdown(), c.countdown);
    EXPECT_EQ(TextOf("imgnum_portion"), std::to_string(multiple));
    EXPECT_EQ(VibrationsOf(*host_), c.doubles ? std::vector<int>{500} : std::vector<int>{});
    // Ends the round and gives the turn back to chair 1 with an empty table, so the next play does
    // not have to beat this one.
    ArrivePass(2, 1, true);
  }
  // With vibration switched off the device is left alone.
  g_Vibrator = false;
  host_->calls.clear();
  SetHand(1, {0x08, 0x18, 0x28, 0x38});
  ArrivePlay(1, 2, {0x08, 0x18, 0x28, 0x38});
  EXPECT_TRUE(VibrationsOf(*host_).empty());
  // The switch silences the device but not the rule: the multiple still doubles, from 12 to 24.
  EXPECT_EQ(TextOf("imgnum_portion"), std::to_string(multiple * 2));
}

TEST_F(ScriptedTable, ASpringOrAnAntiSpringDoublesTheMultipleOfTheResult) {
  struct Case {
    const char* name;
    uint8_t spring, antiSpring;
    int shown;
  };
  const Case cases[] = {{"plain end", 0, 0, 6}, {"spring", 1, 0, 12}, {"anti-spring", 0, 1, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resume(STATUS_PLAYING, 1);
    // Set anew in each pass, so a doubled 12 cannot carry into the next case and show as 24.
    Model().m_wMultiple = 6;
    CMD_S_GameEnd end{};
    end.bSpring = c.spring;
    end.bUnSpring = c.antiSpring;
    end.lGameScore[0] = 12;
    end.lGameScore[1] = -6;
    end.lGameScore[2] = -6;
    // The notification below carries no data, so the result has to be in the model before it is
    // posted.
    Model().m_GameEnd = end;
    CLandlordGame::Game()->m_bGameStatus = STATUS_FREE;
    Post(EN_NOTIFY_GAME_END);
    EXPECT_EQ(TextOf("imgnum_portion"), std::to_string(c.shown));
    StepGameTime(6.5f);  // the delayed end
  }
}

TEST_F(ScriptedTable, TheLandlordsOpenHandAndTheRevealedHandsAreShownToTheOthers) {
  const Cards landlordHand = {0x01, 0x11, 0x21, 0x02, 0x12, 0x03, 0x13, 0x04, 0x14, 0x05,
                              0x15, 0x06, 0x16, 0x07, 0x17, 0x08, 0x18, 0x09, 0x19, 0x0A};
  SetHand(1, landlordHand);
  // These three cards are already among the landlord's 20, so the open hand must show 20 and not
  // 23.
  Model().m_bBottomCards[0] = 0x08;
  Model().m_bBottomCards[1] = 0x18;
  Model().m_bBottomCards[2] = 0x0A;
  Model().m_bShowCards = 1;
  Model().m_wBankerUser = 1;  // the right seat
  Model().m_wCurrentUser = 1;
  CLandlordGame::Game()->m_bGameStatus = STATUS_PLAYING;
  Post(EN_NOTIFY_GAME_START);
  GameScene* table = Table();
  UIPoker* open = table->openHandView();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->getCardCount(), 20u);
  EXPECT_EQ(open->getParent(), table->widget("imgcardbg1"));
  EXPECT_TRUE(Shown("imgcardbg1"));
  EXPECT_FALSE(Shown("selfbright"));
  ArrivePlay(1, 2, {0x09, 0x19});
  EXPECT_EQ(open->getCardCount(), 18u) << "the open hand follows the landlord's plays";

  // The record is indexed by chair, the revealed views by side: chair 2 appears in view 0 on the
  // left, chair 1 in view 1 on the right. The unused bytes stay zero and must not be counted as
  // cards, hence the expected 3 and 2.
  CMD_S_SendAllCard all{};
  const Cards left = {0x0B, 0x1B, 0x2C}, right = {0x4E, 0x33};
  std::copy(left.begin(), left.end(), all.bCardData[2]);
  std::copy(right.begin(), right.end(), all.bCardData[1]);
  Model().m_AllCards = all;
  Post(EN_NOTIFY_DEBUG_POKER);
  ASSERT_NE(table->revealedView(0), nullptr);
  EXPECT_EQ(table->revealedView(0)->getCardCount(), left.size()) << "left seat";
  EXPECT_EQ(table->revealedView(1)->getCardCount(), right.size()) << "right seat";

  // The own landlord playing open sees the mark instead.
  Model().m_wBankerUser = 0;
  // m_bShowCards is still 1 from above. What changes is that chair 0, the own player, is now the
  // landlord.
  SetHand(0, landlordHand);
  Post(EN_NOTIFY_GAME_START);
  EXPECT_TRUE(Shown("selfbright"));
}

// The cards of a hand overlap from the left: a point near a card's left edge is on it.
engine::Vec2 VisiblePartOf(const engine::Node& card) {
  const engine::Rect box = card.getWorldBoundingBox();
  // Six units in from the edge stays on the strip the next card leaves free, while the centre
  // could hit that neighbour.
  return {box.getMinX() + 6, box.getMidY()};
}

// Two tapped cards are completed to a run, and where a rank is held twice the tapped card must be
// the one used.
TEST_F(ScriptedTable, TwoCardsPickedInARunSelectTheWholeRunWithThoseVeryCards) {
  struct Case {
    const char* name;
    Cards hand;
    Cards turn;    // empty: the player leads
    Cards picked;  // tapped in this order
    Cards selected;
  };
  // First row: tapping 0x04 and 0x13 adds 7, 6 and 5, and leaves 0x34 and 0x23 down although they
  // have the same ranks. Second row: the straight on the table runs 8 to 4, so 6 and 5 grow to 9
  // to 5, with 0x36 and not 0x06. Third row: two sixes are a pair, so nothing is added although
  // the hand holds a run through them.
  const Case cases[] = {
      {"a 4 and a 3 while leading",
       {0x37, 0x26, 0x15, 0x04, 0x34, 0x23, 0x13, 0x0D},
       {},
       {0x04, 0x13},
       {0x37, 0x26, 0x15, 0x04, 0x13}},
      {"a 6 and a 5 over a straight",
       {0x09, 0x18, 0x27, 0x36, 0x06, 0x15, 0x05, 0x0C},
       {0x38, 0x27, 0x16, 0x05, 0x34},
       {0x36, 0x05},
       {0x09, 0x18, 0x27, 0x36, 0x05}},
      {"a pair over a straight",
       {0x09, 0x18, 0x27, 0x36, 0x06, 0x15},
       {0x38, 0x27, 0x16, 0x05, 0x34},
       {0x36, 0x06},
       {0x36, 0x06}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetHand(0, c.hand);
    if (c.turn.empty()) {
      Model().m_bTurnCardCount = 0;
    } else {
      SetTurn(2, c.turn);
    }
    Resume(STATUS_PLAYING, 0);
    UIPoker* hand = Table()->handView();
    ASSERT_EQ(hand->getCardCount(), c.hand.size());
    // Starts from nothing raised, so the final selection comes from the taps alone.
    hand->unSelectAllCard();
    for (uint8_t byte : c.picked) {
      // Looked up afresh for every tap, since the previous one may have changed the cards' state.
      auto it = std::find_if(hand->cards().begin(), hand->cards().end(),
                             [&](const tagMyNode& n) { return n.poker().toByte() == byte; });
      ASSERT_NE(it, hand->cards().end());
      driver.tapAt(VisiblePartOf(*it->background));
    }
    Cards want = c.selected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(SelectedBytes(), want);
  }
}

TEST_F(ScriptedTable, TheOfflinePanelShowsFromTheFifteenthSecondWithDotsCycling) {
  Resume(STATUS_PLAYING, 1);
  // Half a second off the tick, each 1 s step below crosses one tick, and rounding cannot push a
  // tick past a check.
  StepGameTime(0.5f);  // between two ticks of the watchers
  Post(EN_NOTIFY_NET_BREAK);
  GameScene* table = Table();
  engine::ui::Widget* panel = table->widget("imgoffline");
  ASSERT_NE(panel, nullptr);
  // One character per dot, '1' when visible. A missing dot also reads as '0'.
  auto dots = [&] {
    std::string on;
    for (int i = 0; i < 4; ++i) {
      auto dot = engine::ui::findWidget(panel, "dian" + std::to_string(i));
      on += dot && dot->isVisible() ? '1' : '0';
    }
    return on;
  };
  for (int second = 1; second <= 14; ++second) {
    StepGameTime(1.0f);
    ASSERT_FALSE(panel->isVisible()) << "second " << second;
  }
  // The table already counts as offline while the panel is still hidden; the panel follows one
  // second later.
  EXPECT_TRUE(table->isOffline());
  const char* const expected[] = {"1000", "1100", "1110", "1111", "1000"};
  for (const char* want : expected) {
    StepGameTime(1.0f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(dots(), want);
  }
  Resume(STATUS_PLAYING, 1);  // back at the table
  StepGameTime(1.0f);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(table->isOffline());
}

TEST_F(ScriptedTable, FortySilentSecondsCloseTheConnectionCountedFromItsStartOrTheLastBeat) {
  GameScene* table = Table();
  double now = 1000;
  // The silence is measured on this clock, which moves only when the test changes it. StepGameTime
  // just gives the watcher a chance to read it, so 39 s of silence cost one step.
  table->setClockForTests([&] { return now; });
  tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  ASSERT_NE(me, nullptr);
  now += 3600;
  StepGameTime(2.0f);
  EXPECT_FALSE(table->isOffline()) << "no connection made: nothing to watch";

  // A server silent from the start: no keep-alive ever comes.
  Post(EN_NOTIFY_NET_CONNECTED);
  // Brackets the limit: still online at 39 s, offline at 40 s.
  now += 39;
  StepGameTime(1.0f);
  EXPECT_FALSE(table->isOffline());
  now += 1;
  StepGameTime(1.0f);
  EXPECT_TRUE(table->isOffline());
  EXPECT_EQ(me->cbUserStatus, US_OFFLINE);

  // A new connection: each keep-alive renews the watch.
  me->cbUserStatus = US_PLAYING;
  Resume(STATUS_PLAYING, 1);
  Post(EN_NOTIFY_NET_CONNECTED);
  ASSERT_FALSE(table->isOffline());
  now += 30;
  net_send::CSingleTypeNetOutMessage<CMD_KN_DetectSocket, 0, 1> beat;
  Post(EN_NOTIFY_IN_NET_MSG, 0, &beat);
  // Now 69 s after the connection but 39 s after the keep-alive, so still being online proves that
  // the beat restarted the count.
  now += 39;
  StepGameTime(1.0f);
  EXPECT_FALSE(table->isOffline()) << "39 s after the keep-alive";
  EXPECT_EQ(me->cbUserStatus, US_PLAYING);
  now += 1;
  StepGameTime(1.0f);
  EXPECT_TRUE(table->isOffline());
  // The status was set back to US_PLAYING by hand before this connection, so this value must come
  // from the second timeout.
  EXPECT_EQ(me->cbUserStatus, US_OFFLINE);
}

TEST_F(ScriptedTable, ASitFailureShowsItsErrorAndLeavesAndALogonErrorShowsTheServersText) {
  net_recv::CGrLogonError logonError;
  // Converted in place from UTF-8 to GBK, the encoding of the server's text. The toast is expected
  // in UTF-8 again, so the scene has to convert it back.
  std::string gbk = "房间人数已满";
  ASSERT_EQ(UTF8ToGBK(gbk), 0);
  std::memcpy(logonError.szText, gbk.data(), gbk.size());
  Post(EN_NOTIFY_IN_NET_MSG, 0, &logonError);
  EXPECT_EQ(ToastText(), "房间人数已满");
  DropToast();
  // Longer than the 2 s delay a sit failure uses, so a stand-up wrongly scheduled here would have
  // gone out by now.
  StepGameTime(2.5f);
  EXPECT_FALSE(Sent(8, 4)) << "a logon error keeps the player at the table";

  net_recv::CGrUserSitFailed sitFailed;
  sitFailed.head.wErrorCode = 3;
  Post(EN_NOTIFY_IN_NET_MSG, 0, &sitFailed);
  const std::string text = CGlobal::getInstance()->GetError(3);
  // Without this check an unknown code giving an empty text would match an empty toast.
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(ToastText(), text);
  // 1.5 s is before the 2 s mark and the further 1.0 s passes it, so both sides of the delay are
  // checked.
  StepGameTime(1.5f);
  EXPECT_FALSE(Sent(8, 4));
  StepGameTime(1.0f);
  EXPECT_TRUE(Sent(8, 4)) << "the stand-up goes 2 s later";
  EXPECT_TRUE(Sent(100, 1)) << "then back to the login server";
}

// The record starts zeroed and the copy leaves the last byte alone, so szContent stays
// zero-terminated. wLength counts bytes, not characters: the six characters of the first
// announcement give 18.
CMD_GF_Message SystemMessage(uint16_t type, int32_t code, const std::string& text) {
  CMD_GF_Message m{};
  m.wType = type;
  m.lCode = code;
  std::memcpy(m.szContent, text.data(), std::min(text.size(), sizeof(m.szContent) - 1));
  m.wLength = static_cast<uint16_t>(text.size());
  return m;
}

TEST_F(ScriptedTable, SystemMessagesScrollOneAfterTheOtherAndAClosingOneLeavesTheTable) {
  CGameConfigFlags::getInstance()->setShowScore(true);
  CSystemMsgManager* queue = CSystemMsgManager::getInstance();
  GameScene* table = Table();
  engine::ui::Widget* line = table->widget("labhourse");
  ASSERT_NE(line, nullptr);
  const float startX = line->getPositionX();
  EXPECT_FALSE(Shown("panel_hourse"));

  queue->PushMsg(SystemMessage(0, 0, "欢迎来到牌桌"));
  queue->PushMsg(SystemMessage(0, 0, "第二条公告"));
  EXPECT_TRUE(Shown("panel_hourse"));
  // The second push must not replace the text that is already scrolling.
  EXPECT_EQ(TextOf("labhourse"), "欢迎来到牌桌");
  StepGameTime(1.0f);
  EXPECT_LT(line->getPositionX(), startX) << "the line scrolls left";
  Screenshot("table_announcement.png");
  bool second = false;
  // Waits up to 120 × 0.25 s = 30 s and stops as soon as the text changes, so the test does not
  // depend on the exact scroll speed.
  for (int i = 0; i < 120 && !second; ++i) {
    StepGameTime(0.25f);
    second = TextOf("labhourse") == "第二条公告";
  }
  EXPECT_TRUE(second) << "the queued text follows the first";
  // An entry stays queued while its text scrolls: the first is gone, and the one left is the
  // second, now on the line.
  EXPECT_EQ(queue->GetMsgQueueSize(), 1u);
  for (int i = 0; i < 120 && queue->GetMsgQueueSize() > 0; ++i) StepGameTime(0.25f);
  EXPECT_EQ(queue->GetMsgQueueSize(), 0u);
  StepGameTime(1.1f);
  EXPECT_FALSE(Shown("panel_hourse")) << "the panel hides once the line has passed";

  // The table closes: the box stays (no tap to close), the entry is dropped, 2 s later the
  // player stands up.
  queue->PushMsg(SystemMessage(1000, 20, "close"));
  // Guards the comparison below, which two empty strings would also satisfy.
  EXPECT_FALSE(CGlobal::getInstance()->GetText("GAS_GameClose").empty());
  EXPECT_EQ(ToastText(), CGlobal::getInstance()->GetText("GAS_GameClose"));
  EXPECT_EQ(queue->GetMsgQueueSize(), 0u);
  // Nothing may be sent at once; the stand-up belongs to the delay that the next step runs out.
  EXPECT_FALSE(Sent(8, 4));
  StepGameTime(2.1f);
  EXPECT_TRUE(Sent(8, 4));
}

}  // namespace
}  // namespace table_test
