// The table driven by hand, as a room drives it for people: calling and grabbing, refused
// messages, the new-round flag, spring and unspring, time-outs, trustee and the restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "protocol/records/FrameRecords.h"
#include "protocol/records/WildcardRecords.h"
#include "TableHarness.h"

namespace {

// A refused call is sent as 255, while a refused grab or show is sent as 0, so the two kinds of
// "no" cannot be swapped.
const uint8_t kCall = 1, kNoCall = 255, kYes = 1, kNo = 0;

// The constructor has already started a hand, so each test begins in the calling phase with some
// chair to move. Messages go in through Say at the time now_, the answers collect in sink_, and
// State() shows the live hand. Time moves only when a test changes now_ and calls Tick.
class LandlordTableTest : public ::testing::Test {
 protected:
  explicit LandlordTableTest(bool wildcard = false)
      : table_(FastConfig(5, wildcard), sink_), lz_(wildcard) {
    // ASSERT cannot be used in a constructor, so a failed start is only reported. The members,
    // now_ among them, are all initialised before this body runs.
    EXPECT_TRUE(table_.StartHand(now_));
  }

  TableVerdict Say(uint16_t chair, uint16_t sub, std::vector<uint8_t> body = {}) {
    return table_.OnGameMessage(chair, sub, body.data(), body.size(), now_);
  }
  uint16_t Current() const { return table_.State().current; }
  // The default branch turns every number not listed into 207, so only the classic numbers 1 to 4,
  // 6 and 7 may be passed in.
  uint16_t Sub(uint16_t classic) const {
    if (!lz_) return classic;
    switch (classic) {
      case 1:
        return 201;
      case 2:
        return 202;
      case 3:
        return 203;
      case 4:
        return 204;
      case 6:
        return 206;
      default:
        return 207;
    }
  }

  // The current chair calls, nobody grabs, the landlord does not show: play begins.
  void ReachPlaying() {
    // A failed ASSERT leaves only this helper, not the test that called it; the test would go on
    // in whatever phase the table had reached.
    ASSERT_TRUE(Say(Current(), Sub(1), {kCall}).accepted);
    // The number of chairs asked to grab varies, for instance when one has already refused to
    // call, so the loop follows the status instead of counting.
    while (table_.State().status == STATUS_DOUBLE_SCORE) {
      ASSERT_TRUE(Say(Current(), Sub(7), {kNo}).accepted);
    }
    // The wildcard game has no such choice and is already playing at this point.
    if (table_.State().status == STATUS_BRIGHT) {
      ASSERT_TRUE(Say(Current(), Sub(6), {kNo}).accepted);
    }
    ASSERT_EQ(table_.State().status, STATUS_PLAYING);
  }

  // A classic play of the given cards by the current chair.
  TableVerdict Play(uint16_t chair, std::vector<uint8_t> cards) {
    // The message is a count byte followed by the cards, so a single diamond three is sent as {1,
    // 0x03}. The classic number 2 is used directly, so this helper does not suit a wildcard table.
    std::vector<uint8_t> body{static_cast<uint8_t>(cards.size())};
    body.insert(body.end(), cards.begin(), cards.end());
    return Say(chair, 2, body);
  }
  uint8_t Lowest(uint16_t chair) const {
    // Hands are kept sorted from high to low, so the last counted card is the lowest: index 19 of
    // a landlord's 20. The hand must not be empty, or the index would fall before the array.
    return table_.State().hands[chair][table_.State().counts[chair] - 1];
  }

  int64_t now_ = 5000;
  // The table is constructed with the sink, so the sink has to be declared first.
  RecordingSink sink_;
  CLandlordTable table_;
  bool lz_;
};

// Only the table's mode differs. The tests send the numbers from 201 upward themselves.
class WildcardTableTest : public LandlordTableTest {
 protected:
  WildcardTableTest() : LandlordTableTest(true) {}
};

}  // namespace

