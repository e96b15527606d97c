#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CardNotation.h"
#include "ReferenceHintSearch.h"
#include "logic/CGameLogic.h"

namespace {

const CGameLogic& L() { return *CGameLogic::Logic(); }

struct Result {
  bool ok;
  std::vector<std::string> candidates;  // each candidate in notation "rank.colour ..."
  int bytes;
};

// The turn is sorted first, but the hand goes in exactly as given, so a test can pass an unsorted
// hand.
Result Search(const std::vector<BYTE>& hand, const std::string& turnText, bool equalTop = false) {
  const std::vector<BYTE> turn = cards::Sorted(turnText);
  tagAllCanOutCard out;
  Result r;
  r.ok = L().SearchAllOutCard(hand.data(), BYTE(hand.size()), turn.data(), BYTE(turn.size()), out,
                              equalTop);
  // Candidates lie end to end in cbCardData with no separators, so each start is the sum of the
  // earlier lengths. In the first Leading case the pair of 3s fills bytes 0 and 1, and the 4 is
  // read at offset 2.
  int at = 0;
  for (int i = 0; i < out.cbCardTypeCount; ++i) {
    r.candidates.push_back(cards::Show(out.cbCardData + at, out.cbEachHandCardCount[i]));
    at += out.cbEachHandCardCount[i];
  }
  r.bytes = at;
  return r;
}

Result Search(const std::string& hand, const std::string& turn, bool equalTop = false) {
  return Search(cards::Parse(hand), turn, equalTop);
}

using List = std::vector<std::string>;

TEST(CHintSearch, Leading) {
  Result r = Search("X 3 K 4 x 3", "");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.candidates, (List{"3.1 3.0", "4.0", "K.0", "x", "X"}));  // no missile when leading
  r = Search("2222 55 A", "");
  EXPECT_EQ(r.candidates, (List{"5.1 5.0", "A.0", "2.3 2.2 2.1 2.0"}));
  r = Search("", "");
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.candidates.empty());
  // A turn that forms no type is answered like a lead.
  r = Search("3 4", "45");
  EXPECT_EQ(r.candidates, (List{"3.0", "4.0"}));
}

TEST(CHintSearch, SinglesPairsAndTriples) {
  // Each rank gives one candidate, taken from its highest colours: 7.1 from two 7s, 8.2 from three
  // 8s. The four 9s are offered whole as a bomb and not split for a single.
  Result r = Search("6 77 888 9999", "5");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.candidates, (List{"6.0", "7.1", "8.2", "9.3 9.2 9.1 9.0"}));
  r = Search("3 x X", "2");
  EXPECT_EQ(r.candidates, (List{"x", "X", "X x"}));
  // The lone 9 gives nothing, and the two jokers count as the missile, not as a pair.
  r = Search("3 66 777 8888 9 x X", "55");
  EXPECT_EQ(r.candidates, (List{"6.1 6.0", "7.2 7.1", "8.3 8.2 8.1 8.0", "X x"}));
  r = Search("666 777 8888 44", "555");
  EXPECT_EQ(r.candidates, (List{"6.2 6.1 6.0", "7.2 7.1 7.0", "8.3 8.2 8.1 8.0"}));
  r = Search("3 44 555", "2");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.candidates.empty());
}

TEST(CHintSearch, SingleLinesWithAndWithoutEqualTop) {
  // Every card of the top rank gives its own line, lowest colour first, while lower ranks use one
  // fixed card. So 8.0 and 8.1 both head a line, but the lines above them contain only 8.1.
  const List above = {"8.0 7.0 6.0 5.0 4.0", "8.1 7.0 6.0 5.0 4.0", "9.0 8.1 7.0 6.0 5.0",
                      "9.1 8.1 7.0 6.0 5.0", "T.0 9.1 8.1 7.0 6.0"};
  Result r = Search("3456788 99T", "34567");
  EXPECT_EQ(r.candidates, above);
  r = Search("3456788 99T", "34567", true);
  List withEqual = above;
  withEqual.insert(withEqual.begin(), "7.0 6.0 5.0 4.0 3.0");
  EXPECT_EQ(r.candidates, withEqual);
  // A line never runs into the 2, and a hand shorter than the turn has no line.
  r = Search("TJQKA2", "9TJQK");
  EXPECT_EQ(r.candidates, (List{"A.0 K.0 Q.0 J.0 T.0"}));
  r = Search("4567", "34567");
  EXPECT_FALSE(r.ok);
}

