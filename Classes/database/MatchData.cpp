/*
 * Keeps copies of the latest match reports for later reading. Names in the ranking and the stage
 * table get a closing NUL as they are stored. The stage and prize counts stay as received and are
 * cut only by StageCount() and PrizeItemCount(), so loops over those arrays have to use these two.
 */
#include "database/MatchData.h"

#include <algorithm>

#include "database/CLandlordGame.h"

MatchData* MatchData::Instance() {
  static MatchData* instance = new MatchData();  // never destroyed: used until exit
  return instance;
}

MatchData::MatchData() = default;

void MatchData::InitMatchDate() {
  myRank_ = 0;
  signedUp_ = 0;
  needed_ = 0;
  playersInMatch_ = 0;
  currentMatch_ = 0;
  matchComeServer_ = 0;
  status_ = 0;
  stage_ = tagCurProcess{};
  stages_ = tagMatchProcessArr{};
  ownStatus_ = 0;
}

void MatchData::ResetForTests() {
  InitMatchDate();
  ranking_.clear();
  prize_ = CMD_GR_MatchSendPrize{};
  tablesPlaying_ = 0;
  feeOption_ = 0;
}

void MatchData::SetMyRank(uint16_t rank, uint16_t players) {
  myRank_ = rank;
  playersInMatch_ = players;
}

void MatchData::SetSignUpCounts(uint16_t signedUp, uint16_t needed) {
  signedUp_ = signedUp;
  needed_ = needed;
}

uint16_t MatchData::SelectMatchOfRoom(uint16_t serverId) {
  // Cleared first, so that a room without a match does not leave the previous match selected.
  currentMatch_ = 0;
  for (const auto& [id, match] : CLandlordGame::Game()->m_mapMatchRoom) {
    if (match.lServerID == serverId) {
      currentMatch_ = static_cast<uint16_t>(id);
      break;
    }
  }
  return currentMatch_;
}

void MatchData::SetRanking(const CMD_GP_MatchRankListRetArr& list) {
  ranking_.clear();
  // The count comes with the message and may exceed the array: 25 is read as 20.
  const size_t count = std::min<size_t>(list.wCount, kMaxRankEntries);
  for (size_t i = 0; i < count; ++i) {
    tagMatchRankEntry entry = list.entries[i];
    entry.szNickName[sizeof(entry.szNickName) - 1] = '\0';  // a full field has no NUL
    ranking_.push_back(entry);
  }
}

uint16_t MatchData::PrizeItemCount() const {
  return std::min<uint16_t>(prize_.wItemCount, sizeof(prize_.items) / sizeof(prize_.items[0]));
}

void MatchData::SetStageTable(const tagMatchProcessArr& table) {
  stages_ = table;
  for (auto& stage : stages_.stages) stage.szStageName[sizeof(stage.szStageName) - 1] = '\0';
}

uint32_t MatchData::StageCount() const { return std::min(stages_.dwCount, kMaxStages); }

int MatchData::CurrentStageIndex() const {
  for (uint32_t i = 0; i < StageCount(); ++i) {
    const tagMatchProcess& s = stages_.stages[i];
    // Both numbers must agree, since a stage can have several parts: with entries (1,1), (2,0),
    // (2,1) the current stage (2,1) gives index 2.
    if (s.wStage == stage_.wStage && s.wStagePart == stage_.wStagePart) return static_cast<int>(i);
  }
  return -1;
}