TEST_F(LandlordTableTest, CallThenGrabsGiveTheLastGrabberTheBottomCards) {
  const uint16_t caller = Current();
  // Chairs wrap around after 2, so with caller 2 the second is chair 0 and the third chair 1.
  const uint16_t second = (caller + 1) % 3, third = (caller + 2) % 3;
  ASSERT_TRUE(Say(caller, 1, {kCall}).accepted);
  auto call = sink_.To(0, 101).back().As<CMD_S_LandScore>();
  EXPECT_EQ(call.wLandUser, caller);
  EXPECT_EQ(call.wCurrentUser, second);
  // A call sets the multiple to 3; the grab below makes it 6 and showing the cards 12.
  EXPECT_EQ(call.bLandScore, 3);
  EXPECT_EQ(call.bCallScore, 1);
  EXPECT_EQ(table_.State().status, STATUS_DOUBLE_SCORE);

  ASSERT_TRUE(Say(second, 7, {kYes}).accepted);  // grab: multiple 6
  ASSERT_TRUE(Say(third, 7, {kNo}).accepted);
  // Somebody grabbed, so the caller has the last word and declines.
  auto grab = sink_.To(1, 109).back().As<CMD_S_GrabLandlord>();
  EXPECT_EQ(grab.wGrabUser, third);
  EXPECT_EQ(grab.wCurrentUser, caller);
  EXPECT_EQ(grab.bLandScore, 6);
  ASSERT_TRUE(Say(caller, 7, {kNo}).accepted);
  // An invalid current chair tells the clients that nobody is left to ask.
  EXPECT_EQ(sink_.To(1, 109).back().As<CMD_S_GrabLandlord>().wCurrentUser, kInvalidChair);

  const auto bright = sink_.To(third, 106).back().As<CMD_S_BrightStart>();
  // The caller declined after the grab, so the landlord is the chair that grabbed last and not the
  // one that called.
  EXPECT_EQ(bright.wLandUser, second);
  EXPECT_EQ(std::memcmp(bright.bBackCard, table_.State().bottom, 3), 0);
  // The 17 dealt cards plus the three bottom cards.
  EXPECT_EQ(table_.State().counts[second], 20);
  EXPECT_EQ(table_.State().status, STATUS_BRIGHT);

  // Showing the cards doubles and sends the landlord's whole hand to everybody.
  ASSERT_TRUE(Say(second, 6, {kYes}).accepted);
  const auto start = sink_.To(caller, 102).back().As<CMD_S_GameStart>();
  EXPECT_EQ(start.wLandUser, second);
  EXPECT_EQ(start.wCurrentUser, second);
  EXPECT_EQ(start.bLandScore, 12);
  EXPECT_EQ(start.bBrightCard, 1);
  // All 20 cards are compared in a message sent to a chair other than the landlord, which is what
  // showing the cards means.
  EXPECT_EQ(std::memcmp(start.bLandCardData, table_.State().hands[second], 20), 0);
  ExpectAllCardsAccounted(table_.State());
}

TEST_F(LandlordTableTest, ThreeRefusalsDealAgain) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Say(Current(), 1, {kNoCall}).accepted);
  // After the third refusal there is no next caller, and the new deal follows without any further
  // message from a chair.
  EXPECT_EQ(sink_.To(0, 101).back().As<CMD_S_LandScore>().wCurrentUser, kInvalidChair);
  // One deal came from the fixture's constructor and the second from the three refusals.
  EXPECT_EQ(sink_.To(0, 100).size(), 2u);
  EXPECT_EQ(table_.HandsDealt(), 2u);
  EXPECT_EQ(table_.State().status, STATUS_SCORE);
}

