// MatchData: the state of the match the player takes part in, as the room server reports
// it on main 43 (status, ranks, counts, the stage table and the current stage, the
// ranking, the prize notice) plus the own user's status, and two values the match screens
// set: the current match (the first match whose room is the current room) and the chosen
// fee option. The match lists themselves (records, times, sign-ups) live in the table
// model.
//
// Threads: main thread only. Process-wide, created on first use; ResetForTests() clears
// every field.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/records/MatchRecords.h"

class MatchData {
 public:
  static constexpr size_t kMaxRankEntries = 20;
  static constexpr uint32_t kMaxStages = 36;
  static constexpr uint8_t kStatusNotSignedUp = 0;
  static constexpr uint8_t kStatusSignedUp = 1;
  static constexpr uint8_t kStatusBegins = 7;
  static constexpr uint8_t kUserMatchWait = 16;

  static MatchData* Instance();
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;

  // Zeroes the ranks, counts, current match, match-come room, status, stage table, current
  // stage and own user status; the ranking, the prize notice, the tables still playing and
  // the chosen fee option are kept.
  void InitMatchDate();
  void ResetForTests();

  void SetMyRank(uint16_t rank, uint16_t players);
  uint16_t GetMyRank() const { return myRank_; }
  uint16_t GetNowMatchUserCount() const { return playersInMatch_; }

  void SetSignUpCounts(uint16_t signedUp, uint16_t needed);
  uint16_t SignedUpPlayers() const { return signedUp_; }
  uint16_t NeededPlayers() const { return needed_; }

  // The first match (in id order) whose room is `serverId`; 0 when none. Also stored as
  // the current match.
  uint16_t SelectMatchOfRoom(uint16_t serverId);
  uint16_t CurrentMatchId() const { return currentMatch_; }
  void SetCurrentMatchId(uint16_t id) { currentMatch_ = id; }

  void SetMatchComeServer(uint16_t serverId) { matchComeServer_ = serverId; }
  uint16_t MatchComeServer() const { return matchComeServer_; }

  void SetMatchStatus(uint8_t status) { status_ = status; }
  uint8_t MatchStatus() const { return status_; }

  // The ranking of 43/110: at most 20 entries, each nickname bounded by its field.
  void SetRanking(const CMD_GP_MatchRankListRetArr& list);
  const std::vector<tagMatchRankEntry>& Ranking() const { return ranking_; }

  void SetPrize(const CMD_GR_MatchSendPrize& prize) { prize_ = prize; }
  const CMD_GR_MatchSendPrize& Prize() const { return prize_; }
  // The prize items that can be read (the count cut to the notice's eight).
  uint16_t PrizeItemCount() const;

  void SetCurrentStage(const tagCurProcess& stage) { stage_ = stage; }
  const tagCurProcess& CurrentStage() const { return stage_; }

  // The stage table of 43/118 (stage names bounded by their fields).
  void SetStageTable(const tagMatchProcessArr& table);
  const tagMatchProcessArr& StageTable() const { return stages_; }
  // N, cut to 36.
  uint32_t StageCount() const;
  // Index of the first stage entry matching the current stage, or -1.
  int CurrentStageIndex() const;

  void SetOwnUserStatus(uint8_t status) { ownStatus_ = status; }
  uint8_t OwnUserStatus() const { return ownStatus_; }

  void SetTablesPlaying(uint16_t tables) { tablesPlaying_ = tables; }
  uint16_t TablesPlaying() const { return tablesPlaying_; }

  void SetFeeOption(int16_t option) { feeOption_ = option; }
  int16_t FeeOption() const { return feeOption_; }

 private:
  MatchData();

  uint16_t myRank_ = 0;
  uint16_t signedUp_ = 0;
  uint16_t playersInMatch_ = 0;
  uint16_t needed_ = 0;
  uint16_t currentMatch_ = 0;
  uint16_t matchComeServer_ = 0;
  uint8_t status_ = 0;
  std::vector<tagMatchRankEntry> ranking_;
  CMD_GR_MatchSendPrize prize_{};
  tagCurProcess stage_{};
  tagMatchProcessArr stages_{};
  uint8_t ownStatus_ = 0;
  uint16_t tablesPlaying_ = 0;
  int16_t feeOption_ = 0;
};
