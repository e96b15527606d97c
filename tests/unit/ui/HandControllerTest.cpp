// The hand controller without a window and without a server: a table model set up by
// hand, an event, and what came of it: the game messages that went out through the hub
// (where the network proxy would take them) and what the stage was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "base/CMessageCenter.h"
#include "base/CNotification.h"
#include "base/net/CNetMsg.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "game/HandController.h"
#include "game/HandRules.h"
#include "game/IHandStage.h"
#include "game/IHandTimers.h"
#include "game/LzHandRules.h"

namespace {

std::string CardsText(const uint8_t* cards, int count) {
  std::string out;
  // The longest piece is a space, two hex digits and the terminator, which fills the four bytes
  // exactly.
  char hex[4];
  for (int i = 0; i < count; ++i) {
    std::snprintf(hex, sizeof(hex), "%s%02x", i ? " " : "", cards[i]);
    out += hex;
  }
  return out;
}

// Every call of the controller as a short line ("buttons play", "clock own 15", ...).
class RecordingStage : public IHandStage {
 public:
  // Lines in the order of the calls. Tests compare whole lines, so a changed wording in an
  // override must be changed in the rows of kCases too.
  std::vector<std::string> told;
  // Stands for the cards raised on screen: a row sets it, selectedCards hands it to the
  // controller, and selectAllHand replaces it. The raise, unselect and remove calls leave it
  // alone.
  LzCards selection;
  bool choosing = false;

  bool hasHand() const override { return true; }
  LzCards selectedCards() const override { return selection; }
  void unselectHand() override { tell("unselect"); }
  // Takes the cards from the model's row for chair 0 and its count, so a controller that reads the
  // selection back afterwards gets the whole hand, as it must when the last card plays itself.
  void selectAllHand() override {
    const CGameTable& t = CLandlordGame::Game()->GetGameTable();
    selection = LzCards::of(t.m_bHandCardData[0], t.m_vwPlayingCardsCount[0]);
    tell("select all");
  }
  void raiseCards(const uint8_t* c, int n) override { tell("raise " + CardsText(c, n)); }
  void removeFromHand(const uint8_t* c, int n) override { tell("remove " + CardsText(c, n)); }
  void layDealtHand(const uint8_t* c, int n) override { tell("lay " + CardsText(c, n)); }
  void relayHand(const uint8_t* c, int n, const uint8_t*, int) override {
    tell("relay " + CardsText(c, n));
  }
  void enableHandTouch(bool on) override { tell(on ? "touch on" : "touch off"); }
  // Overrides with an empty body leave no line, so a row cannot check for these calls.
  void setHandDark(bool) override {}
  void greyHand(bool grey) override { tell(grey ? "grey hand" : "hand back"); }
  void setHandMoves(bool) override {}
  void offerReadings(const std::vector<LzCards>& r, const LzCards&) override {
    tell("offer " + std::to_string(r.size()));
  }
  bool isChoosingReading() const override { return choosing; }
  void showTurnButtons(const TurnButtons& b) override {
    // The word is written even when no flag is set, so a bare "buttons" line means that the call
    // came with none of these five flags.
    tell(std::string("buttons") + (b.call ? " call" : "") + (b.grab ? " grab" : "") +
         (b.start ? " start" : "") + (b.play ? " play" : "") + (b.canPass ? " canpass" : ""));
  }
  void hideButtons(Buttons step) override {
    // Indexed by the numeric value of the enum, so the names must stay in the order of the Buttons
    // enumerators.
    static const char* const kNames[] = {"call", "grab", "start", "play"};
    tell(std::string("hide ") + kNames[static_cast<int>(step)]);
  }
  void showPlayButton() override { tell("play button"); }
  void showTrusteeButton(bool) override {}
  void showCancelTrustee(bool on) override { tell(on ? "cancel trustee" : "no cancel trustee"); }
  void drawCallTips(bool) override {}
  void hideCallTip(int) override {}
  void showPassTip(int seat, bool on) override {
    // Hiding the tip leaves no line; a recorded pass tip was therefore shown.
    if (on) tell("pass tip " + std::to_string(seat));
  }
  void showWaitOpenHandTip(bool) override {}
  void showImageTip(const std::string& name) override { tell("tip " + name); }
  void hideTip(const std::string&) override {}
  void hideClocks() override {}
  void showOwnClock(int s, bool visible) override {
    // A clock that is set but not visible gets a suffix, so a row asking for "clock own 15" is not
    // satisfied by a hidden one.
    tell("clock own " + std::to_string(s) + (visible ? "" : " hidden"));
  }
  void showSeatClock(int seat, int s) override {
    tell("clock seat " + std::to_string(seat) + " " + std::to_string(s));
  }
  void setClockText(int) override {}
  void placeOwnClock(bool) override {}
  void drawMultiple() override {}
  void drawCounters() override {}
  void drawAvatars() override {}
  void drawBadges() override {}
  void drawTrusteeOf(int seat, bool on) override {
    tell("trustee mark " + std::to_string(seat) + (on ? " on" : " off"));
  }
  void showDisconnected(int, bool) override {}
  void showCardBacks(bool) override {}
  void showBottomCards() override {}
  void showPlayedCards(int seat, uint16_t, const uint8_t* c, int n) override {
    tell("played " + std::to_string(seat) + ": " + CardsText(c, n));
  }
  void clearPlayed(int) override {}
  void placeOpenHand(int) override {}
  void showOpenHand(int, const uint8_t*, int) override {}
  void refreshOpenHand(const uint8_t*, int) override {}
  void showOwnOpenHandMark() override {}
  void beginDeal() override { tell("begin deal"); }
  void showDealtCard(int, uint8_t) override {}
  void endDealAnimation() override {}
  void beginPlay() override {}
  void clearTableForReturn() override {}
  void playEffect(const std::string& key) override { tell("effect " + key); }
  void playReaction(int, const TableRules::CardTypeReaction&) override {}
  void playCardSound(const std::string& key, bool, uint8_t, bool, bool bomb) override {
    tell("voice " + key + (bomb ? " bomb" : ""));
  }
  void playPassVoice(bool) override { tell("pass voice"); }
  void resetPassVoice() override {}

