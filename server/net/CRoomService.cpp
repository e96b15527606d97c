/*
 * Runs one game room: it keeps the people and robots present in users_, puts them on three-chair
 * tables and passes their messages on to the table or the match. OnLogon binds a connection to its
 * RoomUser, and OnPacket then takes messages from that bound session alone and dispatches them by
 * (main, sub). OnSit looks for a free chair first, then for a robot's chair between hands, and
 * last puts the person in waitingForSeat_, which SeatWaitingPeople serves first come, first
 * served. OnSessionLeft removes a user unless a running hand or the match still needs it; such an
 * entry stays without a session until a later OnLogon takes it over.
 */
#include "server/net/CRoomService.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "protocol/records/FrameRecords.h"
#include "protocol/records/RoomRecords.h"
#include "server/net/CBodyWriter.h"
#include "server/net/CWireText.h"
#include "server/net/HornBlast.h"
#include "server/net/TaskMessages.h"

namespace ddzserver {

namespace {

constexpr uint16_t kItemAccount = 3;
constexpr uint16_t kItemNickname = 305;
constexpr int32_t kErrLogonExpired = 9;
constexpr uint16_t kErrInvalid = 8;
constexpr uint16_t kErrRoomFull = 12;
constexpr uint16_t kErrSeatTaken = 13;
constexpr size_t kMaxChatText = 128;  // bytes of a table text

// Fits a 64-bit gold amount into a 32-bit record field. The upper bound is the signed maximum, so
// a reader that takes the field as signed never sees a negative: 3000000000 goes out as
// 2147483647, and -5 as 0.
uint32_t ClampU32(int64_t v) {
  if (v < 0) return 0;
  return v > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(v);
}

}  // namespace

// Creates the tables up front, with each table's id equal to its index in tables_; the rest of the
// class relies on that when it writes tables_[user.table]. Seeds of two rooms stay apart while a
// room has fewer than 1000 tables: options.seed 1, serverId 2 and table 3 give 7919 + 2000 + 3 =
// 9922.
CRoomService::CRoomService(asio::io_context& io, const RoomInfo& info,
                           const ServicesOptions& options, CServerStore& store,
                           CHandLedger& ledger, std::chrono::steady_clock::time_point epoch,
                           int& robotsInUse)
    : io_(io),
      info_(info),
      options_(options),
      store_(store),
      ledger_(ledger),
      epoch_(epoch),
      robotsInUse_(robotsInUse) {
  // A match room seats its whole field at once.
  const int matchTables = info.sortId >= 1000 ? (options.matches.fieldPlayers + 2) / 3 : 0;
  // The match share is rounded up so that a remainder still gets chairs: 10 field players need (10
  // + 2) / 3 = 4 tables. Outside match rooms it is 0, and the 1 keeps a room from having no table
  // at all.
  const int count = std::max({1, options.tablesPerRoom, matchTables});
  for (int t = 0; t < count; ++t) {
    TableConfig config;
    config.wildcard = info.kindId == kKindWildcard;
    config.baseScore = info.cellScore;
    // Each table has its own reproducible sequence of deals.
    config.seed = options.seed * 7919u + info.serverId * 1000u + static_cast<uint32_t>(t);
    config.robotDelayMs = options.robotDelayMs;
    config.trusteeDelayMs = options.robotDelayMs;
    config.callTimeoutMs = options.turnTimeoutMs;
    config.brightTimeoutMs = options.turnTimeoutMs;
    config.playTimeoutMs = options.turnTimeoutMs;
    // The first play gets half as much time again: a turn of 20000 ms gives 30000 ms here.
    config.firstPlayTimeoutMs = options.turnTimeoutMs + options.turnTimeoutMs / 2;
    tables_.push_back(std::make_unique<CRoomTable>(*this, static_cast<uint16_t>(t), config));
  }
}

// Milliseconds since epoch_ on the steady clock, so a change of the wall clock cannot move a time
// taken from it.
int64_t CRoomService::Now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               epoch_)
      .count();
}

// Null when the user is not in the room. The pointer leads into users_ and is dead once RemoveUser
// has erased the entry, so look the user up again after anything that may remove it.
RoomUser* CRoomService::User(uint32_t userId) {
  auto it = users_.find(userId);
  return it == users_.end() ? nullptr : &it->second;
}

