// Whole hands played by three robots, classic and wildcard, checked from the messages the
// chairs received: each chair sees only its own deal, every play is valid by the shared rules
// and beats the one before it, a pass with the new-round flag clears the table, and the
// settlement's score changes sum to zero.
#include <gtest/gtest.h>

#include <cstring>

#include "logic/CGameLogiclz.h"
#include "protocol/records/WildcardRecords.h"
#include "TableHarness.h"

namespace {

struct Turn {
  uint8_t count = 0;
  uint8_t held[20] = {};
  uint8_t read[20] = {};
};

// Replays what chair 0 was told and checks every play against the previous one.
void CheckClassicStream(const RecordingSink& sink) {
  const CGameLogic& rules = *CGameLogic::Logic();
  Turn turn;
  for (const SentMessage& m : sink.sent) {
    if (m.chair != 0 || m.mainCmd != 17) continue;
    if (m.subCmd == 103) {
      ASSERT_GE(m.body.size(), 6u);
      const uint8_t n = m.body[0];
      ASSERT_EQ(m.body.size(), 6u + n);
      const uint8_t* cards = m.body.data() + 6;
      ASSERT_NE(rules.GetCardType(cards, n), CT_Invalid);
      if (turn.count > 0) {
        ASSERT_TRUE(rules.CompareCard(turn.held, cards, turn.count, n));
      }
      turn.count = n;
      std::memcpy(turn.held, cards, n);
    } else if (m.subCmd == 104) {
      ASSERT_GT(turn.count, 0) << "a pass while leading";
      if (m.As<CMD_S_PassCard>().bNewTurn) turn.count = 0;
    } else if (m.subCmd == 100) {
      turn.count = 0;
    }
  }
}

void CheckWildcardStream(const RecordingSink& sink) {
  CGameLogiclz rules;
  Turn turn;
  bool started = false;
  for (const SentMessage& m : sink.sent) {
    if (m.chair != 0 || m.mainCmd != 17) continue;
    if (m.subCmd == 302) {
      const auto start = m.As<CMD_LZ_S_GameStart>();
      ASSERT_GE(start.bLaiziCard, 1);
      ASSERT_LE(start.bLaiziCard, 13);
      rules.SetLaiZiCard(start.bLaiziCard);
      started = true;
      turn.count = 0;
    } else if (m.subCmd == 303) {
      ASSERT_TRUE(started);
      ASSERT_EQ(m.body.size(), sizeof(CMD_LZ_S_OutCard));
      const auto out = m.As<CMD_LZ_S_OutCard>();
      ASSERT_NE(rules.GetSpecificType(out.bChangeCardData, out.bCardCount, out.bCardData), 0);
      if (turn.count > 0) {
        ASSERT_TRUE(rules.CompareCard(turn.read, out.bChangeCardData, turn.count, out.bCardCount,
                                      turn.held, out.bCardData));
      }
      turn.count = out.bCardCount;
      std::memcpy(turn.held, out.bCardData, 20);
      std::memcpy(turn.read, out.bChangeCardData, 20);
    } else if (m.subCmd == 304) {
      ASSERT_GT(turn.count, 0) << "a pass while leading";
      if (m.As<CMD_LZ_S_PassCard>().bNewTurn) turn.count = 0;
    }
  }
}

void CheckDealRows(const RecordingSink& sink, uint16_t sub) {
  for (uint16_t chair = 0; chair < 3; ++chair) {
    const auto deals = sink.To(chair, sub);
    ASSERT_FALSE(deals.empty());
    for (const SentMessage& m : deals) {
      ASSERT_EQ(m.body.size(), sizeof(CMD_S_SendAllCard));
      const auto deal = m.As<CMD_S_SendAllCard>();
      for (uint16_t row = 0; row < 3; ++row) {
        int filled = 0;
        for (uint8_t card : deal.bCardData[row]) filled += card != 0;
        EXPECT_EQ(filled, row == chair ? 17 : 0) << "chair " << chair << " row " << row;
      }
    }
  }
}

struct Outcome {
  int steps;
  HandResult result;
};

Outcome PlayRobotHand(uint32_t seed, bool wildcard, RecordingSink& sink, bool checkEachStep) {
  CLandlordTable table(FastConfig(seed, wildcard), sink);
  for (uint16_t c = 0; c < 3; ++c) table.SetRobot(c, true);
  int64_t now = 1000;
  EXPECT_TRUE(table.StartHand(now));
  const int steps = RunToSettlement(table, now, 400, checkEachStep);
  EXPECT_FALSE(table.HandRunning()) << "seed " << seed << " stalled after " << steps;
  Outcome outcome{steps, {}};
  if (table.LastResult() != nullptr) outcome.result = *table.LastResult();
  return outcome;
}

int Sum(const HandResult& r) { return r.scores[0] + r.scores[1] + r.scores[2]; }

}  // namespace