TEST(CHintSearch, DoubleLines) {
  // Three 7s at the top give two neighbouring pairs, 7.1 7.0 and 7.2 7.1; 7.2 7.0 is not offered.
  // Below the top, only 7.2 7.1 is used.
  Result r = Search("445566 777 88", "334455");
  EXPECT_EQ(r.candidates, (List{"6.1 6.0 5.1 5.0 4.1 4.0", "7.1 7.0 6.1 6.0 5.1 5.0",
                                "7.2 7.1 6.1 6.0 5.1 5.0", "8.1 8.0 7.2 7.1 6.1 6.0"}));
  r = Search("KKAA22 QQ", "JJQQKK");
  EXPECT_EQ(r.candidates, (List{"A.1 A.0 K.1 K.0 Q.1 Q.0"}));
}

TEST(CHintSearch, TriplesWithWings) {
  // Single wings: singles first, lowest up; a four-group yields two different triples.
  Result r = Search("5 66 777 8888", "3334");
  EXPECT_EQ(r.candidates, (List{"7.2 7.1 7.0 5.0", "8.2 8.1 8.0 5.0", "8.3 8.2 8.1 5.0",
                                "8.3 8.2 8.1 8.0"}));
  // With nothing else left, the wing comes from a four-group, or is the triple's own fourth card.
  r = Search("777 8888", "3334");
  EXPECT_EQ(r.candidates, (List{"7.2 7.1 7.0 8.3", "8.2 8.1 8.0 8.3", "8.3 8.2 8.1 8.0",
                                "8.3 8.2 8.1 8.0"}));
  // Single wings after the singles: pair cards, then triple cards, lowest up.
  r = Search("KKK AAA 99 5", "333444 56");
  EXPECT_EQ(r.candidates, (List{"A.2 A.1 A.0 K.2 K.1 K.0 5.0 9.1"}));
  // Pair wings: pairs, then the first two cards of triples, then of four-groups.
  r = Search("55 666 777 8888", "33344");
  EXPECT_EQ(r.candidates, (List{"6.2 6.1 6.0 5.1 5.0", "7.2 7.1 7.0 5.1 5.0",
                                "8.2 8.1 8.0 5.1 5.0", "8.3 8.2 8.1 5.1 5.0",
                                "8.3 8.2 8.1 8.0"}));
  // A triple cannot lend cards to its own wing, so the 6s take two 7s and the 7s take two 6s. The
  // single 3 is no use as a pair wing.
  r = Search("666 777 9999 3", "33344");
  EXPECT_EQ(r.candidates, (List{"6.2 6.1 6.0 7.2 7.1", "7.2 7.1 7.0 6.2 6.1",
                                "9.2 9.1 9.0 6.2 6.1", "9.3 9.2 9.1 6.2 6.1",
                                "9.3 9.2 9.1 9.0"}));
  // Not enough wing cards: no candidate.
  r = Search("666 5", "33344");
  EXPECT_FALSE(r.ok);
}

TEST(CHintSearch, TripleLinesStopAtTheAceButASingleTripleOfTwosCounts) {
  Result r = Search("KKK AAA 222 5 6", "333444 56");
  EXPECT_EQ(r.candidates, (List{"A.2 A.1 A.0 K.2 K.1 K.0 5.0 6.0"}));
  r = Search("KKK AAA 222", "333444");
  EXPECT_EQ(r.candidates, (List{"A.2 A.1 A.0 K.2 K.1 K.0"}));
  r = Search("2224", "AAA3");
  EXPECT_EQ(r.candidates, (List{"2.2 2.1 2.0 4.0"}));
  r = Search("444 555 666 77 88 99", "333 444 55 66");
  EXPECT_EQ(r.candidates, (List{"5.2 5.1 5.0 4.2 4.1 4.0 7.1 7.0 8.1 8.0",
                                "6.2 6.1 6.0 5.2 5.1 5.0 7.1 7.0 8.1 8.0"}));
}

TEST(CHintSearch, BombsAndMissile) {
  Result r = Search("4444 6666 x X 3", "5555");
  EXPECT_EQ(r.candidates, (List{"6.3 6.2 6.1 6.0", "X x"}));
  // Four cards with wings are answered by bare bombs and the missile only, although this hand has
  // enough cards to give 4444 or 6666 wings.
  r = Search("4444 6666 x X", "3333 56");
  EXPECT_EQ(r.candidates, (List{"4.3 4.2 4.1 4.0", "6.3 6.2 6.1 6.0", "X x"}));
  r = Search("2222 3333", "Xx");
  EXPECT_FALSE(r.ok);
  // Bombs come after the lines.
  r = Search("45678 9999", "34567");
  EXPECT_EQ(r.candidates, (List{"8.0 7.0 6.0 5.0 4.0", "9.0 8.0 7.0 6.0 5.0",
                                "9.1 8.0 7.0 6.0 5.0", "9.2 8.0 7.0 6.0 5.0",
                                "9.3 8.0 7.0 6.0 5.0", "9.3 9.2 9.1 9.0"}));
  // Three cards or fewer: no bombs, but the missile.
  r = Search("x X 3", "3333");
  EXPECT_EQ(r.candidates, (List{"X x"}));
}