 private:
  void tell(const std::string& line) { told.push_back(line); }
};

// Timers that run only when the test fires them.
class ManualTimers : public IHandTimers {
 public:
  // The delay is ignored. Setting a name that is already pending replaces the earlier action,
  // whether that one repeated or not.
  void after(const std::string& name, float, std::function<void()> action) override {
    timers_[name] = {std::move(action), false};
  }
  void every(const std::string& name, float, std::function<void()> action) override {
    timers_[name] = {std::move(action), true};
  }
  void cancel(const std::string& name) override { timers_.erase(name); }
  bool pending(const std::string& name) const override { return timers_.count(name) != 0; }
  // Runs the timer `times` times (fewer when it stops).
  void fire(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) {
      // Looked up afresh in each round, because the action just run may have cancelled the timer
      // or put another under the same name.
      auto it = timers_.find(name);
      if (it == timers_.end()) return;
      // Runs from a copy: an action that cancels its own timer erases the map entry, which would
      // otherwise destroy the function while it is still running.
      Timer timer = it->second;
      // A one-shot timer leaves the map before its action runs, so the action can set the same
      // name again without that new timer being erased afterwards.
      if (!timer.repeats) timers_.erase(it);
      timer.action();
    }
  }

 private:
  struct Timer {
    std::function<void()> action;
    bool repeats;
  };
  std::map<std::string, Timer> timers_;
};

