// The shared table of plays against the play check itself, against the server's table (the
// hand and turn as the table keeps them, the reading as a client sends it) and against the
// wildcard table's decider (what the client offers and sends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "PlayCases.h"
#include "logic/CGameLogiclz.h"
#include "table/CLandlordTable.h"
#include "table/CLzPlayDecider.h"

namespace {

using namespace play_cases;

// Reads the first choiceCount entries of plays and keeps their order, so comparing the result with
// a case's types also checks the order in which the choices are listed.
Bytes TypesOf(const PlayVerdict& v) {
  Bytes types;
  for (int i = 0; i < v.choiceCount; ++i) types.push_back(v.plays[i].type);
  return types;
}

PlayVerdict CheckOf(const PlayCase& c) {
  // The rows are handed to SelectionOf as working space and stay in this frame, so they outlast
  // the Check call made with that selection.
  uint8_t rows[LZ_MAX_ROWS][MAX_COUNT] = {};
  return RulesOf(c).Check(SelectionOf(c, rows));
}

TEST(PlayCheck, EachCaseGetsItsVerdictTypesAndReason) {
  for (const PlayCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const PlayVerdict v = CheckOf(c);
    EXPECT_EQ(v.kind, c.verdict) << v.reason;
    EXPECT_EQ(TypesOf(v), c.types);
    if (c.verdict == kRefuse) {
      // The case gives a fragment of the reason, found anywhere in the text; an empty fragment
      // would match any reason.
      EXPECT_NE(std::string(v.reason).find(c.reason), std::string::npos) << v.reason;
    }
    for (int i = 0; i < v.choiceCount; ++i) {
      const PlayCheck& p = v.plays[i];
      EXPECT_TRUE(p.ok);
      // The order is by logic value, not by card byte, and equal values may stand next to each
      // other in either order.
      EXPECT_TRUE(std::is_sorted(p.held, p.held + p.count, [](uint8_t a, uint8_t b) {
        return CGameLogic::Logic()->GetCardLogicValue(a) > CGameLogic::Logic()->GetCardLogicValue(b);
      })) << "held cards highest first";
    }
  }
}

// The server's table asked about the same play at chair 1.
PlayVerdict AskTheTable(const PlayCase& c, const uint8_t* read) {
  HandState s;
  s.status = STATUS_PLAYING;
  std::copy(c.hand.begin(), c.hand.end(), s.hands[1]);
  s.counts[1] = static_cast<uint8_t>(c.hand.size());
  s.turnCount = static_cast<uint8_t>(c.turnHeld.size());
  std::copy(c.turnHeld.begin(), c.turnHeld.end(), s.turnCards);
  // An empty turnRead in a case means the turn cards are read just as they are held.
  const Bytes& turnRead = c.turnRead.empty() ? c.turnHeld : c.turnRead;
  std::copy(turnRead.begin(), turnRead.end(), s.turnRead);
  s.wildcardCard = c.wildcard;
  // The chair passed here must be the one whose hand and count were filled above. One size covers
  // both the held cards and their reading, so read needs at least as many bytes as the selection.
  return CLandlordTable::CheckPlayAt(RulesOf(c), s, 1, c.selection.data(), read,
                                     static_cast<uint8_t>(c.selection.size()));
}

TEST(PlayCheck, TheServersTableAgreesWithEveryCase) {
  for (const PlayCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // With no wildcard, or with exactly one reading named, the table can be asked once and must
    // give the case's own verdict. A case without readings sends the selected cards as their own
    // reading.
    if (c.wildcard == 0 || c.readings.size() == 1) {
      const uint8_t* read = c.readings.empty() ? c.selection.data() : c.readings[0].data();
      const PlayVerdict v = AskTheTable(c, read);
      EXPECT_EQ(v.kind, c.verdict) << v.reason;
      EXPECT_EQ(TypesOf(v), c.types);
      continue;
    }
    // The client offers readings; the server must take each one that is offered, with its
    // type, and refuse the cards as they stand when none is.
    const PlayVerdict offered = CheckOf(c);
    if (offered.kind == kRefuse) {
      EXPECT_EQ(AskTheTable(c, c.selection.data()).kind, kRefuse);
      continue;
    }
    for (int i = 0; i < offered.choiceCount; ++i) {
      const PlayVerdict v = AskTheTable(c, offered.plays[i].read);
      // A fatal check, so plays[0] is not examined after the server has turned the reading down.
      ASSERT_EQ(v.kind, kPlay) << "reading " << i << ": " << v.reason;
      EXPECT_EQ(v.plays[0].type, c.types[i]);
    }
  }
}

TEST(PlayCheck, TheWildcardTablesDeciderAgreesWithEveryCase) {
  for (const PlayCase& c : Cases()) {
    if (c.wildcard == 0) continue;
    SCOPED_TRACE(c.what);
    CGameLogiclz rules;
    rules.SetLaiZiCard(c.wildcard);
    const CLzPlayDecider decider(rules);
    const auto cards = [](const Bytes& b) {
      return LzCards::of(b.data(), static_cast<int>(b.size()));
    };
    const LzCards hand = cards(c.hand), held = cards(c.selection), turnHeld = cards(c.turnHeld);
    const LzCards turnRead = c.turnRead.empty() ? turnHeld : cards(c.turnRead);
    // A case that names one reading has nothing to choose, so it goes to the yes-or-no check: true
    // is wanted for kPlay and false for any other verdict.
    if (c.readings.size() == 1) {
      LzCards reading = cards(c.readings[0]);
      EXPECT_EQ(decider.CheckSpecificCard(reading, hand, held, turnRead, turnHeld),
                c.verdict == kPlay);
      continue;
    }
    const LzPlayDecision d = decider.Decide(hand, held, turnRead, turnHeld);
    // A verdict that is neither kRefuse nor kPlay maps to Choose.
    const LzPlayDecision::Kind want = c.verdict == kRefuse ? LzPlayDecision::Kind::Refuse
                                      : c.verdict == kPlay ? LzPlayDecision::Kind::Send
                                                           : LzPlayDecision::Kind::Choose;
    EXPECT_EQ(d.kind, want);
    EXPECT_EQ(d.types, c.types);
    for (size_t i = 0; i < d.readings.size(); ++i) {
      EXPECT_EQ(decider.SpecificType(d.readings[i], held), c.types[i]) << "reading " << i;
    }
  }
}

}  // namespace