// Every refused message leaves the table as it was and sends nothing.
TEST_F(LandlordTableTest, RefusedMessagesChangeNothing) {
  ReachPlaying();
  const uint16_t land = Current();
  const uint16_t other = (land + 1) % 3;
  // This refers to the live state, so it shows every later change without being fetched again.
  const HandState& s = table_.State();
  const uint8_t* hand = s.hands[land];
  // Two cards of different rank (the hand is sorted: find a neighbouring pair that differs).
  std::vector<uint8_t> mixed;
  for (int i = 0; i + 1 < s.counts[land] && mixed.empty(); ++i) {
    // Jokers are skipped because the two together are a valid play, and the case below needs two
    // cards that form none.
    if ((hand[i] & 0x0F) != (hand[i + 1] & 0x0F) && hand[i] < 0x4E && hand[i + 1] < 0x4E) {
      mixed = {hand[i], hand[i + 1]};
    }
  }
  ASSERT_FALSE(mixed.empty());
  struct Case {
    const char* what;
    uint16_t chair;
    uint16_t sub;
    std::vector<uint8_t> body;
  };
  // Each case breaks one rule. Lowest(other) is a real card, but the deck holds it only once, so
  // the landlord cannot have it. 0x3E carries the value 14, which no card of the four colours has.
  const std::vector<Case> cases = {
      {"out of turn", other, 2, {1, Lowest(other)}},
      {"not a type", land, 2, {2, mixed[0], mixed[1]}},
      {"card not held", land, 2, {1, Lowest(other)}},
      {"the same card twice", land, 2, {2, hand[0], hand[0]}},
      {"not a card", land, 2, {1, 0x3E}},
      {"count beyond the body", land, 2, {3, hand[0]}},
      {"count zero", land, 2, {0}},
      {"leader passes", land, 3, {}},
      {"call while playing", land, 1, {kCall}},
      {"grab while playing", land, 7, {kYes}},
      {"show while playing", land, 6, {kYes}},
      {"unknown sub", land, 99, {}},
      {"wildcard play at a classic table", land, 202, std::vector<uint8_t>(41, 0)},
      {"no such chair", 3, 2, {1, hand[0]}},
  };
  // A real copy is needed here, since s itself would follow any change and the comparison below
  // would then hold no matter what happened.
  const HandState before = s;
  const size_t sentBefore = sink_.sent.size();
  for (const Case& c : cases) {
    const TableVerdict v = Say(c.chair, c.sub, c.body);
    EXPECT_FALSE(v.accepted) << c.what;
    EXPECT_STRNE(v.reason, "") << c.what;
  }
  EXPECT_EQ(sink_.sent.size(), sentBefore);
  EXPECT_EQ(std::memcmp(&before, &s, sizeof(HandState)), 0);
  // A single card the follower cannot beat with a lower single.
  ASSERT_TRUE(Play(land, {hand[0]}).accepted);  // the landlord's highest card
  const uint8_t low = Lowest(other);
  // The follower's lowest card may rank as high as the one played or higher, depending on the
  // deal, so the reason is checked only when it is clearly lower.
  if (CGameLogic::Logic()->GetCardLogicValue(low) <
      CGameLogic::Logic()->GetCardLogicValue(s.turnCards[0])) {
    EXPECT_STREQ(Play(other, {low}).reason, "does not beat the cards on the table");
  }
}

TEST_F(LandlordTableTest, TwoPassesStartANewRound) {
  ReachPlaying();
  const uint16_t land = Current();
  ASSERT_TRUE(Play(land, {Lowest(land)}).accepted);
  const auto out = sink_.To(2, 103).back();
  ASSERT_EQ(out.body.size(), 7u);  // 6 + one card
  EXPECT_EQ(out.As<CMD_S_OutCard>().wOutCardUser, land);
  ASSERT_TRUE(Say((land + 1) % 3, 3).accepted);
  EXPECT_EQ(sink_.To(0, 104).back().As<CMD_S_PassCard>().bNewTurn, 0);
  // After one pass the lead still stands and the other farmer has to beat the same card.
  EXPECT_EQ(table_.State().turnCount, 1);
  ASSERT_TRUE(Say((land + 2) % 3, 3).accepted);
  const auto pass = sink_.To(0, 104).back().As<CMD_S_PassCard>();
  // The second pass in a row closes the round: the cards on the table are cleared and the turn
  // returns to the chair that played last.
  EXPECT_EQ(pass.bNewTurn, 1);
  EXPECT_EQ(pass.wPassUser, (land + 2) % 3);
  EXPECT_EQ(pass.wCurrentUser, land);
  EXPECT_EQ(table_.State().turnCount, 0);
  EXPECT_FALSE(Say(land, 3).accepted);  // the new leader may not pass
}

