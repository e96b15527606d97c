// Card recorder data: for each rank, how many cards the local player has not seen yet.
// The game-message handler subtracts the bottom cards when they are revealed and takes the
// server's played-cards summary; the table scene subtracts the other players' plays and
// resets it between hands. Every change posts EN_NOTIFY_CARD_RIVER.
//
// Counter index = (card byte & 0x0F) - 1: 0..12 for A..K, 13 the small joker, 14 the big
// joker. Bytes whose value nibble is 0 (empty slots, bad bytes) are skipped.
//
// Threads: main thread only. Created on first use, never destroyed; ResetForTests()
// returns it to its first state (every counter 0) without posting.
#pragma once

#include <cstdint>

class CCardRecordData {
 public:
  static constexpr int kRankCount = 15;

  static CCardRecordData* getInstance();

  // Every A..K counter 4, each joker 1; posts EN_NOTIFY_CARD_RIVER.
  void resetCardRiverInfo();
  // The cards have been seen: each lowers its rank's counter by one; posts once.
  void updateCardRiverInfo(const uint8_t* cards, unsigned int count);
  // The server's summary (`played[i]` cards of counter i already played) replaces
  // everything: reset without notice, subtract the summary and the own hand, post once.
  void setCardRiverInfo(const uint8_t played[kRankCount], const uint8_t* ownHand,
                        unsigned int ownCount);

  int count(int index) const;
  const int* counts() const { return counts_; }

  void ResetForTests();

  CCardRecordData(const CCardRecordData&) = delete;
  CCardRecordData& operator=(const CCardRecordData&) = delete;

 private:
  CCardRecordData() = default;
  void fill();
  void subtract(const uint8_t* cards, unsigned int count);
  static void announce();

  int counts_[kRankCount] = {};
};