// The fullest lists 20-card hands can produce stay inside the list (22 candidates, 162 bytes).
TEST(CHintSearch, WorstHandsFitTheList) {
  struct Case {
    const char* hand;
    const char* turn;
    int count;
    int bytes;
  };
  // The totals can be worked out by hand. In the first row the tops 8, 9, T and J give four lines
  // each, 16 lines of 5 bytes, and four bombs add 16 bytes: 20 candidates, 96 bytes.
  const Case cases[] = {
      {"4567 8888 9999 TTTT JJJJ", "34567", 20, 96},                 // most candidates
      {"456789TJ QQQQ KKKK AAAA", "3456789TJ", 15, 120},             // most line bytes
      {"4444 56789TJQ KKKK AAAA", "3456789TJQ", 11, 92},
      {"44 55 6666 7777 8888 9999", "334455", 16, 88},
      {"4444 5555 6666 7777 8888", "333444 5566", 13, 100},          // triples, pair wings
      {"4444 5555 6666 7777 8888", "333444555 678", 11, 92},
      {"333 44 55 66 789TJQKA2 xX", "3", 15, 16},                   // every rank
  };
  for (const Case& c : cases) {
    ASSERT_EQ(cards::Parse(c.hand).size(), 20u) << c.hand;
    Result r = Search(c.hand, c.turn);
    EXPECT_EQ(int(r.candidates.size()), c.count) << c.hand << " / " << c.turn;
    EXPECT_EQ(r.bytes, c.bytes) << c.hand << " / " << c.turn;
    EXPECT_LE(int(r.candidates.size()), MAX_HINT_COUNT);
    EXPECT_LE(r.bytes, MAX_HINT_CARDS);
  }
}

// Turns of every type at their lowest rank against random deals; lowest turns give the most
// candidates. Candidates of lines, groups and bombs must all beat the turn.
TEST(CHintSearch, RandomDealsStayInBoundsAndBeatTheTurn) {
  std::vector<std::string> turns = {"", "3", "33", "333", "3334", "33344", "3333 45",
                                    "3333 4455", "3333", "Xx"};
  // The 2 is left out because no line may contain it.
  const std::string ranks = "3456789TJQKA";
  for (int n = 5; n <= 12; ++n) turns.push_back(ranks.substr(0, n));
  for (int p = 3; p <= 10; ++p) {
    std::string t;
    for (int i = 0; i < p; ++i) t += std::string(2, ranks[i]);
    turns.push_back(t);
  }
  for (int m = 2; m <= 6; ++m) {
    std::string bare;
    for (int i = 0; i < m; ++i) bare += std::string(3, ranks[i]);
    turns.push_back(bare);
    // Wings start at rank index m, just past the run, so they cannot add a fourth card to a
    // triple: m = 2 gives 33344456.
    if (4 * m <= 20) turns.push_back(bare + ranks.substr(m, m));  // wings above the run
    if (5 * m <= 20) {
      std::string pairs = bare;
      for (int i = 0; i < m; ++i) pairs += std::string(2, ranks[m + i]);
      turns.push_back(pairs);
    }
  }
  // The fixed seed repeats the same deals on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(20240601);
  std::vector<BYTE> deck(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54);
  int maxCount = 0, maxBytes = 0;
  for (int deal = 0; deal < 1500; ++deal) {
    std::shuffle(deck.begin(), deck.end(), rng);
    const std::vector<BYTE> hand(deck.begin(), deck.begin() + (deal % 2 ? 17 : 20));
    for (const std::string& turnText : turns) {
      const std::vector<BYTE> turn = cards::Sorted(turnText);
      const BYTE type = L().GetCardType(turn.data(), BYTE(turn.size()));
      // Without this check, a mistyped turn would be answered like a lead and the test would
      // quietly cover less.
      ASSERT_TRUE(turnText.empty() || type != CT_Invalid) << turnText;
      tagAllCanOutCard out;
      L().SearchAllOutCard(hand.data(), BYTE(hand.size()), turn.data(), BYTE(turn.size()), out,
                           false);
      int at = 0;
      for (int i = 0; i < out.cbCardTypeCount; ++i) {
        const BYTE len = out.cbEachHandCardCount[i];
        // This test depends on the order of the CT_ constants. Types after CT_DoubleLine, other
        // than CT_Bomb, only have their sizes measured.
        const bool checkBeats = type != CT_Invalid && (type <= CT_DoubleLine || type == CT_Bomb);
        if (checkBeats) {
          // The turn goes first and the candidate second; true means the second beats the first.
          EXPECT_TRUE(L().CompareCard(turn.data(), out.cbCardData + at, BYTE(turn.size()), len))
              << turnText << " <- " << cards::Show(out.cbCardData + at, len);
        }
        at += len;
      }
      maxCount = std::max(maxCount, int(out.cbCardTypeCount));
      maxBytes = std::max(maxBytes, at);
    }
  }
  EXPECT_LE(maxCount, MAX_HINT_COUNT);
  EXPECT_LE(maxBytes, MAX_HINT_CARDS);
}