// The landlord leads single cards and both farmers always pass: a spring.
TEST_F(LandlordTableTest, SpringWhenTheFarmersNeverPlay) {
  ReachPlaying();
  const uint16_t land = Current();
  // The multiple is read before the hand ends, so the spring's own doubling appears as a separate
  // factor in the score below.
  const int32_t multiple = static_cast<int32_t>(table_.State().multiple);
  while (table_.HandRunning()) {
    ASSERT_TRUE(Play(land, {Lowest(land)}).accepted);
    // The hand ends with the landlord's last card, and a pass after that would be refused.
    if (!table_.HandRunning()) break;
    ASSERT_TRUE(Say((land + 1) % 3, 3).accepted);
    ASSERT_TRUE(Say((land + 2) % 3, 3).accepted);
  }
  const auto end = sink_.To(0, 105).back().As<CMD_S_GameEnd>();
  EXPECT_EQ(end.bSpring, 1);
  EXPECT_EQ(end.bUnSpring, 0);
  // The factors are the two farmers, the doubling for the spring, the multiple and the base score
  // of 10. With a call alone the multiple is 3, so the landlord wins 2 * 2 * 3 * 10 = 120.
  EXPECT_EQ(end.lGameScore[land], 2 * 2 * multiple * 10);
  EXPECT_EQ(end.lGameScore[0] + end.lGameScore[1] + end.lGameScore[2], 0);
  EXPECT_EQ(end.bCardCount[land], 0);
  EXPECT_EQ(end.bCardCount[(land + 1) % 3], 17);
  // The left cards are packed: the second farmer's start right after the first's.
  const uint16_t first = land == 0 ? 1 : 0;
  // The farmers are taken in chair order whichever chair is the landlord: landlord 0 gives 1 and
  // 2, landlord 1 gives 0 and 2, landlord 2 gives 0 and 1.
  const uint16_t second = land == 2 ? 1 : 2;
  EXPECT_EQ(std::memcmp(end.bCardData, table_.State().hands[first], 17), 0);
  EXPECT_EQ(std::memcmp(end.bCardData + 17, table_.State().hands[second], 17), 0);
  // The hand is settled, yet the comparisons above still read the remaining cards from the state,
  // so settling must not clear them.
  EXPECT_EQ(table_.State().status, STATUS_FREE);
  ASSERT_EQ(sink_.results.size(), 1u);
  EXPECT_TRUE(sink_.results[0].spring);
}

// The landlord plays once; a farmer takes the lead and sheds everything: an unspring.
TEST_F(LandlordTableTest, UnspringWhenTheLandlordPlaysOnce) {
  ReachPlaying();
  const uint16_t land = Current();
  const uint16_t farmer = (land + 1) % 3;
  ASSERT_TRUE(Play(land, {Lowest(land)}).accepted);
  // The farmer's lowest single that beats the lead.
  const HandState& s = table_.State();
  // The search fills this with the plays that beat the lead. The first one is used, and it has to
  // be a single card, because a bomb would also beat the lead but would change the course of the
  // hand.
  tagAllCanOutCard hints;
  ASSERT_TRUE(CGameLogic::Logic()->SearchAllOutCard(s.hands[farmer], s.counts[farmer], s.turnCards,
                                                    1, hints, false));
  ASSERT_EQ(hints.cbEachHandCardCount[0], 1);
  ASSERT_TRUE(Play(farmer, {hints.cbCardData[0]}).accepted);
  ASSERT_TRUE(Say((farmer + 1) % 3, 3).accepted);
  // With both others passing, the farmer takes the lead and can then play any single card, its
  // lowest included.
  ASSERT_TRUE(Say(land, 3).accepted);
  while (table_.HandRunning()) {
    ASSERT_TRUE(Play(farmer, {Lowest(farmer)}).accepted);
    if (!table_.HandRunning()) break;
    ASSERT_TRUE(Say((farmer + 1) % 3, 3).accepted);
    ASSERT_TRUE(Say(land, 3).accepted);
  }
  const auto end = sink_.To(0, 105).back().As<CMD_S_GameEnd>();
  EXPECT_EQ(end.bSpring, 0);
  EXPECT_EQ(end.bUnSpring, 1);
  // The amount depends on the deal no more than the sign does, but only the loss and the zero sum
  // are checked here.
  EXPECT_LT(end.lGameScore[land], 0);
  EXPECT_EQ(end.lGameScore[0] + end.lGameScore[1] + end.lGameScore[2], 0);
}