// The messages the controller sent, as "sub:body" (the body in hex, trailing zeros cut).
class SentMessages : public CNotifyMonitor {
 public:
  std::vector<std::string> sent;
  // Listens from construction to destruction, so messages sent outside that span are not recorded.
  SentMessages() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_OUT_NET_MSG, this); }
  ~SentMessages() override {
    CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_OUT_NET_MSG, this);
  }
  void Notify(CNotification* n) override {
    // The notification carries the message as an untyped pointer, and the cast relies on this
    // event being sent with a CNetMsg.
    auto* msg = static_cast<CNetMsg*>(n->data);
    unsigned char packet[CNetMsg::kPacketBufferSize];
    const unsigned int size = msg->PackMsgInto(packet, sizeof(packet));
    // The cut stops at the head, so a body made up entirely of zeros reads the same as no body:
    // "17/7" does not tell the two apart. A body of 00 00 01 00 reads as "00 00 01".
    unsigned int end = size;
    while (end > CNetMsg::kHeadSize && packet[end - 1] == 0) --end;
    std::string line = std::to_string(msg->wMainCmdID) + "/" + std::to_string(msg->wSubCmdID);
    if (end > CNetMsg::kHeadSize) {
      line += ":" + CardsText(packet + CNetMsg::kHeadSize, static_cast<int>(end - CNetMsg::kHeadSize));
    }
    sent.push_back(line);
    // The message is released by this listener, once its bytes have been packed and written down
    // as text.
    delete msg;
  }
};

constexpr uint32_t kOwnUser = 7001;
constexpr uint16_t kTable = 4;

// A row: the model as the event finds it, the event, and what must come of it.
struct Case {
  const char* name;
  bool wildcard;
  // Run after the controller has been built and before the event.
  std::function<void(CLandlordGame&, CGameTable&, RecordingStage&)> state;
  std::function<void(HandController&, ManualTimers&)> event;
  // The whole list is compared, so an empty one means that the event must send nothing.
  std::vector<std::string> messages;  // exactly these, in order
  std::vector<std::string> shown;     // among the stage's lines
  std::vector<std::string> notShown;  // never among them
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes; it
// has to stay in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void OwnTurn(CLandlordGame& game, CGameTable& table, uint8_t status) {
  game.m_bGameStatus = status;
  // Chair 0 belongs to the own player in these tests, as SetUp seats the users.
  table.m_wCurrentUser = 0;
}

void Hand(CGameTable& table, uint16_t chair, std::vector<uint8_t> cards) {
  // Overwrites just the slots it is given and sets the count to match; it relies on the model
  // having been reset, since older cards further along the row would stay.
  for (size_t i = 0; i < cards.size(); ++i) table.m_bHandCardData[chair][i] = cards[i];
  table.m_vwPlayingCardsCount[chair] = static_cast<uint16_t>(cards.size());
}

void Turn(CGameTable& table, uint16_t chair, std::vector<uint8_t> cards) {
  for (size_t i = 0; i < cards.size(); ++i) table.m_bTurnCardData[i] = cards[i];
  table.m_bTurnCardCount = static_cast<uint8_t>(cards.size());
  // The chair is recorded as the last to have played, which together with the cards makes this the
  // play to beat. A row that skips Turn leaves the own player leading.
  table.m_wLastOutUser = chair;
}

class HandControllerTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The hub, the player and the game are shared by the whole process, so they are reset before
    // each row as well as after it.
    CMessageCenter::getInstance()->ResetForTests();
    CGamePlayer::ResetForTests();
    CLandlordGame::ResetForTests();
    CLandlordGame* game = CLandlordGame::Game();
    CGamePlayer::getInstance()->m_dwUserID = kOwnUser;
    for (uint16_t chair = 0; chair < 3; ++chair) {
      tagUserData user;
      // Chair 0 gets the own ID 7001; chairs 1 and 2 get 7012 and 7013, so no two users share an
      // ID.
      user.dwUserID = chair == 0 ? kOwnUser : kOwnUser + 10 + chair;
      user.wTableID = kTable;
      user.wChairID = chair;
      user.cbGender = 1;
      user.cbUserStatus = US_PLAYING;
      game->UserComing(user);
    }
    // Starts listening after the users are seated, so the record holds what the row itself causes.
    sent_ = std::make_unique<SentMessages>();
  }
  void TearDown() override {
    // The recorder removes itself from the hub in its destructor, so it goes before the hub is
    // reset.
    sent_.reset();
    CLandlordGame::ResetForTests();
    CGamePlayer::ResetForTests();
    CMessageCenter::getInstance()->ResetForTests();
  }

  std::unique_ptr<SentMessages> sent_;
};

