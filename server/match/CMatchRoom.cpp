/*
 * Runs the matches of one room, one after another: it takes sign-ups with their fees, seats the
 * field at tables of three, and pays prizes by rank. SignUp and the timers lead to Start, which
 * moves the people present from signUps_ to field_, adds robots and calls SeatRound. Tables report
 * through OnHandEnd and then OnTableFree, in that order, as the points must be in before the last
 * free table triggers CloseRound. That seats another round, opens the next stage or ends the
 * match. Ranked players move from field_ to ranked_, while entrants_ keeps everybody who began
 * until ReleaseEntrants opens the next instance.
 */
#include "server/match/CMatchRoom.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "server/net/CRoomTable.h"
#include "server/net/CWireText.h"

namespace ddzserver {

namespace {

// Answer codes of 43/101 (the client's error table has their texts).
constexpr int32_t kResultOk = 1;
constexpr int32_t kErrFailed = 0;
// Answers an entrant who asks to leave while the match is running.
constexpr int32_t kErrBusyTable = 14;
constexpr int32_t kErrAlreadySigned = 30;
constexpr int32_t kErrFull = 31;
constexpr int32_t kErrNoFee = 32;
constexpr int32_t kErrStarted = 33;

// These go out as cbMatchStatus in message 43/100. kMatchBegins is sent once to the field at the
// start, kMatchRunning to a player who enters the room again during the match.
constexpr uint8_t kMatchOut = 0;
constexpr uint8_t kMatchSignedUp = 1;
constexpr uint8_t kMatchRunning = 2;
constexpr uint8_t kMatchBegins = 7;
// A user status for room_.SetStatus, not one of the match states above: the player's table has
// finished and others have not.
constexpr uint8_t kStatusMatchWaiting = 16;
constexpr int32_t kPrizeKindChips = 1;

// Fills seven fields in the order year, month, weekday, day, hour, minute, second, in the server's
// local time. tm_year counts from 1900 and tm_mon from 0, hence the additions; the weekday stays
// as it is, with 0 for Sunday.
void PutTime(uint16_t out[7], int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  out[0] = static_cast<uint16_t>(tm.tm_year + 1900);
  out[1] = static_cast<uint16_t>(tm.tm_mon + 1);
  out[2] = static_cast<uint16_t>(tm.tm_wday);
  out[3] = static_cast<uint16_t>(tm.tm_mday);
  out[4] = static_cast<uint16_t>(tm.tm_hour);
  out[5] = static_cast<uint16_t>(tm.tm_min);
  out[6] = static_cast<uint16_t>(tm.tm_sec);
}

}  // namespace

// The instance key begins with the wall-clock second, so ledger references made after a restart
// differ from those of the run before. Only type 3 runs by the clock and arms its timers here;
// other types wait for a sign-up.
CMatchRoom::CMatchRoom(const MatchDefinition& definition, CRoomService& room,
                       CWealthLedger& ledger, const MatchClock& clock, MatchLobby lobby)
    : def_(definition),
      room_(room),
      ledger_(ledger),
      clock_(clock),
      lobby_(std::move(lobby)),
      startTimer_(room.Io()),
      comeTimer_(room.Io()),
      instanceKey_(std::to_string(std::time(nullptr)) + "-1"),
      instance_(1) {
  if (def_.type == 3) {
    startAtMs_ = room_.Now() + std::max<int64_t>(0, clock_.scheduledStartMs);
    ArmStartTimer(startAtMs_ - room_.Now());
    ArmComeTimer();
  }
}

// Unix seconds, for the ledger and the times shown to clients. Timers and startAtMs_ use
// room_.Now() in milliseconds instead, and the two must not be mixed.
int64_t CMatchRoom::WallNow() const { return static_cast<int64_t>(std::time(nullptr)); }

// Names one sign-up: user 7's second sign-up in an instance ends in "-user7-2". The number makes a
// fee after leaving a new payment, while a repeat of the same sign-up keeps its reference. The
// refund uses the same text under another kind, so it must be made before the number changes.
std::string CMatchRoom::FeeRef(uint32_t userId) const {
  auto it = signUpNumber_.find(userId);
  const int n = it == signUpNumber_.end() ? 0 : it->second;
  return "match" + std::to_string(def_.id) + "-" + instanceKey_ + "-user" +
         std::to_string(userId) + "-" + std::to_string(n);
}

// Carries no sign-up number, because it names the user's prize in this instance however often the
// user signed up.
std::string CMatchRoom::PrizeRef(uint32_t userId) const {
  return "match" + std::to_string(def_.id) + "-" + instanceKey_ + "-user" + std::to_string(userId);
}

bool CMatchRoom::SignedUp(uint32_t userId) const {
  return std::any_of(signUps_.begin(), signUps_.end(),
                     [userId](const Entry& s) { return s.userId == userId; });
}

// Rounds up, so 1500 ms left gives 2 and even 1 ms gives 1. The answer is 0 for matches without a
// schedule and while one is running.
uint32_t CMatchRoom::SecondsToStart() const {
  if (def_.type != 3 || running_) return 0;
  const int64_t left = startAtMs_ - room_.Now();
  return left <= 0 ? 0 : static_cast<uint32_t>((left + 999) / 1000);
}

CMD_GP_MatchRoomInfo CMatchRoom::Record(int32_t channelId) const {
  CMD_GP_MatchRoomInfo info{};
  info.dwMatchID = def_.id;
  info.lServerID = def_.room.serverId;
  info.lChannelID = channelId;
  info.lFeeChips = def_.feeGold;
  info.wFeeMode = 1;
  info.wMatchType = def_.type;
  info.wIconID = def_.iconId;
  info.wNeedPlayers = def_.fieldPlayers;
  info.wPlayerFigure = def_.fieldPlayers;
  CWireText::Put(info.szMatchName, sizeof(info.szMatchName), CWireText::ToGbk(def_.name));
  CWireText::Put(info.szDescription, sizeof(info.szDescription),
                 CWireText::ToGbk(def_.description));
  CWireText::Put(info.szRewardTable, sizeof(info.szRewardTable), RewardTableText(def_));
  return info;
}

// The start time is the wall clock plus the seconds left, since startAtMs_ lies on the room's
// clock and cannot be converted directly.
tagMatchNow CMatchRoom::TimeRecord(uint32_t userId) const {
  tagMatchNow now{};
  now.lMatchID = static_cast<int32_t>(def_.id);
  now.dwSeconds = SecondsToStart();
  now.wSignUpCount = static_cast<uint16_t>(signUps_.size());
  PutTime(now.wStartTime, WallNow() + now.dwSeconds);
  now.cbSignedUp = SignedUp(userId) ? 1 : 0;
  return now;
}

// Holds nothing about a single user, so BroadcastCounts can build it once and send it to each
// session.
CMD_GP_MatchUserCountChg CMatchRoom::CountRecord() const {
  CMD_GP_MatchUserCountChg count{};
  count.dwSeconds = SecondsToStart();
  count.lMatchID = static_cast<int32_t>(def_.id);
  PutTime(count.wStartTime, WallNow() + count.dwSeconds);
  count.wSignUpCount = static_cast<uint16_t>(signUps_.size());
  return count;
}

// Tests in the order running, already signed up, full, fee, so the ledger is reached only when a
// place is free. The answer goes out before the status and the new counts.
void CMatchRoom::SignUp(CServerSession& replyTo, uint32_t userId) {
  CMD_GP_MatchSignUpResult answer{};
  answer.lMatchID = static_cast<int32_t>(def_.id);
  const bool already = SignedUp(userId);
  answer.lSignedUp = already ? 1 : 0;
  if (running_) {
    answer.lResult = entrants_.count(userId) != 0 ? kErrAlreadySigned : kErrStarted;
  } else if (already) {
    answer.lResult = kResultOk;  // a repeated sign-up is answered again and costs nothing
  } else if (signUps_.size() >= def_.fieldPlayers) {
    answer.lResult = kErrFull;
  } else {
    // Raised before FeeRef reads it, so this sign-up gets a reference of its own: 1 for the first,
    // 2 after leaving and coming back.
    ++signUpNumber_[userId];
    const PayOutcome paid =
        def_.feeGold == 0 ? PayOutcome::Paid
                          : ledger_.pay(userId, "match-fee", FeeRef(userId), -def_.feeGold, 0,
                                        WallNow());
    // AlreadyPaid means the fee under this very reference was booked before, so the place is
    // granted without charging again.
    if (paid == PayOutcome::Paid || paid == PayOutcome::AlreadyPaid) {
      signUps_.push_back({userId, nextSeed_++});
      answer.lSignedUp = 1;
      answer.lResult = kResultOk;
    } else {
      // Taking the number back makes the next attempt use the same reference, so a fee that was
      // booked after all would come back as AlreadyPaid.
      --signUpNumber_[userId];
      answer.lResult = paid == PayOutcome::Refused ? kErrNoFee : kErrFailed;
    }
  }
  replyTo.SendRecord(43, 101, answer);
  engine::log("match %u: user %u signs up: result %d (%zu signed up)", def_.id, userId,
              answer.lResult, signUps_.size());
  // A refusal changes nothing, and a repeated sign-up must not touch the counts or the timers.
  if (answer.lResult != kResultOk || already) return;
  SendStatus(userId, kMatchSignedUp);
  BroadcastCounts();
  if (def_.type == 3) {
    // The general call may have gone out already, so a late sign-up is called at once. With
    // comeAheadMs at 30000 and 20 seconds left, 20000 <= 30000 holds.
    if (SecondsToStart() * 1000ll <= clock_.comeAheadMs) {
      CMD_GP_MatchCome come{def_.room.serverId, def_.room.serverId,
                            static_cast<uint16_t>(SecondsToStart())};
      replyTo.SendRecord(43, 111, come);
    }
    return;
  }
  // A full field starts through a timer with no delay, so Start runs after this handler has
  // returned. Otherwise only the first sign-up arms the wait; later ones do not prolong it.
  if (signUps_.size() >= def_.fieldPlayers) {
    ArmStartTimer(0);
  } else if (signUps_.size() == 1) {
    ArmStartTimer(clock_.fillAfterMs);
  }
}

// An entrant of the running match cannot leave it this way. Someone who is not signed up gets a
// plain success and nothing else changes.
void CMatchRoom::Leave(CServerSession& replyTo, uint32_t userId) {
  CMD_GP_MatchSignUpResult answer{};
  answer.lMatchID = static_cast<int32_t>(def_.id);
  if (running_ && entrants_.count(userId) != 0) {
    answer.lSignedUp = 1;
    answer.lResult = kErrBusyTable;
    replyTo.SendRecord(43, 101, answer);
    return;
  }
  answer.lResult = kResultOk;
  const bool was = SignedUp(userId);
  if (was) Refund(userId, "left before the start");
  replyTo.SendRecord(43, 101, answer);
  if (!was) return;
  SendStatus(userId, kMatchOut);
  BroadcastCounts();
  // With nobody left there is nothing to fill, so the wait ends and the next first sign-up arms it
  // afresh. A scheduled match keeps its time.
  if (signUps_.empty() && def_.type != 3) startTimer_.cancel();
}

// Removes the sign-up and then returns the fee; the place is gone even if the ledger does not pay.
// As it erases from signUps_, callers must not be looping over that vector.
void CMatchRoom::Refund(uint32_t userId, const char* why) {
  signUps_.erase(std::remove_if(signUps_.begin(), signUps_.end(),
                                [userId](const Entry& s) { return s.userId == userId; }),
                 signUps_.end());
  if (def_.feeGold == 0) return;
  const PayOutcome paid =
      ledger_.pay(userId, "match-refund", FeeRef(userId), def_.feeGold, 0, WallNow());
  engine::log("match %u: user %u %s: fee %s", def_.id, userId, why,
              paid == PayOutcome::Paid ? "returned" : "not returned again");
}

// Setting a new expiry cancels the wait before it, whose handler then gets an error and does
// nothing. The weak pointer is tested before Start because the room object may be gone when the
// handler runs.
void CMatchRoom::ArmStartTimer(int64_t delayMs) {
  startTimer_.expires_after(std::chrono::milliseconds(std::max<int64_t>(0, delayMs)));
  startTimer_.async_wait([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& ec) {
    if (!ec && !alive.expired()) Start();
  });
}

// With the start 600000 ms away and comeAheadMs at 30000 the call is due in 570000 ms. A moment
// already past becomes 0, so the call goes out at once.
void CMatchRoom::ArmComeTimer() {
  const int64_t at = startAtMs_ - clock_.comeAheadMs - room_.Now();
  comeTimer_.expires_after(std::chrono::milliseconds(std::max<int64_t>(0, at)));
  comeTimer_.async_wait([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& ec) {
    if (!ec && !alive.expired()) SendCome();
  });
}

// The people signed up who are still at the login service are told to come to the room.
void CMatchRoom::SendCome() {
  // An unset lobby callback must be caught here, since calling an empty std::function throws.
  if (running_ || signUps_.empty() || !lobby_.forEachPlazaSession) return;
  CMD_GP_MatchCome come{def_.room.serverId, def_.room.serverId,
                        static_cast<uint16_t>(SecondsToStart())};
  lobby_.forEachPlazaSession([&](CServerSession& session) {
    if (SignedUp(session.userId)) session.SendRecord(43, 111, come);
  });
  engine::log("match %u: the signed-up players are called to room %u (%u s)", def_.id,
              def_.room.serverId, come.wSeconds);
}

// Turns the sign-ups into a running match. A scheduled match must have its timers armed again on
// each way out: here when nobody is present, otherwise in ReleaseEntrants.
void CMatchRoom::Start() {
  if (running_) return;
  if (def_.type == 3) {
    // The next one is already on the clock, whatever becomes of this one.
    startAtMs_ = room_.Now() + std::max<int64_t>(1000, clock_.scheduledEveryMs);
  }
  // Only those in the room take part; the others get their fee back.
  std::vector<Entry> present;
  // Loops over a copy because Refund erases from signUps_ inside the loop.
  for (const Entry& s : std::vector<Entry>(signUps_)) {
    RoomUser* user = room_.User(s.userId);
    // Taking part needs a live connection and no chair yet, since SeatRound is going to place the
    // player itself.
    if (user != nullptr && user->Connected() && !user->Seated()) {
      present.push_back(s);
      continue;
    }
    Refund(s.userId, "was not in the room at the start");
    CMD_GP_MatchAutoExit exit{};
    exit.lMatchID = static_cast<int32_t>(def_.id);
    // The refunded player may still be connected to the login service, so the notice goes to that
    // user's sessions there.
    if (lobby_.forEachPlazaSession) {
      lobby_.forEachPlazaSession([&](CServerSession& session) {
        if (session.userId == s.userId) session.SendRecord(43, 115, exit);
      });
    }
  }
  signUps_.clear();
  if (present.empty()) {
    engine::log("match %u: nobody in the room at the start; not run", def_.id);
    BroadcastCounts();
    if (def_.type == 3) {
      ArmStartTimer(startAtMs_ - room_.Now());
      ArmComeTimer();
    }
    return;
  }
  running_ = true;
  field_.clear();
  entrants_.clear();
  ranked_.clear();
  stage_ = 0;
  handsPlayed_ = 0;
  for (const Entry& s : present) field_[s.userId] = {s.userId, 0, s.seed};
  // Robots take the empty places, with seeds that follow those of the people. If no more robots
  // can be had, the match goes on with a smaller field.
  while (field_.size() < def_.fieldPlayers) {
    RoomUser* robot = room_.SummonRobot();
    if (robot == nullptr) break;
    field_[robot->account.userId] = {robot->account.userId, 0, nextSeed_++};
  }
  // A field that does not fill whole tables is cut to them (robots go first).
  while (field_.size() % 3 != 0 || field_.size() > Stage().startPlayers) {
    // Three people and two robots make 5, which shrinks to 4 and then 3. Once no robot is left the
    // loop stops, so people are not removed and the field may stay uneven.
    auto robot = std::find_if(field_.begin(), field_.end(), [this](const auto& entry) {
      RoomUser* u = room_.User(entry.first);
      return u != nullptr && u->Robot();
    });
    if (robot == field_.end()) break;
    // The user is removed from the room first, because erasing the entry makes the iterator
    // unusable.
    room_.RemoveUser(robot->first);
    field_.erase(robot);
  }
  // Taken after the cut, so only real participants count. This set stays whole during the match
  // while field_ shrinks.
  for (const auto& [id, standing] : field_) entrants_.insert(id);
  engine::log("match %u (%s): begins with %zu players", def_.id, instanceKey_.c_str(),
              field_.size());
  for (const auto& [id, standing] : field_) {
    SendStatus(id, kMatchBegins);
    SendStageTable(id);
    SendStage(id);
    SendRank(id);
  }
  SeatRound();
}

// Returns a sorted copy, so the place in the vector plus one is the current rank and field_ itself
// stays unchanged.
std::vector<Standing> CMatchRoom::FieldRanked() const {
  std::vector<Standing> ranked;
  for (const auto& [id, standing] : field_) ranked.push_back(standing);
  RankStandings(ranked);
  return ranked;
}

// Seats neighbours in the ranking together: ranks 1 to 3 at table 0, 4 to 6 at table 1, and so on.
void CMatchRoom::SeatRound() {
  const std::vector<Standing> ranked = FieldRanked();
  busyTables_.clear();
  // The condition asks for the third player of the table: with 6 players t reaches 0 and 1, and 7
  // players still fill only two tables.
  for (size_t t = 0; t * 3 + 2 < ranked.size(); ++t) {
    CRoomTable* table = room_.Table(static_cast<uint16_t>(t));
    if (table == nullptr) {
      engine::log("match %u: room %u has too few tables for the field", def_.id,
                  def_.room.serverId);
      break;
    }
    for (uint16_t c = 0; c < 3; ++c) {
      if (RoomUser* user = room_.User(ranked[t * 3 + c].userId)) table->Seat(*user, c);
    }
    // Only tables whose hand really began are waited for; one that never started would never
    // report free and would hold up the round.
    if (table->StartMatchHand()) busyTables_.insert(table->Id());
  }
  if (busyTables_.empty()) {
    engine::log("match %u: no table could start; the match ends here", def_.id);
    // Rank erases from field_, so the places come from a copy. The leader goes last, as Finish
    // ends the match.
    const std::vector<Standing> left = FieldRanked();
    for (size_t i = 1; i < left.size(); ++i) Rank(left[i], static_cast<uint16_t>(i + 1), false);
    if (!left.empty()) Finish(left.front());
  }
}

// Adds the hand's scores while the players still sit in their chairs, which is how a score finds
// its user. Users outside the field are passed over.
void CMatchRoom::OnHandEnd(CRoomTable& table, const HandResult& result) {
  for (uint16_t c = 0; c < 3; ++c) {
    auto it = field_.find(table.UserAt(c));
    if (it == field_.end()) continue;
    it->second.points += result.scores[c];
    if (RoomUser* user = room_.User(it->first)) room_.BroadcastScore(*user);
  }
}

void CMatchRoom::OnTableFree(CRoomTable& table) {
  // A table that is not part of this round, or has already reported, is not in the set, so a
  // repeated call does nothing.
  if (!running_ || busyTables_.erase(table.Id()) == 0) return;
  room_.BroadcastTableStatus(table);
  for (uint16_t c = 0; c < 3; ++c) {
    RoomUser* user = room_.User(table.UserAt(c));
    if (user == nullptr) continue;
    table.LeaveMatchSeat(*user);
    room_.SetStatus(*user, user->Robot() ? uint8_t{kStatusFree} : kStatusMatchWaiting);
  }
  // Counted after this table was taken out, so 0 tells the players that the round is over.
  tagRemainTableCount remain{static_cast<uint16_t>(busyTables_.size())};
  for (const auto& [id, standing] : field_) {
    SendRecordTo(id, 120, remain);
    SendRank(id);
  }
  if (busyTables_.empty()) CloseRound();
}

void CMatchRoom::CloseRound() {
  // Counts the round just finished: with 2 hands per stage the first gives 1 < 2 and seats again,
  // the second closes the stage.
  if (++handsPlayed_ < Stage().hands) return SeatRound();
  std::vector<Standing> field;
  for (const auto& [id, standing] : field_) field.push_back(standing);
  const StageOutcome outcome = CloseStage(field, Stage());
  // The match also ends before its final stage when at most one player is promoted, since nobody
  // would be left to play against.
  const bool last = stage_ + 1 >= def_.stages.size() || outcome.promoted.size() <= 1;
  // Those who are out rank behind the promoted: with 3 promoted the first of them is ranked 4.
  // Rank also takes them from field_, so they are not seated again.
  for (size_t i = 0; i < outcome.out.size(); ++i) {
    Rank(outcome.out[i], static_cast<uint16_t>(outcome.promoted.size() + i + 1), false);
  }
  engine::log("match %u: stage %zu closed: %zu promoted, %zu out", def_.id, stage_ + 1,
              outcome.promoted.size(), outcome.out.size());
  if (last) {
    // With nobody promoted there is no winner, so Finish and its prize are skipped.
    if (outcome.promoted.empty()) return ReleaseEntrants();
    for (size_t i = 1; i < outcome.promoted.size(); ++i) {
      Rank(outcome.promoted[i], static_cast<uint16_t>(i + 1), false);
    }
    return Finish(outcome.promoted.front());
  }
  // The standings in field_ are not reset, so the points carry over into the next stage.
  ++stage_;
  handsPlayed_ = 0;
  for (const auto& [id, standing] : field_) {
    SendStage(id);
    SendRank(id);
  }
  SeatRound();
}

// Takes a player out of the field, books the prizes of the rank and tells the player. The standing
// must not refer into field_, because the erase in the first step would destroy it.
void CMatchRoom::Rank(const Standing& standing, uint16_t rank, bool won) {
  field_.erase(standing.userId);
  ranked_.push_back({standing, rank});
  CMD_GR_MatchSendPrize notice{};
  notice.wRank = rank;
  notice.cbWin = won ? 1 : 0;
  // May be null for a player who has left the room; the prize is paid all the same, only the
  // room's copy of the account is not updated.
  RoomUser* user = room_.User(standing.userId);
  const bool robot = user != nullptr && user->Robot();
  for (const MatchPrize& prize : def_.prizes) {
    // One rank may have several prizes, but a notice takes at most 8 items, and prizes beyond that
    // are neither listed nor paid.
    if (prize.rank != rank || notice.wItemCount >= 8) continue;
    notice.items[notice.wItemCount].lValue = static_cast<int32_t>(prize.gold);
    notice.items[notice.wItemCount].lKind = kPrizeKindChips;
    ++notice.wItemCount;
    if (robot) continue;  // the house does not pay itself
    const PayOutcome paid =
        ledger_.pay(standing.userId, "match-prize", PrizeRef(standing.userId), prize.gold, 0,
                    WallNow());
    engine::log("match %u: user %u ranks %u: prize %lld %s", def_.id, standing.userId, rank,
                static_cast<long long>(prize.gold),
                paid == PayOutcome::Paid ? "paid" : "not paid again");
    if (paid == PayOutcome::Paid && user != nullptr) {
      // The ledger changed the stored gold, so the copy held by the room is read again.
      if (auto fresh = room_.Store().findById(standing.userId)) user->account.gold = fresh->gold;
    }
  }
  SendRecordTo(standing.userId, 104, notice);
  SendStatus(standing.userId, kMatchOut);
  if (user != nullptr && !robot) room_.SetStatus(*user, kStatusFree);
}

// Rank must come first: its prize reference uses the instance key, which ReleaseEntrants replaces.
void CMatchRoom::Finish(const Standing& winner) {
  Rank(winner, 1, true);
  engine::log("match %u (%s): won by user %u", def_.id, instanceKey_.c_str(), winner.userId);
  ReleaseEntrants();
}

// Ends the instance and prepares the next. Robots and people who lost their connection leave the
// room unless they are seated; connected people stay. ranked_ is kept, so the last result can
// still be asked for until the next start.
void CMatchRoom::ReleaseEntrants() {
  running_ = false;
  for (uint32_t id : entrants_) {
    RoomUser* user = room_.User(id);
    if (user != nullptr && (user->Robot() || !user->Connected()) && !user->Seated()) {
      room_.RemoveUser(id);
    }
  }
  field_.clear();
  entrants_.clear();
  busyTables_.clear();
  ++instance_;
  // The new key comes together with the cleared sign-up numbers: counting from 1 again under the
  // old key would repeat fee references.
  instanceKey_ = std::to_string(std::time(nullptr)) + "-" + std::to_string(instance_);
  signUpNumber_.clear();
  BroadcastCounts();
  if (def_.type == 3) {
    // If the match outlasted the interval this delay is negative and becomes 0, so the next start
    // follows at once.
    ArmStartTimer(startAtMs_ - room_.Now());
    ArmComeTimer();
  }
}

// Brings a client up to date on entering: the match, its stages and the counts first, then the
// user's own state. A player returning to a running match also gets the stage and rank, and waits
// if not seated.
void CMatchRoom::OnUserEntered(RoomUser& user) {
  const uint32_t id = user.account.userId;
  const CMD_GP_MatchRoomInfo info = Record(lobby_.channelOf ? lobby_.channelOf(id) : 0);
  user.session->SendRecord(43, 103, info);
  SendStageTable(id);
  CMD_GP_MatchSignUpCount counts{static_cast<uint16_t>(signUps_.size()), def_.fieldPlayers};
  SendRecordTo(id, 113, counts);
  if (running_ && field_.count(id) != 0) {
    SendStatus(id, kMatchRunning);
    SendStage(id);
    SendRank(id);
    if (!user.Seated()) {
      tagRemainTableCount remain{static_cast<uint16_t>(busyTables_.size())};
      SendRecordTo(id, 120, remain);
      room_.SetStatus(user, kStatusMatchWaiting);
    }
    return;
  }
  SendStatus(id, SignedUp(id) ? kMatchSignedUp : kMatchOut);
}

void CMatchRoom::OnMatchMessage(RoomUser& user, uint16_t sub, const uint8_t* body, size_t len) {
  CMD_GP_MatchJoin join{};
  // A short body leaves the remaining fields zero, and surplus bytes are not copied.
  std::memcpy(&join, body, std::min(len, sizeof(join)));
  const bool ours = join.lMatchID == static_cast<int32_t>(def_.id);
  if (sub == 1 || sub == 3) {
    if (!ours) {
      CMD_GP_MatchSignUpResult answer{0, 34, join.lMatchID};
      user.session->SendRecord(43, 101, answer);
      return;
    }
    return sub == 1 ? SignUp(*user.session, user.account.userId)
                    : Leave(*user.session, user.account.userId);
  }
  // The ranking is sent whatever match number the request carries.
  if (sub == 10) return SendRanking(user.account.userId);
  engine::log("match %u: user %u: (43,%u) ignored", def_.id, user.account.userId, sub);
}

bool CMatchRoom::KeepsUser(uint32_t userId) const {
  return running_ && field_.count(userId) != 0;
}

// Looks among those still playing, then among those ranked, and otherwise gives 0. The result is
// true in each case.
bool CMatchRoom::ShownScore(uint32_t userId, int64_t* score) const {
  auto it = field_.find(userId);
  if (it != field_.end()) {
    *score = it->second.points;
    return true;
  }
  for (const auto& [standing, rank] : ranked_) {
    if (standing.userId == userId) {
      *score = standing.points;
      return true;
    }
  }
  *score = 0;
  return true;
}

void CMatchRoom::SendToUser(uint32_t userId, uint16_t sub, const void* body, size_t len) {
  room_.SendTo(userId, 43, sub, body, len);
}

void CMatchRoom::SendStatus(uint32_t userId, uint8_t status) {
  CMD_GP_MatchStatus message{};
  message.cbMatchStatus = status;
  SendRecordTo(userId, 100, message);
}

void CMatchRoom::SendStageTable(uint32_t userId) {
  tagMatchProcessArr table{};
  table.dwCount = static_cast<uint32_t>(std::min<size_t>(def_.stages.size(), 36));
  for (uint32_t i = 0; i < table.dwCount; ++i) {
    tagMatchProcess& stage = table.stages[i];
    stage.wStage = static_cast<uint16_t>(i);
    stage.wStagePart = 0;
    stage.wStartPlayers = def_.stages[i].startPlayers;
    stage.wPromoted = def_.stages[i].promoted;
    CWireText::Put(stage.szStageName, sizeof(stage.szStageName),
                   CWireText::ToGbk(def_.stages[i].name));
  }
  // Sends only the rows in use: the 4 bytes of the count, then one record per stage.
  SendToUser(userId, 118, &table, 4 + table.dwCount * sizeof(tagMatchProcess));
}

void CMatchRoom::SendStage(uint32_t userId) {
  tagCurProcess stage{};
  stage.lScoreLine = -1;
  stage.wStage = static_cast<uint16_t>(stage_);
  stage.wStagePart = 0;
  stage.wTipsCount = Stage().hands;
  SendRecordTo(userId, 116, stage);
}

// Ranks the whole field anew on each call, so the number reflects the points as they stand now.
void CMatchRoom::SendRank(uint32_t userId) {
  CMD_GP_MatchRankRet rank{};
  const std::vector<Standing> ranked = FieldRanked();
  rank.wPlayers = static_cast<uint16_t>(ranked.size());
  rank.wMyRank = RankOf(ranked, userId);
  SendRecordTo(userId, 108, rank);
}

void CMatchRoom::SendRanking(uint32_t userId) {
  CMD_GP_MatchRankListRetArr list{};
  std::vector<std::pair<Standing, uint16_t>> rows;
  const std::vector<Standing> ranked = FieldRanked();
  for (size_t i = 0; i < ranked.size(); ++i) {
    rows.push_back({ranked[i], static_cast<uint16_t>(i + 1)});
  }
  std::vector<std::pair<Standing, uint16_t>> out = ranked_;
  // Ranks are added stage by stage, for example 4, 5, 6, then 2, 3 and at last 1, so a copy is
  // sorted before it follows the players still in the field.
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  rows.insert(rows.end(), out.begin(), out.end());
  for (const auto& [standing, rank] : rows) {
    if (list.wCount >= 20) break;
    tagMatchRankEntry& entry = list.entries[list.wCount++];
    entry.lScore = static_cast<int32_t>(standing.points);
    entry.wRank = rank;
    const RoomUser* user = room_.User(standing.userId);
    std::string nickname = user != nullptr ? user->account.nickname : std::string();
    // A player who has left the room has no user record here, so the name comes from the store.
    if (nickname.empty()) {
      if (auto account = room_.Store().findById(standing.userId)) nickname = account->nickname;
    }
    CWireText::Put(entry.szNickName, sizeof(entry.szNickName), CWireText::ToGbk(nickname));
  }
  SendRecordTo(userId, 110, list);
}

// People in the room get the bare counts; sessions at the login service get a record that also
// names the match and its start time.
void CMatchRoom::BroadcastCounts() {
  CMD_GP_MatchSignUpCount counts{static_cast<uint16_t>(signUps_.size()), def_.fieldPlayers};
  room_.Broadcast(43, 113, &counts, sizeof(counts));
  if (!lobby_.forEachPlazaSession) return;
  const CMD_GP_MatchUserCountChg change = CountRecord();
  lobby_.forEachPlazaSession(
      [&](CServerSession& session) { session.SendRecord(43, 114, change); });
}

}  // namespace ddzserver
