/*
 * Seats people and robots at three chairs, starts a hand once all three are ready, passes messages
 * and clock ticks to the game, and books the result. In an ordinary room control runs from Seat
 * through OnReady or RobotStep to TryStart, then through the game until it calls OnHandEnd; Settle
 * books at once, while AfterHand is posted and prepares the next hand. In a match room the match
 * starts hands through StartMatchHand and receives the result instead of the booking. chairs_
 * holds user ids, 0 for a free chair, and the user records are looked up through the room.
 */
#include "server/net/CRoomTable.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "server/net/CRoomService.h"
#include "server/net/TaskMessages.h"

namespace ddzserver {

// Members are built in the order of their declaration, so game_ receives *this before the timers,
// chairs_ and randomTask_ exist. Its constructor may keep the reference but must not call the
// sink.
CRoomTable::CRoomTable(CRoomService& room, uint16_t tableId, const TableConfig& config)
    : room_(room),
      id_(tableId),
      game_(config, *this),
      gameTimer_(room.Io()),
      robotTimer_(room.Io()),
      readyTimer_(room.Io()) {}

int CRoomTable::FreeChairs() const {
  return static_cast<int>(std::count(chairs_, chairs_ + 3, 0u));
}

int CRoomTable::ConnectedHumans() const {
  int n = 0;
  for (uint32_t id : chairs_) {
    RoomUser* user = id != 0 ? room_.User(id) : nullptr;
    if (user != nullptr && !user->Robot() && user->Connected()) ++n;
  }
  return n;
}

uint16_t CRoomTable::RobotChair() const {
  for (uint16_t c = 0; c < 3; ++c) {
    RoomUser* user = chairs_[c] != 0 ? room_.User(chairs_[c]) : nullptr;
    if (user != nullptr && user->Robot()) return c;
  }
  return kNoSeat;
}

// The caller must pass a free chair below 3; nothing is checked here. The chair, table and seat
// number are filled in before SetStatus, so the status change already finds the user at the new
// place.
void CRoomTable::Seat(RoomUser& user, uint16_t chair) {
  chairs_[chair] = user.account.userId;
  user.table = id_;
  user.chair = chair;
  room_.SetStatus(user, kStatusSeated);
  engine::log("room %u table %u: user %u sat at chair %u", room_.Info().serverId, id_,
              user.account.userId, chair);
  if (room_.Match() != nullptr) return;  // the match starts the hand
  if (!user.Robot()) AwaitReady(chair);
  ScheduleRobots();
}

// Leaves the status as it was and tells the room nothing, unlike StandUp. The chair is cleared
// only if this user still holds it.
void CRoomTable::LeaveMatchSeat(RoomUser& user) {
  if (game_.HandRunning()) return;
  if (user.chair < 3 && chairs_[user.chair] == user.account.userId) chairs_[user.chair] = 0;
  user.table = kNoSeat;
  user.chair = kNoSeat;
}

// Needs three taken chairs. The ready status is written directly into the record, without
// SetStatus, just so that TryStart finds all three ready. TryStart returns nothing, so the running
// hand is the proof of success.
bool CRoomTable::StartMatchHand() {
  if (game_.HandRunning() || FreeChairs() != 0) return false;
  for (uint16_t c = 0; c < 3; ++c) {
    RoomUser* user = room_.User(chairs_[c]);
    if (user == nullptr) return false;
    user->status = kStatusReady;
    game_.SetConnected(c, user->Robot() || user->Connected(), room_.Now());
  }
  TryStart();
  return game_.HandRunning();
}

// The chair is cleared first so that ConnectedHumans no longer counts the leaver, while table and
// chair in the record are cleared only after SetStatus, which thus still sees the old seat.
void CRoomTable::StandUp(RoomUser& user) {
  if (user.chair < 3 && chairs_[user.chair] == user.account.userId) chairs_[user.chair] = 0;
  room_.SetStatus(user, kStatusFree);
  user.table = kNoSeat;
  user.chair = kNoSeat;
  // Robots do not stay at a table nobody plays at.
  if (ConnectedHumans() == 0) {
    for (uint16_t c = 0; c < 3; ++c) {
      RoomUser* other = chairs_[c] != 0 ? room_.User(chairs_[c]) : nullptr;
      if (other != nullptr && other->Robot()) ReleaseRobot(c);
    }
    robotTimer_.cancel();
    readyTimer_.cancel();
  }
  // Only a person's departure offers chairs to the queue.
  if (!user.Robot()) room_.SeatWaitingPeople(*this);
}

// Does nothing for an empty chair, a person or a running hand, so callers need not check first.
// The id is copied out because the record must not be used once RemoveUser has been called.
void CRoomTable::ReleaseRobot(uint16_t chair) {
  RoomUser* robot = chair < 3 && chairs_[chair] != 0 ? room_.User(chairs_[chair]) : nullptr;
  if (robot == nullptr || !robot->Robot() || game_.HandRunning()) return;
  const uint32_t id = robot->account.userId;
  chairs_[chair] = 0;
  room_.SetStatus(*robot, kStatusFree);
  room_.RemoveUser(id);
}

void CRoomTable::AwaitReady(uint16_t chair) {
  awaitingReadySince_[chair] = room_.Now();
  ArmReadyTimer();
}

// One timer serves all three chairs. With a timeout of 15000 ms and people asked at 1000 and 4000,
// the deadline is 16000; at room time 6000 the wait is 10000 ms. A timeout of 0 or less, or a
// running hand, skips the loop, and the deadline of -1 cancels the timer.
void CRoomTable::ArmReadyTimer() {
  const int64_t timeout = room_.Options().readyTimeoutMs;
  int64_t deadline = -1;
  for (uint16_t c = 0; c < 3 && timeout > 0 && !game_.HandRunning(); ++c) {
    RoomUser* user = chairs_[c] != 0 ? room_.User(chairs_[c]) : nullptr;
    if (user == nullptr || user->Robot() || user->status != kStatusSeated) continue;
    const int64_t due = awaitingReadySince_[c] + timeout;
    if (deadline < 0 || due < deadline) deadline = due;
  }
  if (deadline < 0) {
    readyTimer_.cancel();
    return;
  }
  readyTimer_.expires_after(std::chrono::milliseconds(std::max<int64_t>(0, deadline - room_.Now())));
  readyTimer_.async_wait([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& ec) {
    if (!ec && !alive.expired()) StandUpLateReadiers();
  });
}

void CRoomTable::StandUpLateReadiers() {
  if (game_.HandRunning()) return;
  const int64_t now = room_.Now();
  for (uint16_t c = 0; c < 3; ++c) {
    RoomUser* user = chairs_[c] != 0 ? room_.User(chairs_[c]) : nullptr;
    if (user == nullptr || user->Robot() || user->status != kStatusSeated) continue;
    // The timer fires for the earliest deadline only, so each chair is measured again. Someone
    // seated during this loop from the waiting queue has a new start time from AwaitReady and is
    // passed over.
    if (now - awaitingReadySince_[c] < room_.Options().readyTimeoutMs) continue;
    engine::log("room %u table %u: user %u did not say ready within %lld ms and leaves chair %u",
                room_.Info().serverId, id_, user->account.userId,
                static_cast<long long>(room_.Options().readyTimeoutMs), c);
    StandUp(*user);
  }
  ArmReadyTimer();
  if (ConnectedHumans() > 0) ScheduleRobots();
}

void CRoomTable::OnReady(RoomUser& user) {
  if (room_.Match() != nullptr) return;  // the match starts its hands itself
  // The status test also drops a repeated "ready", since the first one has already moved the user
  // on from seated.
  if (game_.HandRunning() || user.status != kStatusSeated) return;
  room_.SetStatus(user, kStatusReady);
  TryStart();
}

void CRoomTable::OnGameMessage(RoomUser& user, uint16_t sub, const uint8_t* body, size_t len) {
  if (!game_.HandRunning()) {
    engine::log("room %u table %u: (17,%u) from chair %u between hands, ignored",
                room_.Info().serverId, id_, sub, user.chair);
    return;
  }
  const TableVerdict verdict = game_.OnGameMessage(user.chair, sub, body, len, room_.Now());
  if (!verdict.accepted) {
    engine::log("room %u table %u: (17,%u) from chair %u refused: %s", room_.Info().serverId,
                id_, sub, user.chair, verdict.reason);
  }
  // Armed again after a refusal too; if the deadline has not moved, this merely restarts the same
  // wait.
  ArmGameTimer();
}

void CRoomTable::OnRestoreRequest(RoomUser& user) {
  game_.SendRestore(user.chair);
  if (game_.HandRunning()) randomTask_.OnRestore(user.account.userId);
}

// Meant for a running hand: a returning user is set to playing without a check. The game timer is
// armed again because the change of connection may move the game's next deadline.
void CRoomTable::OnConnectionChanged(RoomUser& user, bool connected) {
  room_.SetStatus(user, connected ? kStatusPlaying : kStatusOffline);
  game_.SetConnected(user.chair, connected, room_.Now());
  ArmGameTimer();
}

void CRoomTable::Relay(uint16_t main, uint16_t sub, const void* body, size_t len) {
  for (uint32_t id : chairs_) {
    if (id != 0) room_.SendTo(id, main, sub, body, len);
  }
}

void CRoomTable::SendToChair(uint16_t chair, uint16_t mainCmd, uint16_t subCmd,
                             const std::vector<uint8_t>& body) {
  if (chair < 3 && chairs_[chair] != 0) {
    room_.SendTo(chairs_[chair], mainCmd, subCmd, body.data(), body.size());
  }
}

// Must follow every call that can move the game's deadline. Setting a new expiry cancels the wait
// before it, so one live wait remains, and a deadline already past gives a wait of 0.
void CRoomTable::ArmGameTimer() {
  const int64_t deadline = game_.NextDeadline();
  if (deadline == CLandlordTable::kNoDeadline) {
    gameTimer_.cancel();
    return;
  }
  const int64_t wait = std::max<int64_t>(0, deadline - room_.Now());
  gameTimer_.expires_after(std::chrono::milliseconds(wait));
  gameTimer_.async_wait([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& ec) {
    if (ec || alive.expired()) return;  // re-armed, cancelled, or the table is gone
    game_.Tick(room_.Now());
    ArmGameTimer();
  });
}

// Each call restarts the delay, so several people sitting down in quick succession lead to a
// single RobotStep.
void CRoomTable::ScheduleRobots() {
  robotTimer_.expires_after(std::chrono::milliseconds(room_.Options().robotDelayMs));
  robotTimer_.async_wait([this, alive = std::weak_ptr<char>(alive_)](const asio::error_code& ec) {
    if (!ec && !alive.expired()) RobotStep();
  });
}

void CRoomTable::RobotStep() {
  if (game_.HandRunning() || ConnectedHumans() == 0) return;
  int robots = 0;
  for (uint32_t id : chairs_) {
    RoomUser* user = id != 0 ? room_.User(id) : nullptr;
    if (user != nullptr && user->Robot()) ++robots;
  }
  // Robots already seated count towards the limit: with robotsPerTable at 2 and one robot present,
  // at most one more is called, even if two chairs are free.
  for (uint16_t c = 0; c < 3 && robots < room_.Options().robotsPerTable; ++c) {
    if (chairs_[c] != 0) continue;
    RoomUser* robot = room_.SummonRobot();
    if (robot == nullptr) break;
    ++robots;
    Seat(*robot, c);
  }
  for (uint32_t id : chairs_) {
    RoomUser* user = id != 0 ? room_.User(id) : nullptr;
    if (user != nullptr && user->Robot() && user->status == kStatusSeated) {
      room_.SetStatus(*user, kStatusReady);
    }
  }
  robotTimer_.cancel();  // Seat() above re-armed it; the robots are ready now
  TryStart();
}

// Called after each change to ready; it returns quietly until all three chairs hold ready users,
// so the last one to become ready starts the hand.
void CRoomTable::TryStart() {
  if (game_.HandRunning()) return;
  for (uint32_t id : chairs_) {
    RoomUser* user = id != 0 ? room_.User(id) : nullptr;
    if (user == nullptr || user->status != kStatusReady) return;
  }
  for (uint16_t c = 0; c < 3; ++c) {
    RoomUser* user = room_.User(chairs_[c]);
    game_.SetRobot(c, user->Robot());
    room_.SetStatus(*user, kStatusPlaying);
  }
  FixedDeal fixed;
  bool dealFixed = false;
  // The first chair with a fixed deal decides, and the later chairs are not asked, so their deals
  // are not taken.
  for (uint16_t c = 0; c < 3 && !dealFixed; ++c) {
    dealFixed = room_.TakeFixedDeal(chairs_[c], fixed);
    if (dealFixed) game_.FixNextDeal(fixed.AtChair(c), fixed.robots);
  }
  if (!game_.StartHand(room_.Now())) {
    engine::log("room %u table %u: the hand could not start", room_.Info().serverId, id_);
    return;
  }
  readyTimer_.cancel();
  // A match hand books no chips and so pays no random task: none is offered there.
  if (room_.Match() == nullptr) {
    randomTask_.OnDeal(chairs_, game_.Config().wildcard,
                       dealFixed && fixed.taskFixed ? &fixed.task : nullptr);
  }
  room_.BroadcastTableStatus(*this);
  engine::log("room %u table %u: hand %u dealt", room_.Info().serverId, id_, game_.HandsDealt());
  ArmGameTimer();
}

void CRoomTable::OnPlayMade(uint16_t chair, uint8_t type, const uint8_t* cards, uint8_t count) {
  randomTask_.OnPlay(chair, type, cards, count);
}

void CRoomTable::OnTableNote(const char* note) { engine::log("%s", note); }

void CRoomTable::OnHandEnd(const HandResult& result) {
  if (IMatchRoom* match = room_.Match()) {
    // A match hand is scored in match points, not in chips.
    match->OnHandEnd(*this, result);
    // Posted so that the match reuses the table only after the game's own call has returned. A
    // hand started in the meantime suppresses the notice.
    asio::post(room_.Io(), [this, match, alive = std::weak_ptr<char>(alive_)] {
      if (!alive.expired() && !game_.HandRunning()) match->OnTableFree(*this);
    });
    return;
  }
  Settle(result);
  // The table is still inside its own call: the seats change once it has returned.
  asio::post(room_.Io(), [this, alive = std::weak_ptr<char>(alive_)] {
    if (!alive.expired()) AfterHand();
  });
}

// Caps the losses, shares them among the winners, books the hand, and only then changes the users'
// records. For scores of -600, 300 and 300 with a loser who has 101 gold, lost is 101 and
// nominalWin 600; each winner gets 101 * 300 / 600 = 50, and the 1 left over goes to the first
// winner.
void CRoomTable::Settle(const HandResult& result) {
  HandSettlement hand;
  hand.serverId = room_.Info().serverId;
  hand.tableId = id_;
  hand.kindId = room_.Info().kindId;
  hand.playedAt = static_cast<int64_t>(std::time(nullptr));
  RoomUser* users[3] = {};
  int64_t scores[3] = {};
  int64_t lost = 0;
  int64_t nominalWin = 0;
  for (uint16_t c = 0; c < 3; ++c) {
    users[c] = room_.User(chairs_[c]);
    if (users[c] == nullptr) return;
    scores[c] = result.scores[c];
    // Nobody loses more gold than they have; the winners share what was really lost.
    if (auto fresh = room_.Store().findById(users[c]->account.userId)) {
      users[c]->account.gold = fresh->gold;
    }
    if (scores[c] < 0) {
      scores[c] = -std::min<int64_t>(-scores[c], users[c]->account.gold);
      lost -= scores[c];
    } else {
      nominalWin += scores[c];
    }
  }
  int64_t shared = 0;
  int firstWinner = -1;
  for (int c = 0; c < 3; ++c) {
    if (result.scores[c] <= 0) continue;
    if (firstWinner < 0) firstWinner = c;
    scores[c] = nominalWin > 0 ? lost * result.scores[c] / nominalWin : 0;
    shared += scores[c];
  }
  // Integer division rounds down; adding the remainder here makes the booked scores add up to
  // zero.
  if (firstWinner >= 0) scores[firstWinner] += lost - shared;
  for (uint16_t c = 0; c < 3; ++c) {
    ChairResult chair;
    chair.chair = c;
    chair.userId = users[c]->account.userId;
    chair.score = scores[c];
    // Taken from the game's score, not the booked one: a winner whose opponents had no gold books
    // 0 and still counts as having won.
    chair.won = result.scores[c] > 0;
    chair.escaped = !users[c]->Robot() && !users[c]->Connected();
    hand.chairs.push_back(chair);
  }
  std::vector<int64_t> gold;
  int64_t handId = 0;
  const SettleOutcome outcome = room_.Ledger().settle(hand, &gold, &handId);
  if (outcome != SettleOutcome::Ok) {
    engine::log("room %u table %u: the hand could not be booked: %s", room_.Info().serverId, id_,
                toString(outcome));
    // Returning here leaves gold, wins, losses and tasks untouched, so the records in memory do
    // not run ahead of the ledger.
    return;
  }
  for (uint16_t c = 0; c < 3; ++c) {
    RoomUser& user = *users[c];
    user.account.gold = gold[c];
    if (hand.chairs[c].won) {
      ++user.account.wins;
    } else {
      ++user.account.losses;
    }
    room_.BroadcastScore(user);
  }
  MoveTasks(result, hand, handId);
  randomTask_.OnHandBooked(handId, hand);
  engine::log("room %u table %u: hand settled %lld %lld %lld", room_.Info().serverId, id_,
              static_cast<long long>(scores[0]), static_cast<long long>(scores[1]),
              static_cast<long long>(scores[2]));
}

// Runs only after a successful booking, because the tasks are recorded under its handId. Notices
// go only to connected users, as the session pointer is dereferenced.
void CRoomTable::MoveTasks(const HandResult& result, const HandSettlement& hand, int64_t handId) {
  std::vector<HandFacts> facts;
  for (const ChairResult& chair : hand.chairs) {
    facts.push_back({chair.userId, chair.won, chair.chair == result.landlord,
                     result.spring || result.unspring});
  }
  for (uint32_t userId : room_.Tasks().recordHand(handId, facts, hand.playedAt)) {
    RoomUser* user = room_.User(userId);
    if (user != nullptr && user->Connected()) {
      SendTaskNotices(*user->session, room_.Tasks(), userId, hand.playedAt);
    }
  }
}

void CRoomTable::AfterHand() {
  if (game_.HandRunning()) return;
  room_.BroadcastTableStatus(*this);
  for (uint16_t c = 0; c < 3; ++c) {
    RoomUser* user = chairs_[c] != 0 ? room_.User(chairs_[c]) : nullptr;
    if (user == nullptr) continue;
    if (user->Robot() || user->Connected()) {
      room_.SetStatus(*user, kStatusSeated);
      // Only the start time is renewed here; the timer is armed once below, after the seats have
      // settled.
      if (!user->Robot()) awaitingReadySince_[c] = room_.Now();
    } else {
      // A person who dropped during the hand loses the seat now that it is over.
      const uint32_t id = user->account.userId;
      // StandUp may release robots or seat waiting people at other chairs, which is why the loop
      // reads chairs_ anew on every pass.
      StandUp(*user);
      room_.RemoveUser(id);
    }
  }
  // People waiting in the room take the robots' chairs before the next hand.
  room_.SeatWaitingPeople(*this);
  ArmReadyTimer();
  if (ConnectedHumans() > 0) ScheduleRobots();
}

}  // namespace ddzserver