TEST_P(HandControllerTest, EventGivesMessagesAndStage) {
  const Case& c = GetParam();
  CLandlordGame* game = CLandlordGame::Game();
  RecordingStage stage;
  ManualTimers timers;
  HandRules classic;
  LzHandRules wildcard;
  // Binds to one of the two locals without copying it. Both are declared before the controller and
  // are therefore destroyed after it.
  const HandRules& rules = c.wildcard ? static_cast<const HandRules&>(wildcard) : classic;
  // Built while the model is still as SetUp left it; the row's state comes afterwards, so what the
  // controller does about it must follow from the event.
  HandController hand(stage, timers, rules, false);
  c.state(*game, game->GetGameTable(), stage);
  c.event(hand, timers);
  EXPECT_EQ(sent_->sent, c.messages);
  // These lines may stand anywhere among those told; neither their order nor extra lines matter.
  for (const std::string& line : c.shown) {
    EXPECT_NE(std::find(stage.told.begin(), stage.told.end(), line), stage.told.end())
        << "the stage was not told \"" << line << "\"";
  }
  for (const std::string& line : c.notShown) {
    EXPECT_EQ(std::find(stage.told.begin(), stage.told.end(), line), stage.told.end())
        << "the stage was told \"" << line << "\"";
  }
}

