// The local guide game: the fixed deal, the call and grab rounds, plays and passes, the
// settlement, and whole hands played by the robots from scheduled callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "base/CMessageCenter.h"
#include "database/CLandlordGame.h"
#include "database/DDZ_Server.h"
#include "database/TableConsistency.h"
#include "engine/core/Director.h"
#include "logic/CGameLogic.h"

namespace {

// Records every posted notification of the guide game, with the table as it was then.
class GuideEvents : public CNotifyMonitor {
 public:
  // A snapshot of the table at the moment of the notification, since the server goes on changing
  // the same table afterwards. The turn is kept as the whole row of 20 cards and not cut to
  // turnCount, because a missile leaves the count at 0 although two cards were played.
  struct Event {
    EN_NOTIFY_ID id;
    unsigned int value;
    uint16_t dealCount;
    uint8_t turnCount;
    uint8_t turnType;
    std::vector<uint8_t> turn;
  };

  // Listening starts with construction, so the place where a test declares its GuideEvents decides
  // which notifications it sees. Declared after GameBegin, it misses the notification of the deal.
  GuideEvents() {
    for (EN_NOTIFY_ID id : kIds) CMessageCenter::getInstance()->AddListenner(id, this);
  }
  // The message center was given a plain pointer to this object, so each id registered in the
  // constructor has to be removed before the object goes away.
  ~GuideEvents() override {
    for (EN_NOTIFY_ID id : kIds) CMessageCenter::getInstance()->RemoveListenner(id, this);
  }
  void Notify(CNotification* n) override {
    const CGameTable& t = CLandlordGame::Game()->GetGameTable();
    events.push_back({n->id, n->size, t.m_wDealCount, t.m_bTurnCardCount, t.m_bTurnCardType,
                      std::vector<uint8_t>(t.m_bTurnCardData, t.m_bTurnCardData + 20)});
  }
  int Count(EN_NOTIFY_ID id) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [id](const Event& e) { return e.id == id; }));
  }
  // Gives the ids in posting order, so one comparison catches a missing, an extra and a misplaced
  // notification.
  std::vector<EN_NOTIFY_ID> Ids() const {
    std::vector<EN_NOTIFY_ID> ids;
    for (const Event& e : events) ids.push_back(e.id);
    return ids;
  }

  std::vector<Event> events;

 private:
  // The constructor and the destructor both walk this list. An id that is not in it is never
  // recorded, and the comparisons with Ids() can't notice it.
  static constexpr EN_NOTIFY_ID kIds[] = {
      EN_NOTIFY_SEND_CARD,  EN_NOTIFY_LAND_SCORE, EN_NOTIFY_GRAB_LANDLORD, EN_NOTIFY_BRIGHT_START,
      EN_NOTIFY_GAME_START, EN_NOTIFY_OUT_CARD,   EN_NOTIFY_PASS_CARD,     EN_NOTIFY_GAME_END};
};

// The server works on the table of the CLandlordGame singleton, so state would leak from test to
// test. The fixture resets the singletons before and after each test, and tests that loop over
// cases call ResetAll themselves at the start of each case.
class DDZServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    CMessageCenter::getInstance()->ResetForTests();
    engine::Director::resetForTests();
    CLandlordGame::ResetForTests();
  }

  CGameTable& Table() { return CLandlordGame::Game()->GetGameTable(); }
  uint8_t Status() { return CLandlordGame::Game()->m_bGameStatus; }
  // The status goes in with the table because the rules depend on it: while a hand is being
  // called, the turn and the bottom cards may still be those of the previous hand.
  void ExpectConsistent() {
    TableCheckResult r = CheckTableConsistency(Table(), Status());
    EXPECT_TRUE(r.ok) << r.problem;
  }
  // Chair 0 calls, the robots refuse to grab: chair 0 becomes the landlord.
  void CallChairZeroLandlord(DDZ_Server& server) {
    server.GameBegin();
    server.CallScore(1);
    server.AndroidCallScore(0);
    server.AndroidCallScore(0);
  }
  // A prepared position: chair hands as given (sorted), chair `current` to act, an empty turn.
  void Position(const std::vector<std::vector<uint8_t>>& hands, uint16_t landlord, uint16_t current,
                uint16_t multiple) {
    // Both card arrays are cleared first because the copy below writes only as many cards as a
    // hand has; a shorter hand would otherwise keep cards of the previous position behind its
    // count. `hands` needs an entry for each of the three chairs, none longer than the row of 20.
    CGameTable& t = Table();
    std::memset(t.m_bHandCardData, 0, sizeof(t.m_bHandCardData));
    std::memset(t.m_bTurnCardData, 0, sizeof(t.m_bTurnCardData));
    for (int c = 0; c < 3; ++c) {
      std::copy(hands[c].begin(), hands[c].end(), t.m_bHandCardData[c]);
      t.m_vwPlayingCardsCount[c] = static_cast<uint16_t>(hands[c].size());
    }
    t.m_bTurnCardCount = 0;
    t.m_bTurnCardType = 0;
    t.m_wBankerUser = landlord;
    t.m_wCurrentUser = current;
    // With the acting chair also entered as the last player and an empty turn, that chair leads
    // freely. A test in which it must answer a play sets the turn and m_wLastPlayer afterwards.
    t.m_wLastPlayer = current;
    t.m_wMultiple = multiple;
    CLandlordGame::Game()->m_bGameStatus = STATUS_BRIGHT;
  }
};

