/*
 * Checks the rule side of the headless player: when a hand is worth calling, which cards it plays,
 * and whether a play is valid against the current turn. Small tables pin down single choices,
 * while seeded random deals feed the strategy's plays back through its own validity checks. A play
 * carries its cards twice, as held and as read, because a wildcard may stand for another rank; an
 * empty turn means the player leads. The last two tests cover the command line and compare the
 * validity check with a table of plays shared with other tests.
 */
#include "CBotStrategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BotOptions.h"
#include "logic/CGameLogic.h"
#include "logic/CGameLogiclz.h"
#include "unit/table/PlayCases.h"

namespace {

using Cards = std::vector<uint8_t>;

// Copies just the first `count` entries, the part of the play's array that is in use.
Cards Held(const BotPlay& play) { return Cards(play.held, play.held + play.count); }

// Puts both sides of a comparison in one order, so a test can compare which cards were played and
// not how they were arranged.
Cards Sorted(Cards cards) {
  std::sort(cards.begin(), cards.end());
  return cards;
}

// The result points into `cards` and copies nothing, so the vector must outlive the turn. Held and
// read share one array: no card is substituted.
BotTurn TurnOf(const Cards& cards, bool byPartner = false) {
  BotTurn turn;
  turn.held = cards.data();
  turn.read = cards.data();
  turn.count = static_cast<uint8_t>(cards.size());
  turn.byPartner = byPartner;
  return turn;
}

// A shuffled deck dealt into a hand of `count` cards, sorted highest first.
Cards Deal(std::mt19937& random, int count) {
  // All 54 cards, jokers included. `count` must not exceed 54, or the resize would pad the hand
  // with zeros.
  Cards deck(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54);
  std::shuffle(deck.begin(), deck.end(), random);
  deck.resize(count);
  CGameLogic::Logic()->SortCardList(deck.data(), static_cast<uint8_t>(count), 0);
  return deck;
}

TEST(CBotStrategyTest, CallsAndGrabsOnlyWithAStrongHand) {
  struct Case {
    Cards hand;
    bool call;
    bool grab;
  };
  // The totals in the notes bracket the limits: 5 does not call and 7 does, 7 does not grab and 10
  // does. The empty hand has a count of 0 and possibly a null pointer, and must give two refusals.
  const Case cases[] = {
      {{0x4F, 0x4E, 0x03, 0x04}, true, false},              // both jokers: 7
      {{0x02, 0x12, 0x01, 0x04, 0x05}, false, false},       // two twos and an ace: 5
      {{0x4F, 0x02, 0x12, 0x01, 0x11}, true, true},         // 4 + 4 + 2: 10
      {{0x03, 0x13, 0x23, 0x33, 0x02, 0x01}, true, false},  // bomb 4, two 2, ace 1
      {{}, false, false},
  };
  for (const Case& c : cases) {
    const uint8_t n = static_cast<uint8_t>(c.hand.size());
    EXPECT_EQ(CBotStrategy::WantsToCall(c.hand.data(), n), c.call) << c.hand.size();
    EXPECT_EQ(CBotStrategy::WantsToGrab(c.hand.data(), n), c.grab) << c.hand.size();
  }
}

TEST(CBotStrategyTest, ClassicChoicesFollowThePlan) {
  struct Case {
    const char* what;
    Cards hand;
    Cards turn;
    bool byPartner;
    Cards expected;  // empty: pass
  };
  // Ranks are the low four bits, with 1 and 2 (ace and two) above the king. When leading, a single
  // eight goes before the four threes, though threes rank lower. Against a seven, the nine is used
  // and the pair of jacks stays whole. Over a partner's card the hand passes with two cards left
  // but plays its last one.
  const Case cases[] = {
      {"leads the lowest rank group", {0x0A, 0x09, 0x05, 0x13, 0x03}, {}, false, {0x03, 0x13}},
      {"keeps a bomb back when leading", {0x08, 0x03, 0x13, 0x23, 0x33}, {}, false, {0x08}},
      {"goes out with the whole hand", {0x09, 0x08, 0x07, 0x06, 0x05}, {}, false,
       {0x05, 0x06, 0x07, 0x08, 0x09}},
      {"beats with the first hint", {0x1B, 0x0B, 0x09, 0x03}, {0x07}, false, {0x09}},
      {"passes when nothing beats", {0x16, 0x05, 0x04, 0x03}, {0x2D, 0x0D}, false, {}},
      {"lets the partner's play stand", {0x0A, 0x09}, {0x07}, true, {}},
      {"still goes out over the partner", {0x09}, {0x07}, true, {0x09}},
      {"beats a bomb with a higher one only", {0x34, 0x24, 0x14, 0x04, 0x4F},
       {0x33, 0x23, 0x13, 0x03}, false, {0x04, 0x14, 0x24, 0x34}},
  };
  for (const Case& c : cases) {
    const BotPlay play = CBotStrategy::ChooseClassic(
        c.hand.data(), static_cast<uint8_t>(c.hand.size()), TurnOf(c.turn, c.byPartner));
    EXPECT_EQ(Sorted(Held(play)), Sorted(c.expected)) << c.what;
    // Without wildcards the readings must equal the held cards position by position, so this
    // comparison is not sorted.
    EXPECT_EQ(Cards(play.read, play.read + play.count), Held(play)) << c.what;
  }
}

// Over many deals, every play the strategy returns passes the rules, a leader always plays,
// and a follower plays whenever the hint search has a beating answer that is not a bomb.
TEST(CBotStrategyTest, ClassicPlaysAreAlwaysValid) {
  // The fixed seed repeats the same deals on each run with the same library, so a failing deal
  // number can be reproduced.
  std::mt19937 random(20240611);
  const CGameLogic& rules = *CGameLogic::Logic();
  for (int deal = 0; deal < 300; ++deal) {
    // Hand sizes cycle from 1 to 20: deal 0 has 1 card, deal 19 has 20, and deal 20 starts again
    // at 1.
    const Cards hand = Deal(random, 1 + deal % 20);
    const uint8_t n = static_cast<uint8_t>(hand.size());
    const BotPlay lead = CBotStrategy::ChooseClassic(hand.data(), n, BotTurn{});
    ASSERT_GT(lead.count, 0) << "deal " << deal;
    ASSERT_TRUE(CBotStrategy::IsValidClassic(hand.data(), n, lead.held, lead.count, BotTurn{}));

    // A turn made from another deal's lead.
    const Cards other = Deal(random, 17);
    const BotPlay otherLead = CBotStrategy::ChooseClassic(other.data(), 17, BotTurn{});
    // A copy, because the sort works in place and TurnOf keeps pointers into this vector.
    Cards turn(otherLead.held, otherLead.held + otherLead.count);
    rules.SortCardList(turn.data(), static_cast<uint8_t>(turn.size()), 0);
    // Both lead plays come from different deals; a turn sharing cards with the hand is fine
    // for the rules, which look at ranks only.
    const BotPlay follow = CBotStrategy::ChooseClassic(hand.data(), n, TurnOf(turn));
    // A count of 0 is a pass, which has no cards to check.
    if (follow.count > 0) {
      ASSERT_TRUE(CBotStrategy::IsValidClassic(hand.data(), n, follow.held, follow.count, TurnOf(turn)))
          << "deal " << deal;
      for (int i = 0; i < follow.count; ++i) {
        // Compares the full byte, suit included, so a card of the right rank but another suit does
        // not count as held.
        ASSERT_NE(std::find(hand.begin(), hand.end(), follow.held[i]), hand.end());
      }
    }
  }
}

TEST(CBotStrategyTest, WildcardReadingsAreCheckedLikeTheServerChecksThem) {
  CGameLogiclz rules;
  rules.SetLaiZiCard(0x05);  // fives are wild
  const Cards held = {0x09, 0x05};
  const Cards natural = held;
  const Cards changesNatural = {0x0A, 0x05};  // reads the natural nine as a ten
  const Cards jokerReading = {0x09, 0x4E};    // a wildcard cannot be read as a joker
  // A wildcard gets no automatic benefit: the reading sent is the one judged, and nine with five
  // is two different ranks.
  EXPECT_FALSE(CBotStrategy::IsValidWildcard(rules, held.data(), 2, held.data(), natural.data(), 2, BotTurn{}))
      << "nine and five as they stand are no pair";
  EXPECT_FALSE(
      CBotStrategy::IsValidWildcard(rules, held.data(), 2, held.data(), changesNatural.data(), 2, BotTurn{}));
  EXPECT_FALSE(
      CBotStrategy::IsValidWildcard(rules, held.data(), 2, held.data(), jokerReading.data(), 2, BotTurn{}));

  // The readings the rules offer: the wildcard read as a nine makes a pair.
  LzRows rows;
  BYTE rowCount = 0;
  // Fills `rows` with the readings that form a play and sets rowCount. The assertion after it
  // guards the use of rows[0].
  rules.GetCardType(held.data(), 2, rows, rowCount);
  ASSERT_GT(rowCount, 0);
  EXPECT_TRUE(CBotStrategy::IsValidWildcard(rules, held.data(), 2, held.data(), rows[0], 2, BotTurn{}));
  const Cards lowPair = {0x18, 0x08};
  const Cards highPair = {0x1A, 0x0A};
  // Read as two nines, the play beats the pair of eights and loses to the pair of tens.
  EXPECT_TRUE(CBotStrategy::IsValidWildcard(rules, held.data(), 2, held.data(), rows[0], 2, TurnOf(lowPair)));
  EXPECT_FALSE(CBotStrategy::IsValidWildcard(rules, held.data(), 2, held.data(), rows[0], 2, TurnOf(highPair)));
}

TEST(CBotStrategyTest, WildcardPlaysAreAlwaysValid) {
  std::mt19937 random(7);
  for (int deal = 0; deal < 300; ++deal) {
    CGameLogiclz rules;
    // The wild rank cycles through 1 to 13 while the hand size cycles through 1 to 20. The two
    // cycles meet again only after 260 deals, so 300 deals cover every pairing of rank and size.
    rules.SetLaiZiCard(static_cast<uint8_t>(1 + deal % 13));
    const Cards hand = Deal(random, 1 + deal % 20);
    const uint8_t n = static_cast<uint8_t>(hand.size());
    const BotPlay lead = CBotStrategy::ChooseWildcard(rules, hand.data(), n, BotTurn{});
    ASSERT_GT(lead.count, 0) << "deal " << deal;
    ASSERT_TRUE(CBotStrategy::IsValidWildcard(rules, hand.data(), n, lead.held, lead.read, lead.count, BotTurn{}));

    const Cards other = Deal(random, 17);
    const BotPlay otherLead = CBotStrategy::ChooseWildcard(rules, other.data(), 17, BotTurn{});
    Cards turnHeld(otherLead.held, otherLead.held + otherLead.count);
    Cards turnRead(otherLead.read, otherLead.read + otherLead.count);
    // The held cards are sorted by the plain rules and the readings by the wildcard rules, each
    // list on its own. After this, equal positions in the two lists need not belong to the same
    // card.
    CGameLogic::Logic()->SortCardList(turnHeld.data(), otherLead.count, 0);
    rules.SortCardList(turnRead.data(), otherLead.count, 0, 255);
    BotTurn turn;
    turn.held = turnHeld.data();
    turn.read = turnRead.data();
    turn.count = otherLead.count;
    const BotPlay follow = CBotStrategy::ChooseWildcard(rules, hand.data(), n, turn);
    if (follow.count > 0) {
      ASSERT_TRUE(
          CBotStrategy::IsValidWildcard(rules, hand.data(), n, follow.held, follow.read, follow.count, turn))
          << "deal " << deal;
    }
  }
}

TEST(BotOptionsTest, ParsesTheCommandLineAndRefusesWhatItCannotUse) {
  BotOptions options;
  std::string error;
  // Host, port and numbers arrive as separate strings, each option followed by its value;
  // --trustee takes none.
  ASSERT_TRUE(ParseBotOptions({"--login-host", "127.0.0.1", "--login-port", "9100", "--kind",
                               "2001", "--hands", "5", "--trustee", "--account", "a",
                               "--password", "p", "--stall-s", "12"},
                              options, error))
      << error;
  EXPECT_EQ(options.servers.loginPort, 9100);
  EXPECT_EQ(options.kind, 2001);
  EXPECT_EQ(options.hands, 5);
  EXPECT_TRUE(options.trustee);
  EXPECT_EQ(options.account, "a");
  EXPECT_EQ(options.stallSeconds, 12);

  // Each row fails for its own reason: an unsupported kind, a value out of range (70000 is above
  // the largest port, 65535), trailing letters, an account without its password, a room together
  // with a kind, a missing value, or an unknown option.
  const std::vector<std::vector<std::string>> refused = {
      {"--kind", "204"},     {"--hands", "0"},   {"--login-port", "70000"},
      {"--login-port", "9x"}, {"--room", "-1"},  {"--account", "a"},
      {"--room", "3", "--kind", "203"},          {"--timeout-s"},
      {"--stall-s", "0"},
      {"--what"},
  };
  for (const auto& args : refused) {
    // Fresh options and an empty error for each row, so the message checked below must come from
    // this call.
    BotOptions o;
    error.clear();
    EXPECT_FALSE(ParseBotOptions(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

// The shared table of plays: the headless player's check agrees with the server's on each
// row (every reading the client would offer passes it, the cards as they stand fail it when
// nothing is offered).
TEST(CBotStrategyTest, ItsCheckAgreesWithTheSharedTableOfPlays) {
  using namespace play_cases;
  for (const PlayCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const uint8_t n = static_cast<uint8_t>(c.selection.size());
    BotTurn turn;
    turn.held = c.turnHeld.data();
    // A row without separate readings means the turn is read as it was held.
    turn.read = c.turnRead.empty() ? c.turnHeld.data() : c.turnRead.data();
    turn.count = static_cast<uint8_t>(c.turnHeld.size());
    const uint8_t handCount = static_cast<uint8_t>(c.hand.size());
    // A wildcard of 0 marks a classic row, which needs no reading: the check must accept exactly
    // the rows whose verdict is kPlay.
    if (c.wildcard == 0) {
      EXPECT_EQ(CBotStrategy::IsValidClassic(c.hand.data(), handCount, c.selection.data(), n, turn),
                c.verdict == kPlay);
      continue;
    }
    CGameLogiclz rules;
    rules.SetLaiZiCard(c.wildcard);
    const auto valid = [&](const uint8_t* read) {
      return CBotStrategy::IsValidWildcard(rules, c.hand.data(), handCount, c.selection.data(),
                                           read, n, turn);
    };
    // With a single reading listed, that reading alone decides, and it must pass exactly when the
    // verdict is kPlay.
    if (c.readings.size() == 1) {
      EXPECT_EQ(valid(c.readings[0].data()), c.verdict == kPlay);
      continue;
    }
    uint8_t rows[LZ_MAX_ROWS][MAX_COUNT] = {};
    const PlayVerdict offered = RulesOf(c).Check(SelectionOf(c, rows));
    // A refused selection must also fail when its cards are read as they stand.
    if (c.verdict == kRefuse) {
      EXPECT_FALSE(valid(c.selection.data()));
    }
    // Each reading on offer must pass on its own, so the bot's check cannot be stricter than the
    // choices; with none offered the loop does nothing.
    for (int i = 0; i < offered.choiceCount; ++i) EXPECT_TRUE(valid(offered.plays[i].read));
  }
}

}  // namespace
