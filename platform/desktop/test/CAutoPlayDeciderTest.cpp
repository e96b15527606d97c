/*
 * Pins down which step an autoplay decider takes for a given picture of the screen, with no real
 * game or timer behind it. Each test fills a view with the scene, the touchable widgets and the
 * table state, hands it to Decide with a made-up clock value, and compares the step after Tapped
 * has turned it into a short string. The decider remembers earlier taps, tried lists and the
 * current turn, so the calls inside a test form a script: their order and the rising clock matter.
 * Tests whose rows are independent build a new decider for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAutoPlayDecider.h"

namespace {

using Kind = AutoPlayStep::Kind;
// Reaches the view through OwnPlayTurn; Screen alone leaves gameStatus at its default, which is
// what the bid and ready cases use.
constexpr uint8_t kPlaying = 103;

// Two jokers and two twos: calls and grabs. Small cards only: neither.
const std::vector<uint8_t> kStrongHand = {0x4F, 0x4E, 0x02, 0x12, 0x01, 0x03};
const std::vector<uint8_t> kWeakHand = {0x03, 0x14, 0x25, 0x36, 0x07, 0x18};

// The default age of 30 seconds lies past the settling time, so a test that is not about settling
// gets its answer at once; tests of the waits pass a small value such as 0.2 or 1.0. This age is
// independent of the clock given to Decide, so the two need not agree.
AutoPlayView Screen(AutoScreen screen, std::set<std::string> touchable, double shownFor = 30) {
  AutoPlayView view;
  view.screen = screen;
  view.secondsOnScreen = shownFor;
  view.touchable = std::move(touchable);
  return view;
}

// The turn serial is what tells the decider that a new turn began: the same number continues the
// turn with its earlier touches, a new one starts over. The hand is fixed, so differing answers
// come from the buttons, the selection and the history.
AutoPlayView OwnPlayTurn(std::set<std::string> touchable, uint32_t turn, int selected) {
  AutoPlayView view = Screen(AutoScreen::Table, std::move(touchable));
  view.gameStatus = kPlaying;
  view.ownTurn = true;
  view.turnSerial = turn;
  view.selectedCards = selected;
  view.hand = kWeakHand;
  return view;
}

// The prefixes keep a tap beside a widget or on a room apart from a tap on a widget of that name.
// Wait leaves the switch instead of using a default label, so a compiler can warn when a new kind
// is not handled here.
std::string Tapped(const AutoPlayStep& step) {
  switch (step.kind) {
    case Kind::Tap:
      return step.widget;
    case Kind::TapBeside:
      return "beside " + step.widget;
    case Kind::TapRoom:
      return "room " + std::to_string(step.serverId);
    case Kind::PressBack:
      return "back";
    case Kind::GiveUp:
      return "give up";
    case Kind::Wait:
      break;
  }
  return "wait";
}

// Puts the limits ahead of kind and sort so that most rows can leave those at a classic, ordinary
// room. A max of 0 means no upper limit: Room(1, 800, 0) admits 1000 chips.
AutoRoom Room(uint16_t id, int64_t min, int64_t max, uint16_t kind = 203, uint16_t sort = 1) {
  return AutoRoom{id, kind, sort, min, max};
}

TEST(CAutoPlayDeciderTest, ChoosesARoomTheChipsFitAsQuickStartDoes) {
  struct Case {
    std::vector<AutoRoom> rooms;
    int64_t gold;
    uint16_t expected;
    // The default initializer lets classic rows stop after the expected id; wildcard rows add the
    // kind as a fourth value.
    uint16_t kind = CAutoPlayDecider::kClassicKind;
  };
  const Case cases[] = {
      // The last room the chips fit one and a half times beats an earlier merely fitting one.
      {{Room(1, 800, 0), Room(2, 100, 0), Room(3, 200, 0)}, 1000, 3},
      {{Room(1, 800, 0), Room(2, 900, 0)}, 1000, 1},  // fits both, 1.5x neither: the first
      {{Room(1, 1000, 0)}, 1500, 1},                  // exactly 1.5x
      {{Room(1, 0, 500), Room(2, 0, 0)}, 1000, 2},    // too rich for the first
      {{Room(1, 0, 0, 2001), Room(2, 0, 0, 203, 1000)}, 1000, 0},  // wildcard, match room
      {{Room(1, 5000, 0)}, 1000, 0},
      {{}, 1000, 0},
      // The wildcard kind picks among wildcard rooms only, by the same rule.
      {{Room(1, 0, 0), Room(2, 0, 0, 2001), Room(3, 500, 0, 2001)}, 1000, 3, 2001},
      {{Room(1, 0, 0), Room(2, 5000, 0, 2001), Room(3, 0, 0, 2001, 1000)}, 1000, 0, 2001},
  };
  for (const Case& c : cases) {
    // ChooseRoom is static and takes all it needs as arguments, so the rows cannot affect one
    // another.
    EXPECT_EQ(CAutoPlayDecider::ChooseRoom(c.rooms, c.gold, c.kind), c.expected)
        << c.rooms.size() << " rooms, gold " << c.gold << ", kind " << c.kind;
  }
}

TEST(CAutoPlayDeciderTest, StartSceneLogsInOnceAfterItSettles) {
  CAutoPlayDecider decider(AutoPlayMode::Hints);
  // The button is there, but the scene has been up for only 0.2 seconds, so the tap is held back.
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Start, {"btnstart"}, 0.2), 0.2)), "wait");
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Start, {"btnstart"}), 2)), "btnstart");
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Start, {"btnstart"}), 3)), "wait")
      << "the logon is under way";
  // The retry time counts from the tap at 2, not from the wait at 3, and reaching it exactly is
  // enough.
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Start, {"btnstart"}),
                                  2 + CAutoPlayDecider::kRetrySeconds)),
            "btnstart")
      << "still on the start scene long after: try again";
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Start, {"btnstart", "btn_upgradenext"}), 60)),
            "btn_upgradenext")
      << "an upgrade offer is answered first";
  // The placeholder scene offers the same button and still gets no tap: the scene decides, not the
  // widget alone.
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::PlaceholderStart, {"btnstart"}), 61)), "wait");
}

TEST(CAutoPlayDeciderTest, LobbyOpensTheClassicListAndEntersAnAffordableRoom) {
  CAutoPlayDecider decider(AutoPlayMode::Hints);
  double now = 100;
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Lobby, {"item2"}, 1.0), now)), "wait");
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Lobby, {"item2"}), now += 1)), "item2");

  // Room buttons with no main-panel widget stand for the open room list.
  AutoPlayView list = Screen(AutoScreen::Lobby, {});
  list.gold = 3000;
  list.rooms = {Room(10, 5000, 0), Room(11, 1000, 0), Room(12, 0, 0, 2001)};
  list.roomButtons = {10, 11};
  // With 3000 chips room 10 is too dear at 5000 and room 12 is of the wildcard kind, which leaves
  // room 11.
  EXPECT_EQ(Tapped(decider.Decide(list, now += 1)), "room 11");
  EXPECT_EQ(Tapped(decider.Decide(list, now += 1)), "wait") << "the room answers first";
  EXPECT_EQ(Tapped(decider.Decide(list, now += CAutoPlayDecider::kRetrySeconds)), "room 11");
}

TEST(CAutoPlayDeciderTest, LobbyFallsBackToQuickStartThroughTheExitBox) {
  CAutoPlayDecider decider(AutoPlayMode::Hints);
  double now = 100;
  // Fatal on failure, because the rest of the script assumes the decider has already opened the
  // list once.
  ASSERT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Lobby, {"item2"}), now)), "item2");
  AutoPlayView poor = Screen(AutoScreen::Lobby, {});
  poor.gold = 10;
  // Room 20 would admit 10 chips but has no button, and room 10 has a button but needs 5000, so no
  // tap on this page can work.
  poor.rooms = {Room(10, 5000, 0), Room(20, 0, 0)};  // room 20 is on another page
  poor.roomButtons = {10};
  EXPECT_EQ(Tapped(decider.Decide(poor, now += 1)), "back") << "to the main panel";
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Lobby, {"item2"}), now += 1)), "back")
      << "the list was tried: the exit box";
  // With the exit box open, its button comes before the list entry, although both are touchable.
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Lobby, {"btn2", "item2"}), now += 1)), "btn2");
  // Leaving the lobby and coming back starts over.
  decider.Decide(Screen(AutoScreen::Table, {}), now += 1);
  // The list entry is tapped again, which shows that the visit to the table cleared the memory of
  // the tried list.
  EXPECT_EQ(Tapped(decider.Decide(Screen(AutoScreen::Lobby, {"item2"}), now += 1)), "item2");
}

TEST(CAutoPlayDeciderTest, LobbyGivesUpWhenNoClassicRoomAdmitsTheChips) {
  CAutoPlayDecider decider(AutoPlayMode::Hints);
  AutoPlayView lobby = Screen(AutoScreen::Lobby, {"item2"});
  // Rooms 11 and 12 would take any chips, but one is wildcard and the other a match room, so they
  // must not prevent the verdict.
  lobby.rooms = {Room(10, 5000, 0), Room(11, 0, 0, 2001), Room(12, 0, 0, 203, 1000)};
  lobby.gold = 4999;
  const AutoPlayStep step = decider.Decide(lobby, 100);
  EXPECT_EQ(Tapped(step), "give up");
  EXPECT_NE(step.why.find("4999 chips"), std::string::npos) << step.why;
  // The minimum is inclusive: 4999 is refused and 5000 admitted. The same decider goes on to tap,
  // so giving up is not remembered.
  lobby.gold = 5000;
  EXPECT_EQ(Tapped(decider.Decide(lobby, 101)), "item2");
  lobby.rooms.clear();  // the list has not arrived: no verdict yet
  lobby.gold = 0;
  // Checks just that the decider does not give up; which other step it takes is left open.
  EXPECT_NE(Tapped(decider.Decide(lobby, 102)), "give up");
}

TEST(CAutoPlayDeciderTest, WildcardLobbyEntersAWildcardRoomThroughItsListOnly) {
  CAutoPlayDecider decider(AutoPlayMode::Hints, AutoPlayKind::Wildcard);
  double now = 100;
  const std::vector<AutoRoom> rooms = {Room(10, 0, 0), Room(20, 5000, 0, 2001),
                                       Room(21, 1000, 0, 2001)};
  // All three ways on are touchable at once, so the test shows a preference and not a lack of
  // choice.
  AutoPlayView main = Screen(AutoScreen::Lobby, {"item1", "item2", "btn2"});
  main.rooms = rooms;
  main.gold = 3000;
  EXPECT_EQ(Tapped(decider.Decide(main, now)), "item1") << "never quick start: it is classic";
  EXPECT_EQ(Tapped(decider.Decide(main, now += 1)), "wait") << "the list is opening";
  EXPECT_EQ(Tapped(decider.Decide(main, now += CAutoPlayDecider::kRetrySeconds)), "item1")
      << "a list that did not open is asked for again";

  AutoPlayView list = Screen(AutoScreen::Lobby, {});
  list.rooms = rooms;
  list.gold = 3000;
  list.roomButtons = {20, 21};
  // Of the two wildcard rooms 3000 chips cover only the 1000 of room 21; the classic room 10 is
  // passed over although it is open to all.
  EXPECT_EQ(Tapped(decider.Decide(list, now += 1)), "room 21");
  list.roomButtons = {20};  // the fitting room is not on the page shown
  // The clock jumps by the full retry time so that the wait after the last room tap cannot hide
  // the answer. Where the classic kind would press back towards quick start, this kind stops.
  EXPECT_EQ(Tapped(decider.Decide(list, now += CAutoPlayDecider::kRetrySeconds)), "give up");
}

TEST(CAutoPlayDeciderTest, WildcardLobbyGivesUpWhereNoTouchLeadsToAWildcardRoom) {
  struct Case {
    std::set<std::string> touchable;
    std::vector<AutoRoom> rooms;
    const char* reason;
  };
  // Each row blocks one way in: first the entry is there but the wildcard room needs 5000 of 3000
  // chips, then the room is free but item1 is absent. The open classic room 10 must not rescue
  // either.
  const Case cases[] = {
      {{"item1", "item2"}, {Room(10, 0, 0), Room(20, 5000, 0, 2001)}, "no wildcard room admits"},
      {{"item2"}, {Room(10, 0, 0), Room(20, 0, 0, 2001)}, "no wildcard entry"},
  };
  for (const Case& c : cases) {
    CAutoPlayDecider decider(AutoPlayMode::Hints, AutoPlayKind::Wildcard);
    AutoPlayView lobby = Screen(AutoScreen::Lobby, c.touchable);
    lobby.rooms = c.rooms;
    lobby.gold = 3000;
    const AutoPlayStep step = decider.Decide(lobby, 100);
    EXPECT_EQ(Tapped(step), "give up") << c.reason;
    // Both rows end in the same step, so the reason text is what tells the two causes apart.
    EXPECT_NE(step.why.find(c.reason), std::string::npos) << step.why;
  }
}

TEST(CAutoPlayDeciderTest, LobbyWithNothingToTouchPressesBack) {
  CAutoPlayDecider decider(AutoPlayMode::Hints);
  AutoPlayView covered = Screen(AutoScreen::Lobby, {}, 3);
  EXPECT_EQ(Tapped(decider.Decide(covered, 103)), "wait");
  // Screen age and clock advance by the same amount, as they would in a real run.
  covered.secondsOnScreen = 3 + CAutoPlayDecider::kLobbyStuckSeconds;
  EXPECT_EQ(Tapped(decider.Decide(covered, 103 + CAutoPlayDecider::kLobbyStuckSeconds)), "back");
}

TEST(CAutoPlayDeciderTest, TableAnswersBidsByHandStrengthAndReadiesWhileHandsAreWanted) {
  struct Case {
    std::set<std::string> touchable;
    std::vector<uint8_t> hand;
    bool handsWanted;
    const char* expected;
  };
  const Case cases[] = {
      {{"btn_call_0", "btn_call_1"}, kStrongHand, true, "btn_call_1"},
      {{"btn_call_0", "btn_call_1"}, kWeakHand, true, "btn_call_0"},
      {{"btn_call_1"}, kWeakHand, true, "btn_call_1"},  // the only answer offered
      {{"btn_grab_0", "btn_grab_1"}, kStrongHand, true, "btn_grab_1"},
      {{"btn_grab_0", "btn_grab_1"}, kWeakHand, true, "btn_grab_0"},
      {{"btn_start_0"}, kStrongHand, true, "btn_start_0"},
      {{"btnready"}, kWeakHand, true, "btnready"},
      {{"btnready"}, kWeakHand, false, "wait"},
      {{}, kWeakHand, true, "wait"},
  };
  for (const Case& c : cases) {
    // A new decider for each row: every row uses the clock value 10, and a tap remembered from the
    // row before could hold the next one back.
    CAutoPlayDecider decider(AutoPlayMode::Hints);
    AutoPlayView view = Screen(AutoScreen::Table, c.touchable);
    view.hand = c.hand;
    view.handsWanted = c.handsWanted;
    EXPECT_EQ(Tapped(decider.Decide(view, 10)), c.expected)
        << c.touchable.size() << " controls, hands wanted " << c.handsWanted;
  }
}

// Follows one turn: with nothing selected it asks for a hint, with cards selected it plays, and if
// the same serial comes back after a play it takes that as a refusal and passes, or asks for
// another hint where passing is not offered.
TEST(CAutoPlayDeciderTest, HintsModeHintsThenPlaysAndPassesWhenThePlayIsRefused) {
  CAutoPlayDecider decider(AutoPlayMode::Hints);
  const std::set<std::string> beating = {"btn_play", "btn_pass", "btn_help"};
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(beating, 1, 0), 10)), "btn_help");
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(beating, 1, 2), 11)), "btn_play");
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(beating, 1, 2), 12)), "btn_pass")
      << "the same turn after a play: it was refused";

  // A new turn starts over; a leader (no pass) asks for another hint instead.
  const std::set<std::string> leading = {"btn_play", "btn_help"};
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(leading, 2, 0), 13)), "btn_help");
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(leading, 2, 1), 14)), "btn_play");
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(leading, 2, 1), 15)), "btn_help");
  // The second hint reopens the way to play, so a leader alternates between hint and play.
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(leading, 2, 1), 16)), "btn_play");

  // Not the own turn, or no play button: nothing to do.
  AutoPlayView other = OwnPlayTurn(leading, 3, 0);
  // The buttons stay touchable and the serial is new, so the missing own turn alone must stop the
  // decider.
  other.ownTurn = false;
  EXPECT_EQ(Tapped(decider.Decide(other, 17)), "wait");
}

TEST(CAutoPlayDeciderTest, ReadingChoiceTakesTheFirstReadingThenFallsBackWhenRefused) {
  CAutoPlayDecider decider(AutoPlayMode::Hints, AutoPlayKind::Wildcard);
  // The play and pass buttons stay reachable under the open choice.
  const std::set<std::string> beating = {"btn_play", "btn_pass", "btn_help"};
  // Adds the choice on top of the play buttons, so the steps prove that the open choice is
  // answered before anything under it.
  std::set<std::string> choosing = beating;
  choosing.insert({"Panel_Scard", "btn_card1"});
  double now = 10;
  struct Step {
    // A reference to one of the two sets above, which must live as long as the steps; OwnPlayTurn
    // takes its own copy.
    const std::set<std::string>& touchable;
    uint32_t turn;
    int selected;
    const char* expected;
  };
  // These rows are a sequence for one decider, not separate cases: reordering them changes what it
  // remembers.
  const Step steps[] = {
      {beating, 1, 0, "btn_help"},
      {beating, 1, 3, "btn_play"},
      {choosing, 1, 3, "btn_card1"},
      {beating, 1, 3, "btn_pass"},  // the reading was refused: the choice closed
      // A new turn: the choice is answered again; opened twice in one turn it is closed.
      {beating, 2, 0, "btn_help"},
      {beating, 2, 3, "btn_play"},
      {choosing, 2, 3, "btn_card1"},
      {choosing, 2, 3, "beside Panel_Scard"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(s.touchable, s.turn, s.selected), now += 1)),
              s.expected)
        << "turn " << s.turn << ", " << s.touchable.size() << " controls";
  }
  // The per-turn touch limit covers the choice too.
  for (int i = 0; i < 10; ++i) decider.Decide(OwnPlayTurn(choosing, 2, 3), now += 1);
  // Turn 2 had 4 touches in the steps and up to 10 in the loop, so this check needs a limit of at
  // most 14; a higher limit needs a longer loop.
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(choosing, 2, 3), now += 1)), "wait");
}

TEST(CAutoPlayDeciderTest, HintsModeGivesUpATurnAfterTooManyTouches) {
  CAutoPlayDecider decider(AutoPlayMode::Hints);
  const std::set<std::string> leading = {"btn_play", "btn_help"};
  int touches = 0;
  // The 20 rounds must be at least kMaxTouchesPerTurn, or the count below could not reach it. The
  // serial stays 5, so all touches fall to one turn.
  for (int i = 0; i < 20; ++i) {
    if (decider.Decide(OwnPlayTurn(leading, 5, 1), 10 + i).kind == Kind::Tap) ++touches;
  }
  EXPECT_EQ(touches, CAutoPlayDecider::kMaxTouchesPerTurn);
  EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(leading, 6, 0), 40)), "btn_help")
      << "the next turn is played again";
}

TEST(CAutoPlayDeciderTest, TrusteeSettingDecidesWhoPlays) {
  {
    CAutoPlayDecider decider(AutoPlayMode::Trustee);
    const std::set<std::string> shown = {"btn_play", "btn_help", "btntrust"};
    // Play and hint are offered too, but in this mode the trustee button comes first.
    EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(shown, 1, 0), 10)), "btntrust");
    EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(shown, 1, 0), 11)), "wait")
        << "once per turn: the server echoes it";
    EXPECT_EQ(Tapped(decider.Decide(OwnPlayTurn(shown, 2, 0), 12)), "btntrust");
    // The server already plays here, so the cancel button must be left alone; the block for hints
    // mode below expects the opposite for the same button.
    AutoPlayView on = OwnPlayTurn({"btncanceltrust"}, 3, 0);
    on.ownTrustee = true;
    EXPECT_EQ(Tapped(decider.Decide(on, 13)), "wait");
    // Bids are still answered by the player.
    AutoPlayView bid = Screen(AutoScreen::Table, {"btn_call_0", "btn_call_1"});
    bid.hand = kWeakHand;
    EXPECT_EQ(Tapped(decider.Decide(bid, 14)), "btn_call_0");
  }
  {
    CAutoPlayDecider decider(AutoPlayMode::Hints);
    AutoPlayView put = OwnPlayTurn({"btncanceltrust"}, 1, 0);
    put.ownTrustee = true;
    EXPECT_EQ(Tapped(decider.Decide(put, 10)), "btncanceltrust")
        << "trustee after a time-out: the player takes the hand back";
  }
}

}  // namespace