TEST_F(DDZServerTest, GameBeginDealsTheFixedWholeDeck) {
  GuideEvents events;
  DDZ_Server server;
  EXPECT_TRUE(server.init());
  Table().m_bHandCardData[0][19] = 0x4F;  // a leftover of an earlier landlord's row
  server.GameBegin();

  std::set<uint8_t> cards;
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(Table().m_vwPlayingCardsCount[c], 17);
    EXPECT_TRUE(std::equal(DDZ_Server::kGuideHands[c], DDZ_Server::kGuideHands[c] + 17,
                           Table().m_bHandCardData[c]));
    for (int i = 17; i < 20; ++i) EXPECT_EQ(Table().m_bHandCardData[c][i], 0);
    cards.insert(Table().m_bHandCardData[c], Table().m_bHandCardData[c] + 17);
  }
  cards.insert(Table().m_bBottomCards, Table().m_bBottomCards + 3);
  // Three hands of 17 and the 3 bottom cards make 54. A set drops duplicates, so it can equal the
  // whole deck only if no card was dealt twice and none is missing.
  EXPECT_EQ(cards, std::set<uint8_t>(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54));

  EXPECT_EQ(Status(), STATUS_SCORE);
  EXPECT_EQ(Table().m_wCurrentUser, 0);
  EXPECT_EQ(Table().m_wBankerUser, 0xFFFF);
  ASSERT_EQ(events.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_SEND_CARD});
  EXPECT_EQ(events.events[0].value, 0u);
  // Read from the snapshot, so the count must already be in the table when the notification is
  // posted; setting it afterwards would fail here.
  EXPECT_EQ(events.events[0].dealCount, 17);  // the scenes read the new deal's count
  ExpectConsistent();
}

TEST_F(DDZServerTest, ARefusedGrabKeepsTheMultipleTheTableShows) {
  DDZ_Server server;
  server.GameBegin();
  server.CallScore(1);  // chair 0 calls
  EXPECT_EQ(Table().m_wMultiple, 1);
  server.CallScore(DDZ_Server::kRefuse);  // chair 1 does not grab
  EXPECT_EQ(Table().m_wMultiple, 1) << "the table would show the refusal marker as the multiple";
}

TEST_F(DDZServerTest, ThreeRefusalsDealTheSameCardsAgain) {
  GuideEvents events;
  DDZ_Server server;
  server.GameBegin();
  server.CallScore(DDZ_Server::kRefuse);
  server.AndroidCallScore(0);
  Table().m_bHandCardData[2][0] = 0;  // disturbed, to see the new deal
  server.AndroidCallScore(0);

  // Three refusals give only two score notifications: the third one leads straight to the new
  // deal, which posts EN_NOTIFY_SEND_CARD again.
  EXPECT_EQ(events.Ids(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_SEND_CARD, EN_NOTIFY_LAND_SCORE,
                                                     EN_NOTIFY_LAND_SCORE, EN_NOTIFY_SEND_CARD}));
  EXPECT_EQ(Status(), STATUS_SCORE);
  EXPECT_EQ(Table().m_bCallStep, 0);
  EXPECT_EQ(Table().m_wCurrentUser, 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(std::equal(DDZ_Server::kGuideHands[c], DDZ_Server::kGuideHands[c] + 17,
                           Table().m_bHandCardData[c]));
  }
}