TEST_F(LandlordTableTest, TimeOutsAnswerForAnAbsentPlayer) {
  const uint16_t first = Current();
  table_.SetConnected(first, false, now_);
  // The other chairs are told that the player is gone, while the absent chair itself gets no such
  // message.
  EXPECT_EQ(sink_.To((first + 1) % 3, 115).back().As<CMD_S_UserOffline>().wOffline, 1);
  EXPECT_TRUE(sink_.To(first, 115).empty());
  // Calling: the time-out refuses.
  EXPECT_EQ(table_.NextDeadline(), now_ + table_.Config().callTimeoutMs);
  // One millisecond before the deadline nothing may happen yet.
  table_.Tick(table_.NextDeadline() - 1);
  EXPECT_EQ(Current(), first);
  // now_ is moved along with the tick because the messages sent later by ReachPlaying use it as
  // their time.
  now_ = table_.NextDeadline();
  table_.Tick(now_);
  const auto call = sink_.To(0, 101).back().As<CMD_S_LandScore>();
  EXPECT_EQ(call.wLandUser, first);
  EXPECT_EQ(call.bCallScore, 0);

  // Playing: the time-out puts the landlord into trustee and plays for it.
  ReachPlaying();
  const uint16_t land = Current();
  // The landlord's opening play has a time limit of its own. now_ has not moved during the calls
  // and grabs, so the limit counts from the last tick.
  EXPECT_EQ(table_.NextDeadline(), now_ + table_.Config().firstPlayTimeoutMs);
  now_ = table_.NextDeadline();
  table_.Tick(now_);
  const auto trustee = sink_.To(0, 4).back().As<CMD_C_UserTrustee>();
  EXPECT_EQ(trustee.wChairID, land);
  EXPECT_EQ(trustee.wTrustee, 1);
  ASSERT_FALSE(sink_.To(0, 103).empty());
  EXPECT_EQ(sink_.To(0, 103).back().As<CMD_S_OutCard>().wOutCardUser, land);
  // The first byte of the message is the number of cards played. The table may choose to lead more
  // than one card, so the count is taken from there and not assumed to be 1.
  EXPECT_EQ(table_.State().counts[land], 20 - sink_.To(0, 103).back().body[0]);
  ExpectAllCardsAccounted(table_.State());
}

TEST_F(LandlordTableTest, TrusteeIsEchoedAndPlaysQuickly) {
  EXPECT_FALSE(table_.OnGameMessage(0, 4, nullptr, 0, now_).accepted);  // wrong length
  ReachPlaying();
  const uint16_t land = Current();
  const uint16_t farmer = (land + 1) % 3;
  // The body names another chair: only the sender's own trustee changes.
  CMD_C_UserTrustee on{land, 1};
  std::vector<uint8_t> body(sizeof(on));
  std::memcpy(body.data(), &on, sizeof(on));
  ASSERT_TRUE(Say(farmer, 4, body).accepted);
  // The record named the landlord, but the echo carries the sender's chair, so a player cannot
  // switch another one into trustee.
  auto echo = sink_.To(land, 4).back().As<CMD_C_UserTrustee>();
  EXPECT_EQ(echo.wChairID, farmer);
  EXPECT_EQ(echo.wTrustee, 1);
  EXPECT_TRUE(table_.State().trustee[farmer]);
  EXPECT_FALSE(table_.State().trustee[land]);

  ASSERT_TRUE(Play(land, {Lowest(land)}).accepted);
  // Once the turn reaches a chair in trustee, the short delay replaces the normal time limit.
  EXPECT_EQ(table_.NextDeadline(), now_ + table_.Config().trusteeDelayMs);
  now_ = table_.NextDeadline();
  table_.Tick(now_);
  // The farmer may have played or passed, depending on its cards; either way the turn has moved
  // on.
  EXPECT_NE(Current(), farmer);  // the table answered for the farmer

  CMD_C_UserTrustee off{farmer, 0};
  // The buffer already has the size of this record, so it is simply overwritten.
  std::memcpy(body.data(), &off, sizeof(off));
  ASSERT_TRUE(Say(farmer, 4, body).accepted);
  EXPECT_FALSE(table_.State().trustee[farmer]);
  EXPECT_EQ(sink_.To(land, 4).back().As<CMD_C_UserTrustee>().wTrustee, 0);
}