// Asks for a seat at a playing table and not for a connection, so a player who dropped in mid-hand
// still counts.
bool CRoomService::HasRunningHand(uint32_t userId) const {
  auto it = users_.find(userId);
  if (it == users_.end() || !it->second.Seated()) return false;
  return tables_[it->second.table]->Playing();
}

// A message to a user who is absent or not connected is dropped, not kept for later; a returning
// client gets the room's state afresh from OnLogon.
void CRoomService::SendTo(uint32_t userId, uint16_t main, uint16_t sub, const void* body,
                          size_t len) {
  RoomUser* user = User(userId);
  if (user != nullptr && user->Connected()) user->session->Send(main, sub, body, len);
}

void CRoomService::Broadcast(uint16_t main, uint16_t sub, const void* body, size_t len) {
  for (auto& [id, user] : users_) {
    if (user.Connected()) user.session->Send(main, sub, body, len);
  }
}

// Table and chair are read from the user, so they must hold their new values before this call. The
// user hears the broadcast too, which is how OnSit answers somebody who is already seated.
void CRoomService::SetStatus(RoomUser& user, uint8_t status) {
  user.status = status;
  CMD_GR_UserStatus message{};
  message.dwUserID = user.account.userId;
  message.wTableID = user.table;
  message.wChairID = user.chair;
  message.cbUserStatus = status;
  Broadcast(8, 101, &message, sizeof(message));
}

void CRoomService::BroadcastTableStatus(const CRoomTable& table) {
  CMD_GR_TableStatus status{};
  status.wTableID = table.Id();
  status.cbTableStatus[1] = table.Playing() ? 1 : 0;
  Broadcast(10, 101, &status, sizeof(status));
}

// The match may replace llScore with a score of its own, so it is asked after the gold has been
// filled in; dwGold keeps the account's gold in either case.
void CRoomService::BroadcastScore(const RoomUser& user) {
  CMD_GR_UserScore score{};
  score.dwUserID = user.account.userId;
  score.dwGold = ClampU32(user.account.gold);
  score.llScore = user.account.gold;
  if (match_ != nullptr) match_->ShownScore(user.account.userId, &score.llScore);
  Broadcast(8, 102, &score, sizeof(score));
}

// Brings the room's copy of the gold in line with the store. Nothing is broadcast when the amount
// is unchanged, and the old copy stays when the store does not find the user.
void CRoomService::RefreshGold(uint32_t userId) {
  RoomUser* user = User(userId);
  if (user == nullptr) return;
  auto fresh = store_.findById(userId);
  if (!fresh || fresh->gold == user->account.gold) return;
  user->account.gold = fresh->gold;
  BroadcastScore(*user);
}

// Describes one user to one session: the fixed record first, then the text items. What is sent
// depends on the receiver, so the body is built anew for each one and cannot go through Broadcast.
void CRoomService::SendUserCome(CServerSession& to, const RoomUser& user) {
  CMD_GR_UserCome come{};
  come.wFaceID = user.account.faceId;
  come.dwUserID = user.account.userId;
  come.cbGender = user.account.gender;
  come.wTableID = user.table;
  come.wChairID = user.chair;
  come.wUserStatus = user.status;
  come.dwGold = ClampU32(user.account.gold);
  come.llScore = user.account.gold;
  if (match_ != nullptr) match_->ShownScore(user.account.userId, &come.llScore);
  come.dwRecord[0] = user.account.wins;
  come.dwRecord[1] = user.account.losses;
  come.dwRecord[2] = user.account.escapes;
  CBodyWriter body;
  body.Record(come);
  // Others see a user's nickname only: an account name is a login, not a display name.
  if (to.userId == user.account.userId) {
    body.TextItem(kItemAccount, CWireText::ToGbk(user.account.account), 31);
  }
  body.TextItem(kItemNickname, CWireText::ToGbk(user.account.nickname), 31);
  to.Send(8, 100, body.Body().data(), body.Body().size());
}