// Answers in turn from chair 0; the landlord, the notifications and where the hand stands.
TEST_F(DDZServerTest, CallAndGrabRounds) {
  const uint8_t R = DDZ_Server::kRefuse;
  // In these cases the landlord is the chair that accepted last. With {R, 1, 1, R} chair 0
  // refuses, chair 1 calls, chair 2 grabs and chair 0 refuses, so it is chair 2. Each answer posts
  // one notification, of the call or the grab round, and the end of the rounds adds
  // EN_NOTIFY_BRIGHT_START.
  struct Case {
    std::vector<uint8_t> answers;
    uint16_t landlord;
    std::vector<EN_NOTIFY_ID> posted;  // after the deal
  } cases[] = {
      // Chair 0 calls, nobody grabs: the grab round ends at step 5 with a refusal.
      {{1, R, R},
       0,
       {EN_NOTIFY_LAND_SCORE, EN_NOTIFY_GRAB_LANDLORD, EN_NOTIFY_GRAB_LANDLORD,
        EN_NOTIFY_BRIGHT_START}},
      // Chair 1 calls after chair 0 refused; chair 2 grabs, chair 0 refuses; step 5 ends it.
      {{R, 1, 1, R},
       2,
       {EN_NOTIFY_LAND_SCORE, EN_NOTIFY_LAND_SCORE, EN_NOTIFY_GRAB_LANDLORD,
        EN_NOTIFY_GRAB_LANDLORD, EN_NOTIFY_BRIGHT_START}},
      // Every answer accepts: chairs 1, 2 and 0 grab in turn and step 6 ends it.
      {{1, 1, 1, 1},
       0,
       {EN_NOTIFY_LAND_SCORE, EN_NOTIFY_GRAB_LANDLORD, EN_NOTIFY_GRAB_LANDLORD,
        EN_NOTIFY_GRAB_LANDLORD, EN_NOTIFY_BRIGHT_START}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    ResetAll();
    DDZ_Server server;
    server.GameBegin();
    // Created after the deal, so the expected lists begin with the first answer.
    GuideEvents events;
    for (uint8_t a : c.answers) server.CallScore(a);

    EXPECT_EQ(events.Ids(), c.posted);
    EXPECT_EQ(Status(), STATUS_BRIGHT);
    EXPECT_EQ(Table().m_wBankerUser, c.landlord);
    EXPECT_EQ(Table().m_wCurrentUser, c.landlord);
    EXPECT_EQ(Table().m_wLastOutUser, c.landlord);
    // Grabbing does not raise the multiple: it is still 1 in the case where all four answers
    // accept.
    EXPECT_EQ(Table().m_wMultiple, 1);
    EXPECT_EQ(Table().m_bTurnCardCount, 0);
    // 17 dealt cards and the 3 bottom cards. This is an ASSERT because the checks below read the
    // row up to that count.
    ASSERT_EQ(Table().m_vwPlayingCardsCount[c.landlord], 20);
    // The landlord holds the bottom cards, every hand is sorted.
    const uint8_t* row = Table().m_bHandCardData[c.landlord];
    for (uint8_t bottom : DDZ_Server::kGuideBottom) {
      EXPECT_NE(std::find(row, row + 20, bottom), row + 20);
    }
    for (int chair = 0; chair < 3; ++chair) {
      std::vector<uint8_t> hand(
          Table().m_bHandCardData[chair],
          Table().m_bHandCardData[chair] + Table().m_vwPlayingCardsCount[chair]);
      // Sorting a copy with the game's own function and comparing it with the row shows that the
      // row was in that order already.
      std::vector<uint8_t> sorted = hand;
      CGameLogic::Logic()->SortCardList(sorted.data(), static_cast<uint8_t>(sorted.size()), 0);
      EXPECT_EQ(hand, sorted);
    }
    ExpectConsistent();
  }
}

TEST_F(DDZServerTest, MissileLeavesTheSameChairToLeadWithNoTurn) {
  DDZ_Server server;
  CallChairZeroLandlord(server);
  server.StartGame();
  EXPECT_EQ(Status(), STATUS_PLAYING);  // play begins
  GuideEvents events;
  const uint8_t missile[2] = {0x4F, 0x4E};
  server.OutCard(missile, 2);

  ASSERT_EQ(events.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_OUT_CARD});
  EXPECT_EQ(events.events[0].value, 1u);
  EXPECT_EQ(Table().m_bTurnCardType, CT_Missile);
  // The type still says missile but the count is 0, so there is nothing to beat and chair 0 leads
  // again without the others having to pass.
  EXPECT_EQ(Table().m_bTurnCardCount, 0);
  EXPECT_EQ(Table().m_wCurrentUser, 0);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[0], 18);
  const uint8_t* row = Table().m_bHandCardData[0];
  EXPECT_EQ(std::find(row, row + 20, 0x4F), row + 20);
  EXPECT_EQ(std::find(row, row + 20, 0x4E), row + 20);
  // 20 cards less 2 leaves 18, so index 17 holds the last card and indexes 18 and 19 must be
  // empty.
  EXPECT_NE(row[17], 0);  // the kept cards moved forward, the tail emptied
  EXPECT_EQ(row[18], 0);
  EXPECT_EQ(row[19], 0);
  ExpectConsistent();
}

