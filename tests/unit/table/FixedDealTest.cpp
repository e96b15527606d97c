// A deal given whole (the test hook's deals): what is refused, that the table deals it once
// and then goes back to its dealer, and the robots that only answer with bombs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "protocol/records/WildcardRecords.h"
#include "table/CDealer.h"
#include "TableHarness.h"

namespace {

// The deck in its listed order: chair 0 gets the first 17 cards, and so on.
std::vector<uint8_t> Deck() {
  return std::vector<uint8_t>(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54);
}

std::vector<uint8_t> Sorted(const uint8_t* cards, int n) {
  std::vector<uint8_t> v(cards, cards + n);
  std::sort(v.begin(), v.end());
  return v;
}

TEST(FixedDeal, TheDeckIsTakenAsGivenAndSortedPerChair) {
  const std::vector<uint8_t> deck = Deck();
  DealtCards deal{};
  ASSERT_EQ(CDealer::FromCards(deck.data(), 2, 7, deal), nullptr);
  for (int chair = 0; chair < 3; ++chair) {
    EXPECT_EQ(Sorted(deal.hands[chair], 17), Sorted(deck.data() + 17 * chair, 17));
    for (int i = 1; i < 17; ++i) {
      EXPECT_GE(CGameLogic::Logic()->GetCardLogicValue(deal.hands[chair][i - 1]),
                CGameLogic::Logic()->GetCardLogicValue(deal.hands[chair][i]))
          << "chair " << chair << " is sorted highest first";
    }
  }
  EXPECT_EQ(Sorted(deal.bottom, 3), Sorted(deck.data() + 51, 3));
  EXPECT_EQ(deal.firstChair, 2);
  EXPECT_EQ(deal.wildcardRank, 7);
}

TEST(FixedDeal, AnythingButTheWholeDeckOnceIsRefused) {
  struct Case {
    const char* what;
    int at;        // the card replaced, or -1
    uint8_t with;  // its replacement
    uint16_t first;
    uint8_t rank;
  };
  const Case cases[] = {
      {"a card twice", 53, 0x01, 0, 1},  // the last card replaced by the first
      {"no card (0)", 10, 0x00, 0, 1},    {"value 14", 10, 0x0E, 0, 1},
      {"colour 5", 10, 0x51, 0, 1},       {"joker 0x4D", 10, 0x4D, 0, 1},
      {"first chair 3", -1, 0, 3, 1},     {"wildcard rank 0", -1, 0, 0, 0},
      {"wildcard rank 14", -1, 0, 0, 14},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> deck = Deck();
    if (c.at >= 0) deck[c.at] = c.with;
    DealtCards deal{};
    deal.firstChair = 9;  // untouched on refusal
    const char* why = CDealer::FromCards(deck.data(), c.first, c.rank, deal);
    EXPECT_NE(why, nullptr) << c.what;
    EXPECT_EQ(deal.firstChair, 9) << c.what;
  }
}

// Card bytes: colour nibble 0..3 (diamond, club, heart, spade), value 1 (A) .. 13 (K).
constexpr uint8_t D = 0x00, C = 0x10, H = 0x20, S = 0x30;

// Chair 0 (a person) holds three nines and a wildcard five; chair 1 the four fours and a
// hand a normal robot would grab with; chair 2 (the rest) the four kings.
std::vector<uint8_t> BombsDeck() {
  std::vector<uint8_t> chair0 = {9 | D, 9 | C,  9 | H,  5 | D,  3 | D,  3 | H, 6 | D, 6 | C, 7 | D,
                                 8 | D, 10 | D, 10 | C, 11 | D, 12 | D, 1 | D, 2 | D, 2 | C};
  std::vector<uint8_t> chair1 = {4 | D,  4 | C,  4 | H,  4 | S, 5 | C, 6 | H, 7 | H, 7 | S, 8 | H,
                                 10 | H, 11 | C, 12 | C, 1 | C, 2 | H, 3 | S, 9 | S, 0x4E};
  std::vector<uint8_t> bottom = {3 | C, 7 | C, 8 | C};
  std::vector<uint8_t> chair2;
  for (uint8_t card : Deck()) {
    auto has = [card](const std::vector<uint8_t>& v) {
      return std::find(v.begin(), v.end(), card) != v.end();
    };
    if (!has(chair0) && !has(chair1) && !has(bottom)) chair2.push_back(card);
  }
  // Laid into a fixed array: GCC 12 at -O3 warns falsely (-Warray-bounds) on a chain of
  // vector inserts here.
  uint8_t deck[54] = {};
  size_t n = 0;
  for (const std::vector<uint8_t>* part : {&chair0, &chair1, &chair2, &bottom}) {
    for (uint8_t card : *part) {
      if (n < sizeof deck) deck[n++] = card;
    }
  }
  return std::vector<uint8_t>(deck, deck + n);
}

std::vector<uint8_t> OutCard(std::vector<uint8_t> held, std::vector<uint8_t> read) {
  CMD_LZ_C_OutCard out{};
  out.bCardCount = static_cast<uint8_t>(held.size());
  std::memcpy(out.bCardData, held.data(), held.size());
  std::memcpy(out.bChangeCardData, read.data(), read.size());
  std::vector<uint8_t> body(sizeof(out));
  std::memcpy(body.data(), &out, sizeof(out));
  return body;
}

class BombingRobots : public ::testing::Test {
 protected:
  BombingRobots() : table_(FastConfig(3, true), sink_) {
    const std::vector<uint8_t> deck = BombsDeck();
    EXPECT_EQ(CDealer::FromCards(deck.data(), 0, 5, deal_), nullptr);
    table_.SetRobot(1, true);
    table_.SetRobot(2, true);
  }
  TableVerdict Say(uint16_t sub, const std::vector<uint8_t>& body) {
    return table_.OnGameMessage(0, sub, body.data(), body.size(), now_);
  }
  // Lets the robots act until it is the person's turn again.
  void RobotsAct() {
    for (int i = 0; i < 10 && table_.HandRunning() && table_.State().current != 0; ++i) {
      now_ = std::max(now_, table_.NextDeadline());
      table_.Tick(now_);
    }
  }

