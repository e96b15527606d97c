// The consistency check of the table record: what must hold after every message the
// game handler or the guide game applies, as far as the client can know the cards.
//
//  - every card byte in the known part of a row (its first count bytes), in the bottom
//    cards and in the turn cards is a card of the 54-card deck;
//  - counts (each hand, the deal, the turn) are at most 20 and together at most 54;
//  - a row is either unknown (all 0) or holds exactly its count of cards at its front,
//    with nothing after them;
//  - no card is held twice, in one row or in two; in STATUS_PLAYING and STATUS_FREE no
//    card of the turn is still in a hand; once the landlord is known (STATUS_BRIGHT,
//    STATUS_PLAYING) no bottom card is in another player's hand.
// Turns and bottom cards of an earlier hand are left alone while a new hand is called.
//
// Threads: main thread only (it reads the model).
#pragma once

#include <cstdint>
#include <string>

struct CGameTable;
class CLandlordGame;

struct TableCheckResult {
  bool ok = true;
  std::string problem;  // the first rule found broken, empty when ok
};

TableCheckResult CheckTableConsistency(const CGameTable& table, uint8_t gameStatus);

// Run after every applied message in builds with assertions (the game handler and the
// guide game call it); does nothing when NDEBUG is defined and then returns true. A
// broken rule is logged with `after` (what was applied) and returns false. It does not
// abort: the table comes from the server, and bad server data must leave the client
// running.
bool VerifyTableConsistency(CLandlordGame& game, const char* after);