// The restore of every status: 23/100 with the status, then the scene of that status with
// only the chair's own cards (and the landlord's once shown); during the play also the
// played-cards summary (17/112).
TEST_F(LandlordTableTest, RestoreOfEveryStatus) {
  // The sink is emptied first, so at(0) below always means a message of this restore. Anything a
  // test still wants from the sink must be read before the next call.
  const auto restore = [&](uint16_t chair) {
    sink_.sent.clear();
    table_.SendRestore(chair);
    EXPECT_EQ(sink_.sent.size(), table_.State().status == STATUS_PLAYING ? 3u : 2u);
    EXPECT_EQ(sink_.To(chair, 100, 23).at(0).body.at(0), table_.State().status);
    return sink_.To(chair, 101, 23).at(0);
  };
  const HandState& s = table_.State();
  const uint16_t caller = Current();

  auto score = restore(1);
  ASSERT_EQ(score.body.size(), sizeof(CMD_S_StatusScore));
  auto sc = score.As<CMD_S_StatusScore>();
  EXPECT_EQ(sc.lBaseScore, 10);
  EXPECT_EQ(sc.wCurrentUser, caller);
  EXPECT_EQ(std::memcmp(sc.bCardData[1], s.hands[1], 17), 0);
  // No card has the byte 0, the lowest being 0x01, so a zero in the first place means that the
  // hand was left out. Joining the two with OR checks both other chairs at once.
  EXPECT_EQ(sc.bCardData[0][0] | sc.bCardData[2][0], 0);

  ASSERT_TRUE(Say(caller, 1, {kCall}).accepted);
  ASSERT_EQ(s.status, STATUS_DOUBLE_SCORE);  // nobody refused before the call
  {
    const uint16_t next = Current();
    auto dbl = restore(next).As<CMD_S_StatusDoubleScore>();
    EXPECT_EQ(restore(next).body.size(), sizeof(CMD_S_StatusDoubleScore));
    EXPECT_EQ(dbl.wLandUser, caller);
    EXPECT_EQ(dbl.bLandScore, 3);
    EXPECT_EQ(dbl.wCurrentUser, next);
    EXPECT_EQ(dbl.bScoreInfo[caller], CALL_CALLED);
    EXPECT_EQ(std::memcmp(dbl.bCardData[next], s.hands[next], 17), 0);
    EXPECT_EQ(dbl.bCardData[caller][0], 0);
    while (s.status == STATUS_DOUBLE_SCORE) ASSERT_TRUE(Say(Current(), 7, {kNo}).accepted);
  }
  ASSERT_EQ(s.status, STATUS_BRIGHT);
  const uint16_t land = s.landlord;
  const uint16_t farmer = (land + 1) % 3;
  auto bright = restore(land).As<CMD_S_StatusPlay>();
  EXPECT_EQ(bright.wLandUser, land);
  // The landlord has taken up the bottom cards by now, so the scene must already show 20.
  EXPECT_EQ(bright.bCardCount[land], 20);
  EXPECT_EQ(std::memcmp(bright.bCardData[land], s.hands[land], 20), 0);
  EXPECT_EQ(std::memcmp(bright.bBackCard, s.bottom, 3), 0);

  ASSERT_TRUE(Say(land, 6, {kYes}).accepted);
  ASSERT_TRUE(Play(land, {Lowest(land)}).accepted);
  table_.SetConnected(farmer, false, now_);
  auto play = restore(farmer);
  ASSERT_EQ(play.body.size(), sizeof(CMD_S_StatusPlay));
  auto pl = play.As<CMD_S_StatusPlay>();
  EXPECT_EQ(pl.wCurrentUser, farmer);
  EXPECT_EQ(pl.wLastOutUser, land);
  EXPECT_EQ(pl.bTurnCardCount, 1);
  EXPECT_EQ(pl.bTurnCardData[0], s.turnCards[0]);
  EXPECT_EQ(pl.bBrightCard, 1);
  // The call gave 3 and showing the cards doubled it.
  EXPECT_EQ(pl.bLandScore, 6);
  EXPECT_EQ(std::memcmp(pl.bCardData[farmer], s.hands[farmer], 17), 0);
  // 20 cards less the one just led.
  EXPECT_EQ(std::memcmp(pl.bCardData[land], s.hands[land], 19), 0);  // shown cards
  // The farmer sits right after the landlord, so the chair after the farmer is the other farmer:
  // landlord 0 and farmer 1 give chair 2. Its cards must stay hidden.
  EXPECT_EQ(pl.bCardData[(farmer + 1) % 3 == land ? (land + 1) % 3 : (farmer + 1) % 3][0], 0);
  EXPECT_EQ(pl.bCardCount[land], 19);
  // The summary: the landlord's played card and the bottom cards the landlord still holds,
  // each counted once by its value nibble.
  auto river = sink_.To(farmer, 112).at(0).As<CMD_S_CardRiver>();
  // The slots are the value nibble less one: an ace goes to 0, a king to 12, and the jokers 0x4E
  // and 0x4F to 13 and 14.
  uint8_t want[15] = {};
  ++want[(s.played[0] & 0x0F) - 1];
  for (uint8_t card : s.bottom) {
    // The card led may itself have come from the bottom, and it was already counted above.
    if (card != s.played[0]) ++want[(card & 0x0F) - 1];
  }
  EXPECT_EQ(std::memcmp(river.bCount, want, sizeof(want)), 0);

  // Settled: the free scene with the base score.
  table_.SetRobot(0, true);
  // With robots on all three chairs the table can finish the hand without any further messages.
  table_.SetRobot(1, true);
  table_.SetRobot(2, true);
  RunToSettlement(table_, now_, 400, false);
  ASSERT_FALSE(table_.HandRunning());
  auto free = restore(2);
  ASSERT_EQ(free.body.size(), sizeof(CMD_S_StatusFree));
  EXPECT_EQ(free.As<CMD_S_StatusFree>().lBaseScore, 10);
}