TEST_F(DDZServerTest, PassesKeepTheTurnUntilThePlayerLeadsAgain) {
  DDZ_Server server;
  CallChairZeroLandlord(server);
  server.StartGame();
  Table().m_bTurnReplaceCard[0] = 0x2D;  // left over from a hand at the wildcard table
  const uint8_t three[1] = {0x03};
  server.OutCard(three, 1);
  EXPECT_EQ(Table().m_bTurnReplaceCard[0], 0x03) << "the wildcard table reads the play as itself";
  EXPECT_EQ(Table().m_wCurrentUser, 1);
  // Remembers whose play is on the table. The passes below move the current chair on, and once it
  // is back at chair 0 the turn is cleared so that chair 0 can lead anything.
  EXPECT_EQ(Table().m_wLastPlayer, 0);

  server.PassCard();  // chair 1
  EXPECT_EQ(Table().m_wCurrentUser, 2);
  EXPECT_EQ(Table().m_wLastOutUser, 1);
  EXPECT_EQ(Table().m_bTurnCardCount, 1);
  EXPECT_EQ(Table().m_bTurnCardData[0], 0x03);

  server.PassCard();  // chair 2: both others passed
  EXPECT_EQ(Table().m_wCurrentUser, 0);
  EXPECT_EQ(Table().m_bTurnCardCount, 0);
  EXPECT_EQ(Table().m_bTurnCardType, 0);
  EXPECT_EQ(Table().m_bTurnCardData[0], 0);
  EXPECT_EQ(Table().m_bTurnReplaceCard[0], 0);
  ExpectConsistent();
}

TEST_F(DDZServerTest, PlayOfCardsNotHeldChangesNothing) {
  DDZ_Server server;
  CallChairZeroLandlord(server);
  // A full copy, compared byte by byte at the end, so a change in a field this test does not name
  // is found too.
  const CGameTable before = Table();
  GuideEvents events;
  const uint8_t notHeld[1] = {0x04};  // chair 1's card
  server.OutCard(notHeld, 1);
  EXPECT_TRUE(events.events.empty());
  EXPECT_EQ(std::memcmp(&before, &Table(), sizeof(CGameTable)), 0);
}