  int64_t now_ = 1000;
  RecordingSink sink_;
  CLandlordTable table_;
  DealtCards deal_{};
};

TEST_F(BombingRobots, AHardBombBeatsTheSoftBombAndOnlyItDoubles) {
  table_.FixNextDeal(deal_, RobotStyle::BombsOnly);
  ASSERT_TRUE(table_.StartHand(now_));
  EXPECT_EQ(table_.RobotsStyle(), RobotStyle::BombsOnly);
  const HandState& s = table_.State();
  EXPECT_EQ(Sorted(s.hands[1], 17), Sorted(deal_.hands[1], 17));
  EXPECT_EQ(s.wildcardCard, 5);
  ASSERT_EQ(s.current, 0);

  ASSERT_TRUE(Say(201, {1}).accepted);  // the person calls
  RobotsAct();                          // chair 1 would grab with its hand, but does not
  ASSERT_EQ(s.status, STATUS_PLAYING);
  ASSERT_EQ(s.landlord, 0);
  ASSERT_EQ(s.multiple, 3u);

  // Three nines and the wildcard five read as the fourth nine: a soft bomb.
  ASSERT_TRUE(
      Say(202, OutCard({9 | H, 9 | C, 9 | D, 5 | D}, {9 | H, 9 | C, 9 | D, 9 | S})).accepted);
  EXPECT_EQ(s.turnType, LCT_SoftBomb);
  EXPECT_EQ(s.multiple, 3u) << "a soft bomb does not double";
  RobotsAct();
  ASSERT_EQ(s.current, 0);
  // Chair 1 beat it with its fours; chair 2 left its partner's bomb alone.
  EXPECT_EQ(s.turnOwner, 1);
  EXPECT_EQ(s.turnType, LCT_HardBomb);
  EXPECT_EQ(Sorted(s.turnCards, 4),
            Sorted(std::vector<uint8_t>{4 | D, 4 | C, 4 | H, 4 | S}.data(), 4));
  EXPECT_EQ(s.multiple, 6u) << "the hard bomb doubles";
  const auto passes = sink_.To(0, 304);
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(passes.back().As<CMD_S_PassCard>().wPassUser, 2);

  // The person passes; chair 1 leads as usual, and chair 2 lets its partner's lead go.
  ASSERT_TRUE(Say(203, {}).accepted);
  RobotsAct();
  ASSERT_TRUE(table_.HandRunning());
  EXPECT_EQ(s.turnOwner, 1);
  EXPECT_EQ(sink_.To(0, 304).back().As<CMD_S_PassCard>().wPassUser, 2);
}

TEST_F(BombingRobots, TheFixedDealIsDealtOnceThenTheDealersAgain) {
  table_.FixNextDeal(deal_, RobotStyle::BombsOnly);
  ASSERT_TRUE(table_.StartHand(now_));
  const std::vector<uint8_t> fixedHand = Sorted(table_.State().hands[0], 17);
  ASSERT_EQ(fixedHand, Sorted(deal_.hands[0], 17));
  // Nobody calls (the robots of this hand never do): the table deals again, its own way.
  ASSERT_TRUE(Say(201, {255}).accepted);
  for (int i = 0; i < 2 && table_.HandsDealt() == 1; ++i) {
    now_ = table_.NextDeadline();
    table_.Tick(now_);
  }
  ASSERT_EQ(table_.HandsDealt(), 2u);
  EXPECT_NE(Sorted(table_.State().hands[0], 17), fixedHand);
  EXPECT_EQ(table_.RobotsStyle(), RobotStyle::Normal);
}

// The bomb a bombing robot answers with, judged by the classic rules against the turn.
TEST(BombingRobot, AnswersOnlyWithTheLowestBombThatBeatsAnOpponent) {
  const uint8_t hand[] = {0x4F,   0x4E,  2 | S, 12 | D, 12 | C, 12 | H,
                          12 | S, 6 | D, 6 | C, 6 | H,  6 | S,  3 | D};
  const uint8_t noBomb[] = {0x4F, 2 | S, 12 | D, 12 | C, 6 | D, 3 | D};
  const uint8_t single[] = {1 | D};
  const uint8_t sevens[] = {7 | D, 7 | C, 7 | H, 7 | S};
  const uint8_t kings[] = {13 | D, 13 | C, 13 | H, 13 | S};
  struct Case {
    const char* what;
    const uint8_t* hand;
    uint8_t count;
    const uint8_t* turn;
    uint8_t turnCount;
    bool byPartner;
    uint8_t expectCount;
    uint8_t expectTop;  // first card of the answer
  };
  const Case cases[] = {
      {"a single: the lowest four", hand, 12, single, 1, false, 4, 6 | S},
      {"fours of 7: the queens", hand, 12, sevens, 4, false, 4, 12 | S},
      {"fours of K: the missile", hand, 12, kings, 4, false, 2, 0x4F},
      {"the partner's play", hand, 12, single, 1, true, 0, 0},
      {"leading", hand, 12, nullptr, 0, false, 0, 0},
      {"no bomb held", noBomb, 6, single, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    RobotView view;
    view.hand = c.hand;
    view.count = c.count;
    view.turn = c.turn;
    view.turnCount = c.turnCount;
    view.turnByPartner = c.byPartner;
    const RobotMove move = CRobotPlayer::ChooseBomb(view, [&](const uint8_t* cards, uint8_t n) {
      uint8_t sorted[20];
      std::memcpy(sorted, cards, n);
      CGameLogic::Logic()->SortCardList(sorted, n, 0);
      return c.turnCount == 0 || CGameLogic::Logic()->CompareCard(c.turn, sorted, c.turnCount, n);
    });
    EXPECT_EQ(move.count, c.expectCount) << c.what;
    if (move.count > 0 && c.expectCount > 0) {
      uint8_t sorted[20];
      std::memcpy(sorted, move.cards, move.count);
      CGameLogic::Logic()->SortCardList(sorted, move.count, 0);
      EXPECT_EQ(sorted[0], c.expectTop) << c.what;
    }
  }
}

}  // namespace