// Messages read as main/sub:body. The same press of onCall(1) gives 17/1 under the classic rules
// and 17/201 under the wildcard rules, with the same body 01.
const Case kCases[] = {
    {"CallPressed", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) { OwnTurn(g, t, STATUS_SCORE); },
     [](HandController& h, ManualTimers&) { h.onCall(1); },
     {"17/1:01"}, {"hide call"}, {}},
    {"WildcardCallUsesItsSubCommand", true,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) { OwnTurn(g, t, STATUS_SCORE); },
     [](HandController& h, ManualTimers&) { h.onCall(1); },
     {"17/201:01"}, {"hide call"}, {}},
    {"BidCountdownRunsOutRefuses", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) { OwnTurn(g, t, STATUS_SCORE); },
     [](HandController& h, ManualTimers& timers) {
       h.onDeal();
       // Forty is an upper bound: fire returns early once the timer is gone.
       timers.fire("deal", 40);  // the deal ends and the bid countdown starts
       // Runs the count down to its end, where the refusal goes out as the byte ff in the place
       // where a call of 1 has 01.
       timers.fire("tick", TableRules::kBidSeconds);
     },
     {"17/1:ff"}, {"begin deal", "clock own 15", "buttons call"}, {}},
    {"GrabCountdownRunsOutDoesNotGrab", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) { OwnTurn(g, t, STATUS_DOUBLE_SCORE); },
     [](HandController& h, ManualTimers& timers) {
       h.onDeal();  // the hand runs: the countdown answers for the player
       // The deal is dropped unfinished; showTimer then sets a count of two, and two ticks use it
       // up.
       timers.cancel("deal");
       h.showTimer(2, true);
       timers.fire("tick", 2);
     },
     {"17/7"}, {"hide grab"}, {}},
    {"OpenHandCountdownRunsOutPlaysClosed", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       OwnTurn(g, t, STATUS_BRIGHT);
       // The own player is the banker here, so the countdown that runs out is the one on the start
       // button.
       t.m_wBankerUser = 0;
     },
     [](HandController& h, ManualTimers& timers) {
       h.onBrightStart();
       h.onDeal();
       timers.cancel("deal");
       h.showTimer(1, true);
       timers.fire("tick");
     },
     {"17/6"}, {"hide start"}, {}},
    {"PlayableSelectionIsSentSorted", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage& s) {
       OwnTurn(g, t, STATUS_PLAYING);
       Hand(t, 0, {0x05, 0x15, 0x09});
       // A pair of fours lies on the table, and the selected fives beat it. The message holds the
       // count first and then the cards, with 15 before 05 although they were selected the other
       // way round.
       Turn(t, 2, {0x04, 0x14});
       s.selection = LzCards::of(std::vector<uint8_t>{0x05, 0x15}.data(), 2);
     },
     [](HandController& h, ManualTimers&) { h.onPlayPressed(); },
     {"17/2:02 15 05"}, {"hide play"}, {"tip imgnoreasonable"}},
    {"SelectionThatDoesNotBeatIsRefused", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage& s) {
       OwnTurn(g, t, STATUS_PLAYING);
       Hand(t, 0, {0x03, 0x13, 0x09});
       // A pair of threes is a valid play by itself but lower than these fours, so the press
       // brings a tip, sends nothing and leaves the buttons up.
       Turn(t, 2, {0x04, 0x14});
       s.selection = LzCards::of(std::vector<uint8_t>{0x03, 0x13}.data(), 2);
     },
     [](HandController& h, ManualTimers&) { h.onPlayPressed(); },
     {}, {"tip imgnoreasonable"}, {"hide play"}},
    {"SecondPressAfterPlayingSendsNothing", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage& s) {
       OwnTurn(g, t, STATUS_PLAYING);
       // No turn is set, so the nine leads. The model still shows the own turn at the second
       // press, as no server answer has changed it, yet one message must be all that goes out.
       Hand(t, 0, {0x09, 0x0A});
       s.selection = LzCards::of(std::vector<uint8_t>{0x09}.data(), 1);
     },
     [](HandController& h, ManualTimers&) {
       h.onPlayPressed();
       h.onPlayPressed();
     },
     {"17/2:01 09"}, {}, {}},
    {"UnplayableInTrusteeBecomesPass", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage& s) {
       OwnTurn(g, t, STATUS_PLAYING);
       Hand(t, 0, {0x03, 0x09});
       Turn(t, 2, {0x04, 0x14});
       // The chair comes first and then the switch: chair 0, on.
       t.m_Trustee = {0, 1};
       s.selection = LzCards::of(std::vector<uint8_t>{0x03}.data(), 1);
     },
     [](HandController& h, ManualTimers&) {
       h.onTrustee();
       // A single three cannot answer a pair. Without trustee this press would end in a tip; with
       // it the turn must still end, so a pass goes out.
       h.onPlayPressed();
     },
     {"17/3"}, {"grey hand", "cancel trustee"}, {"tip imgnoreasonable"}},
    {"NoPassWhenLeading", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) { OwnTurn(g, t, STATUS_PLAYING); },
     [](HandController& h, ManualTimers&) { h.onPass(); },
     {}, {}, {"hide play"}},
    {"HintWithoutAnswerPasses", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       OwnTurn(g, t, STATUS_PLAYING);
       Hand(t, 0, {0x03, 0x04});
       Turn(t, 2, {0x02});  // a two: no single beats it here
     },
     [](HandController& h, ManualTimers&) { h.onHint(); },
     {"17/3"}, {"unselect", "hide play"}, {}},
    {"HintRaisesTheFirstAnswer", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       OwnTurn(g, t, STATUS_PLAYING);
       Hand(t, 0, {0x03, 0x08, 0x0B});
       // Against the seven, the three is too low while the eight and the jack both beat it; the
       // hint raises the lower one, 08, and sends nothing.
       Turn(t, 2, {0x07});
     },
     [](HandController& h, ManualTimers&) { h.onHint(); },
     {}, {"raise 08", "play button"}, {}},
    {"LastCardIsPlayedByItself", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       g.m_bGameStatus = STATUS_PLAYING;
       // One card is left and it beats the seven, so the controller selects the hand and sends it
       // without a press.
       Hand(t, 0, {0x0B});
       Hand(t, 2, {0x05, 0x06});
       Turn(t, 2, {0x07});
       t.m_wCurrentUser = 0;
     },
     [](HandController& h, ManualTimers&) { h.onOutCard(); },
     {"17/2:01 0b"}, {"played 2: 07", "select all"}, {}},
    {"NothingBeatsTheTurnTipAndNoPlay", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       g.m_bGameStatus = STATUS_PLAYING;
       Hand(t, 0, {0x03});
       // A single three is also the last card, but it does not beat the two, so it is not played
       // by itself: the player gets the tip and a clock of 15.
       Turn(t, 2, {0x02});
       t.m_wCurrentUser = 0;
     },
     [](HandController& h, ManualTimers&) { h.onOutCard(); },
     {}, {"tip imgnobig", "clock own 15"}, {"select all"}},
    {"OpponentsPlayStartsTheirClock", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       g.m_bGameStatus = STATUS_PLAYING;
       Hand(t, 2, {0x05});
       Turn(t, 2, {0x07});
       // The turn passes to chair 1, so the clock belongs at that seat and the own play buttons
       // must stay away.
       t.m_wCurrentUser = 1;
     },
     [](HandController& h, ManualTimers&) {
       h.onGameStart();
       h.onOutCard();
     },
     {}, {"played 2: 07", "clock seat 1 15"}, {"buttons play"}},
    {"TrusteeButtonAsksForTrustee", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) { OwnTurn(g, t, STATUS_PLAYING); },
     [](HandController& h, ManualTimers&) { h.onTrusteeButton(true); },
     {"17/4:00 00 01"}, {}, {}},
    {"TrusteeOnOwnTurnEndsItAtOnce", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       OwnTurn(g, t, STATUS_PLAYING);
       // With trustee on for chair 0 during its own turn, the play buttons are hidden and a bare
       // "buttons" line follows. No message is sent by this event itself.
       t.m_Trustee = {0, 1};
     },
     [](HandController& h, ManualTimers&) { h.onTrustee(); },
     {}, {"grey hand", "hide play", "buttons"}, {"buttons play"}},
    {"OpponentTrusteeMarksTheSeat", false,
     [](CLandlordGame& g, CGameTable& t, RecordingStage&) {
       g.m_bGameStatus = STATUS_PLAYING;
       // Chair 2 is not the own seat, so its mark is drawn and the own hand must not turn grey.
       t.m_Trustee = {2, 1};
     },
     [](HandController& h, ManualTimers&) { h.onTrustee(); },
     {}, {"trustee mark 2 on"}, {"grey hand"}},
    {"WildcardAmbiguousSelectionIsOffered", true,
     [](CLandlordGame& g, CGameTable& t, RecordingStage& s) {
       OwnTurn(g, t, STATUS_PLAYING);
       // The wildcard is held in two places, the rules object and the table model, and the row
       // sets both to the same card.
       g.GetGameLogiclz().SetLaiZiCard(0x05);
       t.m_bLzCard = 0x05;
       // Three eights and a wildcard: three with one, or a soft bomb of eights.
       Hand(t, 0, {0x08, 0x18, 0x28, 0x05, 0x0B});
       // The jack stays in the hand, so this is not a last play. With two readings possible, the
       // choice goes to the player: nothing is sent and the play buttons are not hidden.
       s.selection = LzCards::of(std::vector<uint8_t>{0x08, 0x18, 0x28, 0x05}.data(), 4);
     },
     [](HandController& h, ManualTimers&) { h.onPlayPressed(); },
     {}, {"offer 2"}, {"hide play"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandControllerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // The row's name becomes part of the test's name, so it must be unique
                           // and made of letters and digits, without spaces.
                           return std::string(info.param.name);
                         });

}  // namespace