TEST_F(DDZServerTest, SettlementScoresByTheMultiple) {
  // Each farmer wins or loses the multiple and the landlord twice that, so the scores add up to 0.
  // Landlord 2 losing at multiple 3 gives 3, 3, -6. Both farmers are paid even though only one of
  // them emptied its hand.
  struct Case {
    uint16_t landlord;
    uint16_t lastCardChair;  // the chair that plays its last card
    uint16_t multiple;
    int32_t scores[3];
  } cases[] = {
      {0, 0, 1, {2, -1, -1}},
      {1, 1, 1, {-1, 2, -1}},
      {0, 2, 2, {-4, 2, 2}},
      {2, 1, 3, {3, 3, -6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "landlord " << c.landlord << " multiple " << c.multiple);
    ResetAll();
    DDZ_Server server;
    std::vector<std::vector<uint8_t>> hands = {{0x33, 0x23}, {0x34, 0x24}, {0x35, 0x25}};
    // The chosen chair gets a single card, so its one play ends the hand; the other two keep two
    // cards each and can't be taken for the winner.
    hands[c.lastCardChair] = {0x0D};
    Position(hands, c.landlord, c.lastCardChair, c.multiple);
    GuideEvents events;
    const uint8_t last[1] = {0x0D};
    server.OutCard(last, 1);

    EXPECT_EQ(events.Ids(), (std::vector<EN_NOTIFY_ID>{EN_NOTIFY_OUT_CARD, EN_NOTIFY_GAME_END}));
    EXPECT_EQ(Status(), STATUS_FREE);
    for (int chair = 0; chair < 3; ++chair) {
      EXPECT_EQ(Table().m_GameEnd.lGameScore[chair], c.scores[chair]) << "chair " << chair;
    }
  }
}

TEST_F(DDZServerTest, RobotsPassWithoutCandidateAndLeadWithTheFirst) {
  DDZ_Server server;
  // Chair 1 leads: its lowest rank is the pair of fours.
  Position({{0x4F, 0x4E}, {0x31, 0x34, 0x04, 0x1D}, {0x32, 0x22}}, 0, 1, 1);
  GuideEvents events;
  server.AndroidOutCard(0);
  ASSERT_EQ(events.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_OUT_CARD});
  EXPECT_EQ(Table().m_bTurnCardCount, 2);
  EXPECT_EQ(Table().m_bTurnCardData[0], 0x34);
  EXPECT_EQ(Table().m_bTurnCardData[1], 0x04);
  EXPECT_EQ(Table().m_bTurnCardType, CT_Double);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 2);
  EXPECT_EQ(Table().m_wCurrentUser, 2);

  // Chair 2 beats the fours with its twos, which empties its hand.
  server.AndroidOutCard(0);
  EXPECT_EQ(Table().m_bTurnCardData[0], 0x32);
  EXPECT_EQ(Table().m_vwPlayingCardsCount[2], 0);
  EXPECT_EQ(Status(), STATUS_FREE);

  // A robot facing the missile has no candidate: it passes and keeps its cards.
  Position({{0x33}, {0x31, 0x34, 0x04, 0x1D}, {0x32, 0x22}}, 0, 1, 1);
  // The turn is set by hand with a count of 2. A missile played through OutCard leaves the count
  // at 0 and the same chair to lead, so no robot would have to answer it.
  Table().m_bTurnCardCount = 2;
  Table().m_bTurnCardData[0] = 0x4F;
  Table().m_bTurnCardData[1] = 0x4E;
  Table().m_bTurnCardType = CT_Missile;
  // Position entered chair 1 itself as the last player; chair 0 takes its place so that chair 1 is
  // answering another chair's play.
  Table().m_wLastPlayer = 0;
  events.events.clear();
  server.AndroidOutCard(0);
  EXPECT_EQ(events.Ids(), std::vector<EN_NOTIFY_ID>{EN_NOTIFY_PASS_CARD});
  EXPECT_EQ(Table().m_vwPlayingCardsCount[1], 4);
  EXPECT_EQ(Table().m_wCurrentUser, 2);
  EXPECT_EQ(Table().m_wLastOutUser, 1);
}