// Answers a refused logon and counts it on the session. The text limit of 127 counts GBK bytes,
// not characters.
void CRoomService::LogonError(CServerSession& session, int32_t code, const char* utf8Text) {
  CMD_GR_LogonError head{code};
  const std::string text = CWireText::ToGbk(utf8Text);
  CBodyWriter body;
  body.Record(head).Bytes(text.data(), std::min<size_t>(text.size(), 127));
  session.Send(7, 101, body.Body().data(), body.Body().size());
  // The count is raised before the comparison and after the answer is handed over: with a limit of
  // 3, the third refusal is still answered and then closes the session.
  if (++session.failedLogons >= options_.maxFailedLogons) session.Close("too many refused logons");
}

// Checks the user, binds the session to a new or existing RoomUser, then sends the room in a fixed
// order: success, the user's own record, the other users, the tables, and an empty (7,102) after
// the last of them. Other users, the table and the match are told only after that, so whatever
// they send the client comes behind the full picture.
void CRoomService::OnLogon(CServerSession& session, const uint8_t* body, size_t len) {
  CMD_GR_LogonByUserID logon;
  std::memcpy(&logon, body, std::min(len, sizeof(logon)));
  const std::string digest = CWireText::Field(logon.szPassWord, sizeof(logon.szPassWord));
  AccountRecord account;
  // The login service has checked this connection's digest already; another user id or
  // digest on the same connection is checked by the store again.
  const bool known = logon.dwUserID == session.userId && !session.verifiedDigest.empty() &&
                     digest == session.verifiedDigest;
  // Only the digest check is saved here; the account is still read again, so a new entry starts
  // with current data and an account no longer found is refused.
  if (known) {
    auto found = store_.findById(logon.dwUserID);
    if (!found) return LogonError(session, kErrLogonExpired, "登录已过期，请重新登录");
    account = *found;
  } else if (store_.checkUser(logon.dwUserID, digest, &account) != LogonOutcome::Ok) {
    engine::log("room %u: session %u: room logon of user %u refused", info_.serverId,
                session.Id(), logon.dwUserID);
    return LogonError(session, kErrLogonExpired, "登录已过期，请重新登录");
  }

  // The session gets its identity only after the checks have passed, because OnPacket and
  // OnSessionLeft find the user through session.userId.
  session.userId = account.userId;
  session.verifiedDigest = digest;
  session.stage = SessionStage::InRoom;
  auto shared = session.shared_from_this();

  RoomUser* user = User(account.userId);
  const bool returning = user != nullptr;
  if (returning) {
    // The user had a seat (a hand running) or another connection: this one takes over.
    if (user->session && user->session.get() != &session) {
      // The local pointer keeps the old session alive through the reset. Unbinding comes before
      // Close so that, when OnSessionLeft runs for the old session, it finds the user bound
      // elsewhere and leaves the seat alone.
      auto old = user->session;
      user->session.reset();
      old->stage = SessionStage::Plaza;
      old->Close("the user logged on to the room again on another connection");
    }
    user->session = shared;
    // Of the freshly read account only the nickname is taken over; gold and record stay as the
    // room holds them, and RefreshGold is the way to update the gold.
    user->account.nickname = account.nickname;
    // Back at a running hand: the arrival already says "playing", so the client asks for
    // the table (23/1) and is restored.
    if (user->Seated() && tables_[user->table]->Playing()) user->status = kStatusPlaying;
  } else {
    RoomUser fresh;
    fresh.account = account;
    fresh.session = shared;
    user = &users_.emplace(account.userId, std::move(fresh)).first->second;
  }

  CMD_GR_LogonSuccess ok{};
  session.SendRecord(7, 100, ok);
  SendUserCome(session, *user);
  // The user's own record has gone out just before, so it is skipped here.
  for (auto& [id, other] : users_) {
    if (id != account.userId) SendUserCome(session, other);
  }
  for (const auto& table : tables_) {
    CMD_GR_TableStatus status{};
    status.wTableID = table->Id();
    status.cbTableStatus[1] = table->Playing() ? 1 : 0;
    session.SendRecord(10, 101, status);
  }
  session.SendEmpty(7, 102);
  engine::log("room %u: user %u logged on%s", info_.serverId, account.userId,
              returning ? " (returning)" : "");

  // This goes out on a return as well, so the others also get the changed nickname and status.
  for (auto& [id, other] : users_) {
    if (id != account.userId && other.Connected()) SendUserCome(*other.session, *user);
  }
  if (returning && user->Seated() && tables_[user->table]->Playing()) {
    // Counterpart of the false sent by OnSessionLeft. When a live connection was replaced, the
    // table gets this true with no false before it.
    tables_[user->table]->OnConnectionChanged(*user, true);
  }
  if (match_ != nullptr) match_->OnUserEntered(*user);
}