TEST_F(WildcardTableTest, WildcardCallingPlayAndRestore) {
  const uint16_t caller = Current();
  ASSERT_TRUE(Say(caller, 201, {kNoCall}).accepted);
  // This field differs from the classic message, where a refusal gives 0: here 1 means that the
  // calling goes on and 2 that somebody has called.
  EXPECT_EQ(sink_.To(0, 301).back().As<CMD_LZ_S_LandScore>().bCallScore, 1);  // stays calling
  ASSERT_FALSE(Say(Current(), 1, {kCall}).accepted);  // the classic sub is not this game's
  const uint16_t second = Current();
  ASSERT_TRUE(Say(second, 201, {kCall}).accepted);
  EXPECT_EQ(sink_.To(0, 301).back().As<CMD_LZ_S_LandScore>().bCallScore, 2);
  const HandState& s = table_.State();
  ASSERT_EQ(s.status, STATUS_DOUBLE_SCORE);  // the third chair has not refused
  {
    auto dbl = table_.State();
    sink_.sent.clear();
    table_.SendRestore(Current());
    const auto scene = sink_.To(Current(), 101, 23).at(0);
    ASSERT_EQ(scene.body.size(), sizeof(CMD_LZ_S_StatusDoubleScore));
    // The wildcard scene carries the multiple in a field of its own name, and it must match the
    // live state.
    EXPECT_EQ(scene.As<CMD_LZ_S_StatusDoubleScore>().wLandScore, dbl.multiple);
    ASSERT_TRUE(Say(Current(), 207, {kYes}).accepted);
    EXPECT_EQ(sink_.To(0, 309).back().As<CMD_LZ_S_UserDouble>().bGrab, 1);
    while (s.status == STATUS_DOUBLE_SCORE) ASSERT_TRUE(Say(Current(), 207, {kNo}).accepted);
  }
  // No show-cards choice in this game: the start follows the landlord at once.
  ASSERT_EQ(s.status, STATUS_PLAYING);
  const auto start = sink_.To(1, 302).back().As<CMD_LZ_S_GameStart>();
  EXPECT_EQ(start.wLandUser, s.landlord);
  EXPECT_EQ(start.bLaiziCard, s.wildcardCard);
  EXPECT_EQ(std::memcmp(start.bBackCard, s.bottom, 3), 0);
  EXPECT_EQ(s.counts[s.landlord], 20);

  // A play whose reading changes a natural card is refused; the natural reading is taken.
  const uint16_t land = s.landlord;
  // The search runs from the lowest card upward and skips the wildcard's rank, since such a card
  // could be read as something else. Only four cards have that rank, so a hand of 20 always holds
  // a natural one.
  const uint8_t natural = [&] {
    for (int i = s.counts[land] - 1; i >= 0; --i) {
      if ((s.hands[land][i] & 0x0F) != s.wildcardCard) return s.hands[land][i];
    }
    return uint8_t(0);
  }();
  ASSERT_NE(natural, 0);
  CMD_LZ_C_OutCard out{};
  out.bCardCount = 1;
  out.bCardData[0] = natural;
  // The false reading must differ from the card itself, so the diamond ace is read as a two and
  // any other card as the diamond ace.
  out.bChangeCardData[0] = natural == 0x01 ? 0x02 : 0x01;
  std::vector<uint8_t> body(sizeof(out));
  std::memcpy(body.data(), &out, sizeof(out));
  EXPECT_FALSE(Say(land, 202, body).accepted);
  // The record has a fixed size, and a body one byte short is refused.
  EXPECT_FALSE(Say(land, 202, std::vector<uint8_t>(body.begin(), body.end() - 1)).accepted);
  out.bChangeCardData[0] = natural;
  std::memcpy(body.data(), &out, sizeof(out));
  ASSERT_TRUE(Say(land, 202, body).accepted);
  const auto played = sink_.To(2, 303).back();
  // The full record is sent even for a single card, unlike the classic message, which is cut after
  // its last card.
  ASSERT_EQ(played.body.size(), sizeof(CMD_LZ_S_OutCard));
  EXPECT_EQ(played.As<CMD_LZ_S_OutCard>().bChangeCardData[0], natural);

  sink_.sent.clear();
  table_.SendRestore((land + 1) % 3);
  const auto scene = sink_.To((land + 1) % 3, 101, 23).at(0);
  ASSERT_EQ(scene.body.size(), sizeof(CMD_LZ_S_StatusPlay));
  const auto pl = scene.As<CMD_LZ_S_StatusPlay>();
  EXPECT_EQ(pl.bLaiziCard, s.wildcardCard);
  EXPECT_EQ(pl.bTurnCardCount, 1);
  EXPECT_EQ(pl.bTurnChangeCardData[0], natural);
  EXPECT_EQ(pl.bCardData[land][0], 0);  // the landlord's cards stay hidden
}