// The search gives exactly the lists of the plain search kept in the tests, over seeded random
// hands (dealt in random order; now and then with repeated or non-card bytes) against turns of
// every type (answers found in other hands, four with wings, random and unsorted selections),
// with and without the equal-top flag.
TEST(CHintSearch, SameListsAsThePlainSearch) {
  std::vector<std::vector<BYTE>> lowest;
  for (const char* text : {"3", "33", "333", "3334", "33344", "34567", "3456789T", "334455",
                           "33445566", "333444", "33344456", "3334445566", "333444555 678",
                           "3333", "Xx"}) {
    lowest.push_back(cards::Sorted(text));
  }
  std::mt19937 rng(5150);
  std::vector<BYTE> deck(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54);
  auto deal = [&](size_t n) {
    std::shuffle(deck.begin(), deck.end(), rng);
    return std::vector<BYTE>(deck.begin(), deck.begin() + n);
  };
  ReferenceHintSearch reference;
  auto randomTurn = [&]() -> std::vector<BYTE> {
    switch (rng() % 8) {
      case 0: return {};
      case 1: return deal(1 + rng() % 8);  // unsorted, mostly no type
      case 2: {  // four with two singles or two pairs
        std::string ranks = "3456789TJQKA2";
        std::shuffle(ranks.begin(), ranks.end(), rng);
        const size_t wing = 1 + rng() % 2;
        return cards::Sorted(std::string(4, ranks[0]) + std::string(wing, ranks[1]) +
                             std::string(wing, ranks[2]));
      }
      default: {  // an answer of another hand to a lowest turn of some type
        const std::vector<BYTE>& low = lowest[rng() % lowest.size()];
        const std::vector<BYTE> other = deal(20);
        tagAllCanOutCard answers;
        reference.Search(other.data(), 20, low.data(), BYTE(low.size()), answers, false);
        if (answers.cbCardTypeCount == 0) return low;
        const int pick = int(rng() % answers.cbCardTypeCount);
        int at = 0;
        for (int i = 0; i < pick; ++i) at += answers.cbEachHandCardCount[i];
        return std::vector<BYTE>(answers.cbCardData + at,
                                 answers.cbCardData + at + answers.cbEachHandCardCount[pick]);
      }
    }
  };
  int typed[CT_Missile + 1] = {};
  for (int round = 0; round < 100000; ++round) {
    std::vector<BYTE> hand = deal(rng() % 21);
    if (round % 10 == 0 && !hand.empty()) {
      hand[rng() % hand.size()] = round % 20 == 0 ? BYTE(rng()) : hand[0];  // odd bytes too
    }
    const std::vector<BYTE> turn = randomTurn();
    const bool equalTop = rng() % 4 == 0;
    ++typed[ReferenceHintSearch::GetCardType(turn.data(), BYTE(turn.size()))];

    tagAllCanOutCard expected, got;
    const bool expectedOk = reference.Search(hand.data(), BYTE(hand.size()), turn.data(),
                                             BYTE(turn.size()), expected, equalTop);
    std::memset(&got, 0xA5, sizeof got);
    const bool ok = L().SearchAllOutCard(hand.data(), BYTE(hand.size()), turn.data(),
                                         BYTE(turn.size()), got, equalTop);
    ASSERT_EQ(ok, expectedOk) << cards::Show(hand) << " / " << cards::Show(turn);
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << cards::Show(hand) << " / " << cards::Show(turn) << " equalTop " << equalTop;
  }
  for (int type = CT_Invalid; type <= CT_Missile; ++type) {
    EXPECT_GT(typed[type], 200) << "too few turns of type " << type;
  }
}

}  // namespace