// The order of the tests matters: the match's messages come first, then requests that need no
// seat, and only below the null check those that use the table.
void CRoomService::OnPacket(CServerSession& session, uint16_t main, uint16_t sub,
                            const uint8_t* body, size_t len) {
  RoomUser* user = User(session.userId);
  // A connection whose place another one has taken still carries the same user id, so the id alone
  // is not enough; the bound session must be this very one.
  if (user == nullptr || user->session.get() != &session) {
    session.Close("room message from a session the room does not hold");
    return;
  }
  CRoomTable* table = user->Seated() ? tables_[user->table].get() : nullptr;
  // In a room without a match, main 43 falls through to the log lines below and is ignored.
  if (match_ != nullptr && main == 43) return match_->OnMatchMessage(*user, sub, body, len);
  if (match_ != nullptr && (main == 8 && (sub == 1 || sub == 4))) {
    // The match seats its entrants and stands them up; a seat asked for is not given.
    engine::log("room %u: user %u: (8,%u) in a match room, ignored", info_.serverId,
                session.userId, sub);
    return;
  }
  if (main == 8 && sub == 1) return OnSit(*user, body, len);
  if (main == 8 && sub == 4) return OnStandUp(*user);
  if (main == 8 && sub == 3) return;  // the status answer needs nothing
  if (main == 7 && sub == 11) {
    engine::log("room %u: user %u logged on twice, ignored", info_.serverId, session.userId);
    return;
  }
  // Horn and props are handled before the seat check, so they work for a user who is not at a
  // table.
  if (main == 203 && sub == 504) return OnHorn(*user, body, len);
  if (main == 203 && sub == 2) return SendProps(session, tasks_, user->account.userId);
  if (table == nullptr) {
    if ((main == 17 || main == 23) && match_ != nullptr) {
      // A match entrant between its hands arrives in the waiting status and asks for the
      // table it no longer has; that is no fault.
      engine::log("room %u: user %u: (%d,%d) between match hands, ignored", info_.serverId,
                  session.userId, main, sub);
      return;
    }
    // Outside a match, a game message without a seat ends the connection; other unknown messages
    // are only logged.
    if (main == 17 || main == 23) {
      session.Close("game message (" + std::to_string(main) + "," + std::to_string(sub) +
                    ") without a seat");
      return;
    }
    engine::log("room %u: user %u: (%d,%d) ignored", info_.serverId, session.userId, main, sub);
    return;
  }
  // From here on table is not null.
  if (main == 17) return table->OnGameMessage(*user, sub, body, len);
  if (main == 23 && sub == 1) return table->OnRestoreRequest(*user);
  if (main == 23 && sub == 2) return table->OnReady(*user);
  if (main == 23 && sub == 200) {
    CMD_GF_UserChatHead head;
    std::memcpy(&head, body, sizeof(head));
    // A table text holds 1..128 bytes and its length field names them all; anything else
    // is not relayed (cutting it could split a character).
    const size_t textLen = len - sizeof(head);
    if (textLen == 0 || textLen > kMaxChatText || head.wChatLength != textLen) {
      engine::log("room %u: user %u: a chat of %zu bytes (length field %u) is not relayed",
                  info_.serverId, session.userId, textLen, head.wChatLength);
      return;
    }
    head.dwSendUserID = user->account.userId;  // the sender is who the connection is
    head.dwTargetUserID = 0;                   // the whole table hears it
    CBodyWriter chat;
    chat.Record(head).Bytes(body + sizeof(head), textLen);
    return table->Relay(23, 200, chat.Body().data(), chat.Body().size());
  }
  if (main == 23 && sub == 201) {
    CMD_GF_UserFun fun;
    std::memcpy(&fun, body, sizeof(fun));
    // The chair comes from the seat the room knows, whatever the body named, so nobody can act in
    // another player's place.
    fun.wChairID = user->chair;
    return table->Relay(23, 201, &fun, sizeof(fun));
  }
  engine::log("room %u: user %u: (%d,%d) ignored", info_.serverId, session.userId, main, sub);
}

