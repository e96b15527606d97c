// The rules between a match's hands: ranking, promotion and the final ranks of those out.
#include <gtest/gtest.h>

#include <vector>

#include "server/match/MatchCatalog.h"
#include "server/match/StageRules.h"

using namespace ddzserver;

namespace {

// A Standing is written here as user id, points, sign-up order; the two expected lists hold user
// ids and their order is part of the check.
struct CloseCase {
  const char* what;
  std::vector<Standing> field;
  uint16_t promoted;
  std::vector<uint32_t> expectPromoted;  // in rank order
  std::vector<uint32_t> expectOut;       // in rank order
};

TEST(StageRules, CloseStagePromotesTheBestAndRanksTheRest) {
  // In the tie at the promotion line, user 3 leads with 9 points and users 1, 2 and 4 share 4
  // points with sign-ups 4, 2 and 1. Two places therefore go to 3 and 4, and the rest rank as 2,
  // then 1.
  const std::vector<CloseCase> cases = {
      {"points decide", {{1, -4, 1}, {2, 10, 2}, {3, 0, 3}, {4, 6, 4}, {5, -2, 5}, {6, 2, 6}},
       3, {2, 4, 6}, {3, 5, 1}},
      {"a tie goes to the earlier sign-up", {{7, 5, 3}, {8, 5, 1}, {9, 5, 2}}, 1, {8}, {9, 7}},
      {"a tie at the promotion line", {{1, 4, 4}, {2, 4, 2}, {3, 9, 3}, {4, 4, 1}}, 2, {3, 4},
       {2, 1}},
      {"more promoted than the field", {{1, 1, 1}, {2, 2, 2}}, 3, {2, 1}, {}},
      {"an empty field", {}, 1, {}, {}},
  };
  for (const CloseCase& c : cases) {
    const StageOutcome outcome = CloseStage(c.field, {"stage", 0, c.promoted, 1});
    std::vector<uint32_t> promoted, out;
    for (const Standing& s : outcome.promoted) promoted.push_back(s.userId);
    for (const Standing& s : outcome.out) out.push_back(s.userId);
    EXPECT_EQ(promoted, c.expectPromoted) << c.what;
    EXPECT_EQ(out, c.expectOut) << c.what;
  }
}

TEST(StageRules, RankOfCountsFromOneAndMissesAbsentUsers) {
  // RankOf reads a position in the list, so RankStandings has to order the field first: points 3,
  // 0 and -1 put users 2, 1 and 3 in places 1 to 3, and 0 stands for a user who is not there.
  std::vector<Standing> field = {{1, 0, 1}, {2, 3, 2}, {3, -1, 3}};
  RankStandings(field);
  EXPECT_EQ(RankOf(field, 2), 1);
  EXPECT_EQ(RankOf(field, 1), 2);
  EXPECT_EQ(RankOf(field, 3), 3);
  EXPECT_EQ(RankOf(field, 99), 0);
}

TEST(StageRules, StageTablesMustShrinkInWholeTablesToOneWinner) {
  struct Case {
    const char* what;
    std::vector<StageRule> stages;
    bool sound;
  };
  // A stage is written as name, starting players, promoted players, hands. Tables seat three, so 4
  // promoted out of 9 fails although the next stage also starts with 4.
  const std::vector<Case> cases = {
      {"6 to 3 to 1", {{"a", 6, 3, 1}, {"b", 3, 1, 1}}, true},
      {"a final table only", {{"b", 3, 1, 2}}, true},
      {"no stages", {}, false},
      {"the last stage promotes two", {{"a", 6, 3, 1}, {"b", 3, 2, 1}}, false},
      {"a stage promotes part of a table", {{"a", 9, 4, 1}, {"b", 4, 1, 1}}, false},
      {"the next stage starts with others", {{"a", 9, 6, 1}, {"b", 3, 1, 1}}, false},
      {"a stage without hands", {{"a", 6, 3, 0}, {"b", 3, 1, 1}}, false},
      {"a field that is no whole table", {{"a", 4, 1, 1}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(StagesAreSound(c.stages), c.sound) << c.what;
}

TEST(StageRules, TheDefaultMatchesHaveSoundStagesForEveryField) {
  // The fields are multiples of three, from a lone final table up to 300 players.
  for (int field : {3, 6, 9, 12, 30, 300}) {
    MatchClock clock;
    clock.fieldPlayers = field;
    const auto matches = DefaultMatches(clock);
    ASSERT_EQ(matches.size(), 3u);
    for (const MatchDefinition& m : matches) {
      EXPECT_TRUE(StagesAreSound(m.stages)) << "field " << field << ", match " << m.id;
      EXPECT_EQ(m.stages.front().startPlayers, m.fieldPlayers);
      EXPECT_GE(m.room.sortId, 1000) << "a match room is numbered 1000 or more";
    }
  }
}

}  // namespace