TEST(RobotHands, WholeClassicHandIsValidAtEveryStep) {
  RecordingSink sink;
  const Outcome outcome = PlayRobotHand(7, false, sink, true);
  ASSERT_EQ(sink.results.size(), 1u);
  EXPECT_EQ(Sum(outcome.result), 0);
  EXPECT_NE(outcome.result.scores[outcome.result.landlord], 0);
  CheckDealRows(sink, 100);
  CheckClassicStream(sink);
  // The settlement names the landlord's side as the winner through the signs.
  const auto end = sink.To(1, 105).back().As<CMD_S_GameEnd>();
  EXPECT_EQ(end.lGameScore[outcome.result.landlord] > 0, outcome.result.landlordWon);
}

TEST(RobotHands, WholeWildcardHandIsValidAtEveryStep) {
  RecordingSink sink;
  const Outcome outcome = PlayRobotHand(11, true, sink, true);
  ASSERT_EQ(sink.results.size(), 1u);
  EXPECT_EQ(Sum(outcome.result), 0);
  CheckDealRows(sink, 300);
  CheckWildcardStream(sink);
  // The landlord is announced (306) before the game start (302) that carries the wildcard.
  std::vector<uint16_t> order;
  for (const SentMessage& m : sink.sent) {
    if (m.chair == 2 && (m.subCmd == 306 || m.subCmd == 302)) order.push_back(m.subCmd);
  }
  EXPECT_EQ(order, (std::vector<uint16_t>{306, 302}));
}

TEST(RobotHands, SameSeedSameHand) {
  RecordingSink a, b, c;
  PlayRobotHand(42, false, a, false);
  PlayRobotHand(42, false, b, false);
  PlayRobotHand(43, false, c, false);
  ASSERT_EQ(a.sent.size(), b.sent.size());
  for (size_t i = 0; i < a.sent.size(); ++i) EXPECT_EQ(a.sent[i].body, b.sent[i].body);
  EXPECT_NE(a.To(0, 100).front().body, c.To(0, 100).front().body);
}

// Many seeds, both games: every hand settles within a bound of steps, no robot play is ever
// refused by the rules, and the score changes sum to zero.
TEST(RobotHands, ManySeededHandsNeverStall) {
  const uint32_t seeds[] = {1,    2,    3,    5,     8,     13,    21,    34,
                            55,   89,   144,  233,   377,   610,   987,   1597,
                            2584, 4181, 6765, 10946, 17711, 28657, 46368, 75025};
  for (bool wildcard : {false, true}) {
    for (uint32_t seed : seeds) {
      RecordingSink sink;
      const Outcome outcome = PlayRobotHand(seed, wildcard, sink, false);
      EXPECT_FALSE(sink.Noted("robot play refused")) << "seed " << seed;
      ASSERT_EQ(sink.results.size(), 1u) << "seed " << seed << " wildcard " << wildcard;
      EXPECT_LT(outcome.steps, 400);
      EXPECT_EQ(Sum(outcome.result), 0) << "seed " << seed;
      if (wildcard) {
        CheckWildcardStream(sink);
      } else {
        CheckClassicStream(sink);
      }
    }
  }
}