// BlowHorn decides whether the horn sounds and builds the message; a refusal is only logged here.
// A blown horn goes to every connected person in the room, not just the blower's table, and the
// blower then gets the props list again.
void CRoomService::OnHorn(RoomUser& user, const uint8_t* body, size_t len) {
  const HornBlast blast =
      BlowHorn(tasks_, user.account.userId, user.account.nickname, body, len);
  if (!blast.blown) {
    engine::log("room %u: user %u: a horn is not blown: %s", info_.serverId, user.account.userId,
                blast.refusal);
    return;
  }
  for (auto& [id, other] : users_) {
    if (other.Connected() && !other.Robot()) {
      other.session->Send(23, 300, blast.message.data(), blast.message.size());
    }
  }
  if (user.Connected()) SendProps(*user.session, tasks_, user.account.userId);
  engine::log("room %u: user %u blew a horn", info_.serverId, user.account.userId);
}

// Refuses a seat with a code and a GBK text of at most 250 bytes. Unlike LogonError it counts
// nothing and leaves the connection open.
void CRoomService::SitFailed(RoomUser& user, uint16_t code, const char* utf8Text) {
  CMD_GR_SitFailed head{code};
  const std::string text = CWireText::ToGbk(utf8Text);
  CBodyWriter body;
  body.Record(head).Bytes(text.data(), std::min<size_t>(text.size(), 250));
  if (user.Connected()) user.session->Send(8, 103, body.Body().data(), body.Body().size());
  engine::log("room %u: user %u: seat refused (%u)", info_.serverId, user.account.userId, code);
}

// Handles a request for any chair (wChairID is kNoSeat) or for a particular one. The outcome is a
// seat, a place in the queue or SitFailed.
void CRoomService::OnSit(RoomUser& user, const uint8_t* body, size_t len) {
  CMD_GR_UserSitReq req{};
  std::memcpy(&req, body, std::min(len, sizeof(req)));
  // The fixed part takes 5 bytes and the password follows: cbPassLen 6 needs a body of 11. A body
  // shorter than 5 can never satisfy this, so nothing cut short gets past it.
  if (len != 5u + req.cbPassLen) {
    user.session->Close("sit request whose password length disagrees with its body");
    return;
  }
  if (user.Seated()) {
    // Asked again (a returning player sits at its own seat): the answer is the status.
    SetStatus(user, user.status);
    return;
  }
  // One place in the queue per user: a second entry would use up another of the robot chairs that
  // TakeRobotSeat counts the queue against.
  if (std::find(waitingForSeat_.begin(), waitingForSeat_.end(), user.account.userId) !=
      waitingForSeat_.end()) {
    engine::log("room %u: user %u asked again for a seat while waiting for one", info_.serverId,
                user.account.userId);
    return;
  }
  CRoomTable* table = nullptr;
  uint16_t chair = kNoSeat;
  if (req.wChairID == kNoSeat) {
    // Anywhere: a table where somebody already waits, else the first empty one.
    for (const auto& t : tables_) {
      if (t->Playing() || t->FreeChairs() == 0) continue;
      // A partly filled table ends the search at once, while an empty one is only remembered. With
      // 3, 3 and 1 free chairs, table 0 is remembered first and table 2 is then taken.
      if (t->FreeChairs() < 3) {
        table = t.get();
        break;
      }
      if (table == nullptr) table = t.get();
    }
    if (table == nullptr) {
      // True means seated or queued; in both cases no refusal may be sent.
      if (TakeRobotSeat(user)) return;
      return SitFailed(user, kErrRoomFull, "房间人数已满");
    }
    for (uint16_t c = 0; c < 3; ++c) {
      if (table->ChairFree(c)) {
        chair = c;
        break;
      }
    }
  } else {
    table = Table(req.wTableID);
    if (table == nullptr || req.wChairID > 2) return SitFailed(user, kErrInvalid, "参数错误");
    if (table->Playing()) return SitFailed(user, kErrSeatTaken, "该座位已有玩家");
    RoomUser* holder = User(table->UserAt(req.wChairID));
    // A robot's chair counts as available to a person. The robot leaves before the chair is
    // tested, and the Playing check above keeps this from happening during a hand.
    if (holder != nullptr && holder->Robot()) table->ReleaseRobot(req.wChairID);
    if (!table->ChairFree(req.wChairID)) return SitFailed(user, kErrSeatTaken, "该座位已有玩家");
    chair = req.wChairID;
  }
  table->Seat(user, chair);
}

