// One match in its own room: the sign-ups with their fees, the start (type 1/2 when the
// field is full or robots have filled it after a wait; type 3 at its time), the rounds of
// hands at the room's tables scored in match points, promotion and elimination between
// stages, the ranks and the ranking list, and the prizes. Every fee, refund and prize is a
// row of the wealth ledger, keyed by the match instance and the user (and the sign-up's
// number, so that signing up again after leaving pays again), so nothing is charged or
// paid twice. Robots fill the seats the entrants leave empty; an entrant whose connection
// drops stays in the field and its hands are played for it.
//
// Messages to a person in the room: 43/103 the match record, 43/118 the stage table,
// 43/113 the sign-up counts, 43/100 the match status (0 out, 1 signed up, 7 begins now,
// 2 running), 43/116 the current stage, 43/108 the own rank, 43/120 the tables still
// playing, 43/104 the final rank and prizes, 43/110 the ranking (on 43/10).
//
// Threads: the io_context thread only.
#pragma once

#include <asio.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/records/MatchRecords.h"
#include "server/match/MatchCatalog.h"
#include "server/match/StageRules.h"
#include "server/net/CRoomService.h"
#include "server/net/IMatchRoom.h"
#include "server/store/CWealthLedger.h"

namespace ddzserver {

// What the match needs of the login side: the sessions of users there.
struct MatchLobby {
  // Calls `fn` for every logged-on session at the login service.
  std::function<void(const std::function<void(CServerSession&)>& fn)> forEachPlazaSession;
  // The channel the user's client named when it asked for the match list (0 before): a
  // client keeps only match records of its own channel.
  std::function<int32_t(uint32_t userId)> channelOf;
};

class CMatchRoom : public IMatchRoom {
 public:
  CMatchRoom(const MatchDefinition& definition, CRoomService& room, CWealthLedger& ledger,
             const MatchClock& clock, MatchLobby lobby);
  CMatchRoom(const CMatchRoom&) = delete;
  CMatchRoom& operator=(const CMatchRoom&) = delete;

  const MatchDefinition& Definition() const { return def_; }
  bool Running() const { return running_; }
  bool SignedUp(uint32_t userId) const;
  size_t SignUpCount() const { return signUps_.size(); }
  // Seconds until a type-3 match begins (0 for the other types or when it runs).
  uint32_t SecondsToStart() const;

  CMD_GP_MatchRoomInfo Record(int32_t channelId) const;
  tagMatchNow TimeRecord(uint32_t userId) const;
  CMD_GP_MatchUserCountChg CountRecord() const;

  // Sign-up (43/1) and leave (43/3), from the login service or the room; the answer
  // (43/101) goes to `replyTo`.
  void SignUp(CServerSession& replyTo, uint32_t userId);
  void Leave(CServerSession& replyTo, uint32_t userId);

  // IMatchRoom
  void OnUserEntered(RoomUser& user) override;
  void OnMatchMessage(RoomUser& user, uint16_t sub, const uint8_t* body, size_t len) override;
  bool KeepsUser(uint32_t userId) const override;
  bool ShownScore(uint32_t userId, int64_t* score) const override;
  void OnHandEnd(CRoomTable& table, const HandResult& result) override;
  void OnTableFree(CRoomTable& table) override;

 private:
  struct Entry {
    uint32_t userId;
    uint32_t seed;
  };

  std::string FeeRef(uint32_t userId) const;
  std::string PrizeRef(uint32_t userId) const;
  int64_t WallNow() const;
  void ArmStartTimer(int64_t delayMs);
  void ArmComeTimer();
  void SendCome();
  void Start();
  void Refund(uint32_t userId, const char* why);
  void SeatRound();
  void CloseRound();
  void Finish(const Standing& winner);
  // The final rank of a user leaving the field, with the prize notice and the prize.
  void Rank(const Standing& standing, uint16_t rank, bool won);
  void ReleaseEntrants();

  void SendToUser(uint32_t userId, uint16_t sub, const void* body, size_t len);
  template <typename T>
  void SendRecordTo(uint32_t userId, uint16_t sub, const T& record) {
    SendToUser(userId, sub, &record, sizeof(T));
  }
  void SendStatus(uint32_t userId, uint8_t status);
  void SendStageTable(uint32_t userId);
  void SendStage(uint32_t userId);
  void SendRank(uint32_t userId);
  void SendRanking(uint32_t userId);
  void BroadcastCounts();
  std::vector<Standing> FieldRanked() const;
  const StageRule& Stage() const { return def_.stages[stage_]; }

  MatchDefinition def_;
  CRoomService& room_;
  CWealthLedger& ledger_;
  const MatchClock& clock_;
  MatchLobby lobby_;
  asio::steady_timer startTimer_;
  asio::steady_timer comeTimer_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);

  std::string instanceKey_;  // unique over server runs: the run's start and a counter
  uint32_t instance_ = 0;
  int64_t startAtMs_ = 0;  // type 3: room time of the next start
  std::vector<Entry> signUps_;
  std::map<uint32_t, int> signUpNumber_;  // sign-ups of each user in this instance
  uint32_t nextSeed_ = 1;

  bool running_ = false;
  std::map<uint32_t, Standing> field_;  // still in the match
  std::set<uint32_t> entrants_;         // everybody who started it, robots included
  std::vector<std::pair<Standing, uint16_t>> ranked_;  // left the field, with the final rank
  size_t stage_ = 0;
  int handsPlayed_ = 0;  // rounds finished in the current stage
  std::set<uint16_t> busyTables_;
};

}  // namespace ddzserver
