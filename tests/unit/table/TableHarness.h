// Test helpers for the table: a sink that records every message, and a driver that steps
// the table's own clock (never a real one) and checks what must hold after every step.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "logic/CGameLogic.h"
#include "protocol/records/LandlordRecords.h"
#include "table/CLandlordTable.h"
#include "table/ITableSink.h"

struct SentMessage {
  uint16_t chair;
  uint16_t mainCmd;
  uint16_t subCmd;
  std::vector<uint8_t> body;

  template <class T>
  T As() const {
    T record{};
    std::memcpy(&record, body.data(), std::min(body.size(), sizeof(T)));
    return record;
  }
};

class RecordingSink : public ITableSink {
 public:
  void SendToChair(uint16_t chair, uint16_t mainCmd, uint16_t subCmd,
                   const std::vector<uint8_t>& body) override {
    sent.push_back({chair, mainCmd, subCmd, body});
  }
  void OnHandEnd(const HandResult& result) override { results.push_back(result); }
  void OnTableNote(const char* note) override { notes.emplace_back(note); }

  bool Noted(const std::string& part) const {
    return std::any_of(notes.begin(), notes.end(),
                       [&](const std::string& n) { return n.find(part) != std::string::npos; });
  }

  // Messages of one sub command (main 17 unless given) to one chair.
  std::vector<SentMessage> To(uint16_t chair, uint16_t sub, uint16_t mainCmd = 17) const {
    std::vector<SentMessage> out;
    for (const SentMessage& m : sent) {
      if (m.chair == chair && m.subCmd == sub && m.mainCmd == mainCmd) out.push_back(m);
    }
    return out;
  }

  std::vector<SentMessage> sent;
  std::vector<HandResult> results;
  std::vector<std::string> notes;  // the lines the table gives the server's log
};

inline TableConfig FastConfig(uint32_t seed, bool wildcard = false) {
  TableConfig config;
  config.seed = seed;
  config.wildcard = wildcard;
  config.baseScore = 10;
  return config;
}

// Every card of the deck exactly once among the hands, the played cards and (until the
// landlord takes them) the bottom cards; counts match the filled part of each row.
inline void ExpectAllCardsAccounted(const HandState& s) {
  std::vector<uint8_t> all;
  for (int c = 0; c < 3; ++c) {
    ASSERT_LE(s.counts[c], 20);
    for (int i = 0; i < 20; ++i) {
      if (i < s.counts[c]) {
        ASSERT_NE(s.hands[c][i], 0) << "chair " << c << " slot " << i;
        all.push_back(s.hands[c][i]);
      } else {
        ASSERT_EQ(s.hands[c][i], 0) << "chair " << c << " slot " << i;
      }
    }
  }
  all.insert(all.end(), s.played, s.played + s.playedCount);
  if (!s.bottomTaken) all.insert(all.end(), s.bottom, s.bottom + 3);
  std::sort(all.begin(), all.end());
  std::vector<uint8_t> deck(CGameLogic::m_cbCardData, CGameLogic::m_cbCardData + 54);
  std::sort(deck.begin(), deck.end());
  EXPECT_EQ(all, deck);
}

// Steps the table to its next deadline until the hand settles or `maxSteps` pass.
// Returns the number of steps taken.
inline int RunToSettlement(CLandlordTable& table, int64_t& now, int maxSteps, bool checkEachStep) {
  int steps = 0;
  while (table.HandRunning() && steps < maxSteps) {
    const int64_t deadline = table.NextDeadline();
    if (deadline == CLandlordTable::kNoDeadline) break;
    now = std::max(now, deadline);
    table.Tick(now);
    ++steps;
    if (checkEachStep && table.HandRunning()) {
      ExpectAllCardsAccounted(table.State());
      if (::testing::Test::HasFatalFailure()) break;
    }
  }
  return steps;
}