// Called when no idle table has a free chair. A robot at an idle table gives way at once;
// otherwise the person is queued if a robot chair is likely to come free. False means neither was
// possible.
bool CRoomService::TakeRobotSeat(RoomUser& user) {
  for (const auto& t : tables_) {
    if (t->Playing()) continue;
    const uint16_t chair = t->RobotChair();
    if (chair == kNoSeat) continue;
    engine::log("room %u table %u: the robot at chair %u gives way to user %u", info_.serverId,
                t->Id(), chair, user.account.userId);
    // The robot must leave first, as the chair has to be free for Seat.
    t->ReleaseRobot(chair);
    t->Seat(user, chair);
    return true;
  }
  // The queue may not grow past the robot chairs now in running hands. With 4 such chairs and 4
  // people waiting, a fifth gets false, and OnSit answers that the room is full.
  if (static_cast<int>(waitingForSeat_.size()) >= RobotChairsInRunningHands()) return false;
  waitingForSeat_.push_back(user.account.userId);
  engine::log("room %u: user %u waits for a robot's chair (%zu waiting)", info_.serverId,
              user.account.userId, waitingForSeat_.size());
  return true;
}

// Counts robots at playing tables only; those at idle tables can give way at once and need no
// queue.
int CRoomService::RobotChairsInRunningHands() const {
  int n = 0;
  for (const auto& t : tables_) {
    if (!t->Playing()) continue;
    for (uint16_t c = 0; c < 3; ++c) {
      auto it = users_.find(t->UserAt(c));
      if (it != users_.end() && it->second.Robot()) ++n;
    }
  }
  return n;
}

// Fills one idle table from the head of the queue, free chairs before robots' chairs. Playing is
// tested again on each turn, because seating somebody may start a hand.
void CRoomService::SeatWaitingPeople(CRoomTable& table) {
  while (!waitingForSeat_.empty() && !table.Playing()) {
    uint16_t chair = kNoSeat;
    for (uint16_t c = 0; c < 3 && chair == kNoSeat; ++c) {
      if (table.ChairFree(c)) chair = c;
    }
    if (chair == kNoSeat) chair = table.RobotChair();
    // Nobody has been taken from the queue yet at this point, so those waiting keep their places.
    if (chair == kNoSeat) return;
    const uint32_t id = waitingForSeat_.front();
    waitingForSeat_.pop_front();
    RoomUser* person = User(id);
    // The person is already off the queue here: one who has left, found a seat or lost the
    // connection is passed over, and the chair goes to the next.
    if (person == nullptr || person->Seated() || !person->Connected()) continue;
    // A chair that is not free can only have come from RobotChair.
    if (!table.ChairFree(chair)) {
      engine::log("room %u table %u: the robot at chair %u gives way to user %u", info_.serverId,
                  table.Id(), chair, id);
      table.ReleaseRobot(chair);
    }
    table.Seat(*person, chair);
  }
}

// During a hand the request is only logged and the player stays seated; the client gets no answer
// from here.
void CRoomService::OnStandUp(RoomUser& user) {
  if (!user.Seated()) return;
  CRoomTable& table = *tables_[user.table];
  if (table.Playing()) {
    engine::log("room %u: user %u asked to leave during a hand, refused", info_.serverId,
                user.account.userId);
    return;
  }
  table.StandUp(user);
}