// A whole guide hand: chair 0 calls, the robots refuse, then every chair plays as a robot
// from a scheduled callback until a hand is empty.
TEST_F(DDZServerTest, WholeHandWithRobotsToItsEnd) {
  GuideEvents events;
  DDZ_Server server;
  engine::Scheduler& scheduler = engine::Director::getInstance()->getScheduler();
  bool started = false;
  std::vector<std::vector<uint8_t>> plays;
  std::vector<uint8_t> turnBefore;
  int illegal = 0;
  // The server is the target under which the callback is removed later. Each call makes one move
  // at most, for whichever chair is current, and the lambda uses the locals of this test by
  // reference.
  scheduler.schedule(
      &server,
      [&](float dt) {
        const uint8_t status = Status();
        // Chair 0 calls with 1 and the robots refuse, which makes chair 0 the landlord as in
        // CallChairZeroLandlord.
        if (status == STATUS_SCORE || status == STATUS_DOUBLE_SCORE) {
          if (Table().m_wCurrentUser == 0) {
            server.CallScore(1);
          } else {
            server.AndroidCallScore(dt);
          }
        } else if (status == STATUS_BRIGHT && !started) {
          started = true;
          server.StartGame();
        } else if (status == STATUS_PLAYING) {
          // Copied before the robot acts, because its play overwrites the turn on the table. The
          // copy is empty when the chair leads, also after a missile.
          turnBefore.assign(Table().m_bTurnCardData,
                            Table().m_bTurnCardData + Table().m_bTurnCardCount);
          // A pass posts a different notification, so only a higher count of EN_NOTIFY_OUT_CARD
          // means that cards were played.
          const size_t before = events.Count(EN_NOTIFY_OUT_CARD);
          server.AndroidOutCard(dt);
          if (static_cast<size_t>(events.Count(EN_NOTIFY_OUT_CARD)) > before) {
            // The play that empties a hand is followed at once by EN_NOTIFY_GAME_END, so in that
            // case the play is the last event but one.
            const GuideEvents::Event& e = events.events.back().id == EN_NOTIFY_OUT_CARD
                                              ? events.events.back()
                                              : events.events[events.events.size() - 2];
            // A missile is recorded with a count of 0, so its two cards have to be counted here;
            // otherwise they would be missing from the tally of the deck at the end.
            const uint8_t n = e.turnType == CT_Missile ? 2 : e.turnCount;
            std::vector<uint8_t> play(e.turn.begin(), e.turn.begin() + n);
            const bool beats =
                turnBefore.empty() ||
                CGameLogic::Logic()->CompareCard(turnBefore.data(), play.data(),
                                                 static_cast<uint8_t>(turnBefore.size()), n);
            if (e.turnType == CT_Invalid || !beats) ++illegal;
            plays.push_back(play);
          }
        }
        TableCheckResult r = CheckTableConsistency(Table(), Status());
        EXPECT_TRUE(r.ok) << r.problem;
      },
      1.0f);

  server.GameBegin();
  // A limit of 12000 frames of 1/60 second is 200 seconds of game time, or about 200 callbacks at
  // one per second. A hand that gets stuck then fails the check below instead of looping forever.
  for (int frame = 0; frame < 60 * 200 && events.Count(EN_NOTIFY_GAME_END) == 0; ++frame) {
    engine::Director::getInstance()->step(1.0f / 60.0f);
  }
  // The callback refers to the server and to locals of this test, so it must not outlive them in
  // the scheduler.
  scheduler.unscheduleAllForTarget(&server);

  ASSERT_EQ(events.Count(EN_NOTIFY_GAME_END), 1);
  EXPECT_EQ(Status(), STATUS_FREE);
  EXPECT_EQ(Table().m_wBankerUser, 0);
  EXPECT_EQ(illegal, 0);
  // Makes sure that the hand really went through passing and not only through plays.
  EXPECT_GT(events.Count(EN_NOTIFY_PASS_CARD), 0);

  // Every card is either still held or was played exactly once.
  std::multiset<uint8_t> seen;
  int emptyHands = 0;
  for (int c = 0; c < 3; ++c) {
    const uint16_t n = Table().m_vwPlayingCardsCount[c];
    // A multiset keeps duplicates, so a card that was played and is still in a hand would be
    // counted twice and break the comparison with the deck.
    seen.insert(Table().m_bHandCardData[c], Table().m_bHandCardData[c] + n);
    emptyHands += n == 0 ? 1 : 0;
  }
  for (const auto& play : plays) seen.insert(play.begin(), play.end());
  EXPECT_EQ(emptyHands, 1);
  EXPECT_EQ(seen, std::multiset<uint8_t>(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54));

  // The settlement follows who emptied the hand, at the multiple of 1.
  const bool landlordWon = Table().m_vwPlayingCardsCount[0] == 0;
  const int32_t* s = Table().m_GameEnd.lGameScore;
  EXPECT_EQ(s[0], landlordWon ? 2 : -2);
  EXPECT_EQ(s[1], landlordWon ? -1 : 1);
  EXPECT_EQ(s[2], landlordWon ? -1 : 1);
}

}  // namespace