// A wildcard standing in for another rank: held 8 + wildcard read as a pair of eights.
TEST(WildcardRules, AWildcardCompletesAPair) {
  // Rank 5 is wild, so 0x15, the club five, may stand for another card, while 0x28, the heart
  // eight, has to stay as it is.
  const CPlayRules rules(/*wildcardGame=*/true, 0x05);
  const uint8_t hand[] = {0x28, 0x15, 0x03};
  const uint8_t held[] = {0x15, 0x28};
  const auto check = [&](std::initializer_list<uint8_t> read) {
    // The rest of the row stays 0, so only the first two places hold a reading.
    uint8_t reading[1][MAX_COUNT] = {};
    std::copy(read.begin(), read.end(), reading[0]);
    // The selection only points at the hand, the held cards and the reading, so these must stay
    // alive until Check returns.
    PlaySelection s;
    s.hand = hand;
    s.handCount = 3;
    s.cards = held;
    s.count = 2;
    s.readings = reading;
    s.readingCount = 1;
    return rules.Check(s);
  };
  // The eight keeps its own value and the five is read as a second heart eight; the reading may
  // repeat a card that exists once in the deck.
  const PlayVerdict pair = check({0x28, 0x28});
  ASSERT_EQ(pair.kind, PlayVerdict::Kind::Play) << pair.reason;
  EXPECT_EQ(pair.plays[0].type, LCT_Double);
  // A wildcard cannot be read as a joker.
  EXPECT_FALSE(check({0x28, 0x4E}).Playable());
  // Unread, a wildcard and an 8 are no type.
  EXPECT_FALSE(check({0x15, 0x28}).Playable());
}