// Ends the bond between a session and its user. A session that has been replaced or was never
// bound changes nothing.
void CRoomService::OnSessionLeft(CServerSession& session) {
  RoomUser* user = User(session.userId);
  if (user == nullptr || user->session.get() != &session) return;
  // Cleared before the table is told, so that the user no longer counts as connected when
  // OnConnectionChanged runs.
  user->session.reset();
  // The match is asked first because it may keep a user who has no seat at the moment, whom the
  // code below would remove.
  if (match_ != nullptr && match_->KeepsUser(user->account.userId)) {
    // An entrant stays in the match; its hands are played for it until it comes back.
    engine::log("room %u: entrant %u dropped", info_.serverId, user->account.userId);
    if (user->Seated() && tables_[user->table]->Playing()) {
      tables_[user->table]->OnConnectionChanged(*user, false);
    }
    return;
  }
  if (user->Seated() && tables_[user->table]->Playing()) {
    // The seat is kept for the hand; the table plays for the absent player.
    engine::log("room %u: user %u dropped during a hand", info_.serverId, user->account.userId);
    tables_[user->table]->OnConnectionChanged(*user, false);
    return;
  }
  // The table must give up the seat while the user still exists; after RemoveUser the reference
  // passed here would be dead.
  if (user->Seated()) tables_[user->table]->StandUp(*user);
  RemoveUser(session.userId);
}

// Brings one robot into the room, unseated and without a session; seating it is left to the
// caller. Null when maxRobots are in use or the store cannot provide an account. Idle robots are
// used again before new ones are made.
RoomUser* CRoomService::SummonRobot() {
  if (robotsInUse_ >= options_.maxRobots) return nullptr;
  AccountRecord account;
  if (!idleRobots_.empty()) {
    account = idleRobots_.back();
    idleRobots_.pop_back();
  } else {
    // The number goes into the name, so room 5's first is robot_5_1. It is used up even if the
    // store fails. The last argument runs from 1 to 10: n = 9 gives 10, and n = 10 gives 1.
    const int n = ++robotsMade_;
    auto made = store_.ensureRobot("robot_" + std::to_string(info_.serverId) + "_" +
                                       std::to_string(n),
                                   "机器人" + std::to_string(n), static_cast<uint16_t>(1 + n % 10));
    if (!made) return nullptr;
    account = *made;
  }
  // An idle robot's record is the copy kept when it left, so its gold may be out of date; if the
  // store does not find it, the copy is used.
  if (auto fresh = store_.findById(account.userId)) account = *fresh;
  // Robots are the house: they are topped up so that a hand's losses can always be paid.
  const int64_t floor = 1000ll * std::max(1, info_.cellScore);
  // A robot below the floor is filled to ten times the floor, which keeps top-ups rare. With
  // cellScore 10 the floor is 10000, and a robot holding 3000 gets 97000 to reach 100000. If
  // addGold fails, it plays with what it has.
  if (account.gold < floor) {
    int64_t gold = account.gold;
    if (store_.addGold(account.userId, 10 * floor - account.gold, &gold)) account.gold = gold;
  }
  RoomUser robot;
  robot.account = account;
  RoomUser* user = &users_.emplace(account.userId, std::move(robot)).first->second;
  // Raised once per robot entered in users_ and lowered again in RemoveUser; the two must stay
  // paired, or the maxRobots limit drifts.
  ++robotsInUse_;
  // The robot is announced before anyone seats it, so clients know the user when a status message
  // names it.
  for (auto& [id, other] : users_) {
    if (other.Connected()) SendUserCome(*other.session, *user);
  }
  return user;
}

// Takes a user out of the queue and the room. It neither frees a chair nor tells the clients, so a
// seated user must stand up first. An unknown id is ignored.
void CRoomService::RemoveUser(uint32_t userId) {
  auto it = users_.find(userId);
  if (it == users_.end()) return;
  waitingForSeat_.erase(std::remove(waitingForSeat_.begin(), waitingForSeat_.end(), userId),
                        waitingForSeat_.end());
  if (it->second.Robot()) {
    // The account is copied before the erase below destroys it, so that SummonRobot can use this
    // robot again.
    idleRobots_.push_back(it->second.account);
    --robotsInUse_;
  }
  users_.erase(it);
}

}  // namespace ddzserver
