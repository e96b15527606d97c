/*
 * Plays hands without any scene: hub notifications carry it through the phases from logon to room,
 * seat, play and leaving. Most answers are sent straight from the notification, but a move at the
 * table is only marked as due and made by the next Update from the model as it then stands. A
 * finished hand is handled in two steps: its end stores the result, and the score message that
 * follows, or a time limit, reports it. Fail and Finish end the run, after which Notify and Update
 * do nothing.
 */
#include "CBotController.h"

#include <cstring>
#include <string>

#include "CBotStrategy.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "base/net/CHeartbeatWatch.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetProxy.h"
#include "base/net/CloseReason.h"
#include "database/CAppStatus.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/tagUserData.h"
#include "engine/core/Log.h"
#include "observer/CMsgNetInDDZ.h"
#include "observer/CMsgNetInRoom.h"
#include "observer/CMsgNetInSaloon.h"
#include "protocol/CPureNetOutMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/GameMessageSend.h"
#include "protocol/LoginRecvMessages.h"
#include "protocol/RoomRecvMessages.h"
#include "protocol/SendMessages.h"

namespace {

// Used by both constructor and destructor, so the two stay in step. An id without its own case in
// Notify ends up in OnTableEvent.
constexpr EN_NOTIFY_ID kListened[] = {
    EN_NOTIFY_IN_NET_MSG,    EN_NOTIFY_LOGON_FAILED,  EN_NOTIFY_LOGON_SUCCESS,
    EN_NOTIFY_CONNECT_ROOM,  EN_NOTIFY_LOGIN_ROOM_OK, EN_NOTIFY_LOGIN_ROOM_FAILED,
    EN_NOTIFY_NET_BREAK,     EN_NOTIFY_USER_SIT,      EN_NOTIFY_USER_STANDUP,
    EN_NOTIFY_SEND_CARD,     EN_NOTIFY_LAND_SCORE,    EN_NOTIFY_GRAB_LANDLORD,
    EN_NOTIFY_BRIGHT_START,  EN_NOTIFY_GAME_START,    EN_NOTIFY_OUT_CARD,
    EN_NOTIFY_PASS_CARD,     EN_NOTIFY_GAME_END,      EN_NOTIFY_USER_RETURN,
    EN_NOTIFY_USER_TRUSTEE,  EN_NOTIFY_OUT_NET_MSG,
};

// Game messages of the two tables (sub commands of main 17).
struct GameSubs {
  // The tables below fill these fields by position, so the order matters: {1, 2, 3, 4, 6, 7} makes
  // call 1, play 2, pass 3, trustee 4, show 6 and grab 7.
  uint16_t call, play, pass, trustee, show, grab;
};
constexpr GameSubs kClassicSubs{1, 2, 3, 4, 6, 7};
// Each id is the classic one plus 200.
constexpr GameSubs kWildcardSubs{201, 202, 203, 204, 206, 207};
// Sent at both kinds of table when the player returns to a running hand.
constexpr uint16_t kSubReturnAck = 8;

// Logon refusals the start scene answers with the device account.
bool AsksForDeviceLogon(int32_t code) { return code == 1062 || code == 7; }

}  // namespace

CBotController::CBotController(const BotSettings& settings, LineSink results)
    : settings_(settings), results_(std::move(results)) {
  CAppStatus::App();
  CGamePlayer::getInstance();
  // The handlers first: the raw messages this player reads are applied to the model by then.
  CMsgNetInSaloon::StartReceive();
  // The handler for the table's messages is not started here but on the first entry into a room,
  // in OnLoginRoomOk.
  CMsgNetInRoom::StartReceive();
  // The proxy listens for outgoing messages first: this player only notes when they leave.
  CNetProxy::getInstance();
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) hub->AddListenner(id, this);
}

// This object leaves the hub before the handlers stop, so nothing they do while stopping reaches
// it. The table handler is stopped only if a room was entered and it was started.
CBotController::~CBotController() {
  CMessageCenter* hub = CMessageCenter::getInstance();
  for (EN_NOTIFY_ID id : kListened) hub->RemoveListenner(id, this);
  if (gameHandlerStarted_) CMsgNetInDDZ::StopReceive();
  CMsgNetInRoom::StopReceive();
  CMsgNetInSaloon::StopReceive();
}

// Only starts the logon; the outcome arrives later as a notification. A configured account takes
// precedence over the remembered one, and with neither the device account is used.
void CBotController::Start() {
  CGamePlayer* player = CGamePlayer::getInstance();
  if (!settings_.account.empty()) {
    engine::log("bot: logging in as %s", settings_.account.c_str());
    player->UseAccountLogin(settings_.account, settings_.password, true);
    return;
  }
  engine::log("bot: logging in with the %s", player->m_dwUserID != 0
                                                  ? "remembered account"
                                                  : "device (a new guest account)");
  // Zero means that the logon could not even begin, so no notification can be counted on and the
  // run has to fail here.
  if (player->LogonToPlaza() == 0) {
    Fail(kExitFailed, "the login server address of the configuration cannot be used");
  }
}

std::string CBotController::Describe() const {
  switch (phase_) {
    case Phase::LoggingOn: return "waiting for the logon";
    case Phase::EnteringRoom: return "waiting to enter room " + std::to_string(serverId_);
    case Phase::Seating: return "waiting for a seat in room " + std::to_string(serverId_);
    case Phase::Playing:
      // Counts from the reported hands: with 1 of 3 reported this reads "playing hand 2 of 3".
      // While a result is waiting to be reported, it still names the hand that has just ended.
      return "playing hand " + std::to_string(handsReported_ + 1) + " of " +
             std::to_string(settings_.hands);
    case Phase::Collecting: return "collecting rewards after the hands";
    case Phase::Leaving: return "leaving the table";
    case Phase::Finished: break;
  }
  return "finished";
}

// The first failure wins and later ones are ignored. Unlike Finish, it writes no summary line to
// the results.
void CBotController::Fail(int exitCode, const std::string& reason) {
  if (state_ != State::Running) return;
  engine::log("bot: %s", reason.c_str());
  state_ = State::Failed;
  exitCode_ = exitCode;
  failure_ = reason;
  phase_ = Phase::Finished;
}

// Writes `chair` only on success. Callers use it as an index into per-seat arrays, so they must
// give up when this returns false.
bool CBotController::OwnChair(uint16_t& chair) const {
  const tagUserData* me = CLandlordGame::Game()->MeGameInfo();
  if (me == nullptr || me->wChairID >= 3) return false;
  chair = me->wChairID;
  return true;
}

// A hand that has ended but is not reported yet counts as played. With 3 hands wanted, 2 reported
// and 1 pending, 3 < 3 is false, so the player does not get ready for a fourth.
bool CBotController::HandsWanted() const {
  return handsReported_ + (resultPending_ ? 1 : 0) < settings_.hands;
}

// ---- Notifications ------------------------------------------------------------------------

void CBotController::Notify(CNotification* n) {
  if (state_ != State::Running) return;
  switch (n->id) {
    case EN_NOTIFY_OUT_NET_MSG:
      NoteSent();  // the message belongs to the proxy now; it is not read here
      return;
    case EN_NOTIFY_IN_NET_MSG:
      // The wait is closed before the message is handled, because handling it may send something.
      // In the other order, the wait started by that new message would be ended at once.
      NoteReceived();
      if (n->data != nullptr) OnRawMessage(static_cast<const CNetMsg*>(n->data));
      return;
    case EN_NOTIFY_LOGON_FAILED:
      OnLogonFailed(n);
      return;
    case EN_NOTIFY_LOGON_SUCCESS:
      // No change of phase here: the way into a room starts with EN_NOTIFY_CONNECT_ROOM.
      engine::log("bot: logged on as user %u", CGamePlayer::getInstance()->m_dwUserID);
      return;
    case EN_NOTIFY_CONNECT_ROOM:
      // The size field carries a server id here, not a length; 0 means that no hand is waiting for
      // this player.
      OnConnectRoom(static_cast<uint16_t>(n->size));
      return;
    case EN_NOTIFY_LOGIN_ROOM_OK:
      OnLoginRoomOk(static_cast<uint16_t>(n->size));
      return;
    case EN_NOTIFY_LOGIN_ROOM_FAILED:
      Fail(kExitFailed, "the gateway refused room " + std::to_string(serverId_));
      return;
    case EN_NOTIFY_NET_BREAK:
      // The phase and serverId_ are kept, so the next logon leads back to the same room.
      engine::log("bot: connection lost; the watchdog logs in again");
      return;
    case EN_NOTIFY_USER_SIT:
    case EN_NOTIFY_USER_STANDUP: {
      // These events are raised for other users as well, so the id is compared before the status
      // is taken as the player's own.
      const auto* user = static_cast<const tagUserData*>(n->data);
      if (user != nullptr && user->dwUserID == CGamePlayer::getInstance()->m_dwUserID) {
        OnOwnStatus(*user, n->id);
      }
      return;
    }
    case EN_NOTIFY_USER_TRUSTEE:
      OnTrustee();
      return;
    case EN_NOTIFY_GAME_END:
      OnHandEnd();
      return;
    default:
      OnTableEvent(n->id);
      return;
  }
}

void CBotController::NoteSent() {
  if (awaitingAnswer_) return;  // the wait runs from the first unanswered message
  awaitingAnswer_ = true;
  // A steady clock, so a change of the system time cannot distort the measured wait.
  sentAt_ = std::chrono::steady_clock::now();
}

void CBotController::NoteReceived() {
  // Any incoming message ends the wait, whether or not it answers the one sent. With messages sent
  // at 0 and 200 ms and the next one received at 500 ms, the wait is 500 ms.
  if (!awaitingAnswer_) return;
  awaitingAnswer_ = false;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - sentAt_);
  if (waited.count() > maxWaitMs_) maxWaitMs_ = waited.count();
}

void CBotController::OnLogonFailed(CNotification* n) {
  const auto* error = static_cast<const net_recv::CGpLogonError*>(n->data);
  const int32_t code = error != nullptr ? error->head.lErrorCode : -1;
  std::string text = error != nullptr ? error->szText : "";
  GBKToUTF8(text);
  // The device account is tried once, and only when no account was configured. With a configured
  // account, or on a second refusal, the same codes end the run.
  if (settings_.account.empty() && AsksForDeviceLogon(code) && !deviceLogonTried_) {
    engine::log("bot: logon refused (%d), trying the device account", code);
    // Set before the call, so that a refusal delivered during it would already find the attempt
    // used up.
    deviceLogonTried_ = true;
    CGamePlayer::getInstance()->LogonToPlazaWithDeviceID();
    return;
  }
  Fail(kExitLogonRefused, "logon refused (" + std::to_string(code) + "): " + text);
}

// Picks the room in a fixed order: one where a hand is still running, the one used before a break,
// the one asked for by id, then the first ordinary room of the wanted kind.
void CBotController::OnConnectRoom(uint16_t rejoinServer) {
  if (phase_ == Phase::Leaving) {
    Finish();  // logged in again while leaving: nothing is left to do at the table
    return;
  }
  CLandlordGame* game = CLandlordGame::Game();
  uint16_t target = rejoinServer;
  if (target != 0) {
    engine::log("bot: a hand is running in room %u, going back", target);
  } else if (serverId_ != 0) {
    target = serverId_;  // logged in again after a break: back to the same room
  } else if (settings_.room != 0) {
    for (const tagGameServer& room : game->m_vecGameServer) {
      // The wanted id is taken over only if the list contains it; otherwise `target` stays 0 and
      // the run fails below.
      if (room.wServerID == settings_.room) target = room.wServerID;
    }
    if (target == 0) {
      Fail(kExitFailed,
           "the login server lists no room with server id " + std::to_string(settings_.room));
      return;
    }
  } else {
    for (const tagGameServer& room : game->m_vecGameServer) {
      // List order decides among the rooms of the kind; those sorted above kLastOrdinaryRoom are
      // passed over.
      if (room.wKindID == settings_.kind && room.wSortID <= CLandlordGame::kLastOrdinaryRoom) {
        target = room.wServerID;
        break;
      }
    }
    if (target == 0) {
      Fail(kExitFailed,
           "the login server lists no room of kind " + std::to_string(settings_.kind));
      return;
    }
  }
  // Moves on only from the first logon. After a break in the middle of play the phase stays
  // Playing, so the hand can go on.
  if (phase_ == Phase::LoggingOn) phase_ = Phase::EnteringRoom;
  // Stored before the login, because the refusal message and a later reconnect both read it.
  serverId_ = target;
  engine::log("bot: entering room %u", target);
  game->LoginRoom(target);
}

void CBotController::OnLoginRoomOk(uint16_t serverId) {
  // A zero id names no room. While leaving it ends the run; in other phases it is ignored.
  if (serverId == 0) {
    if (phase_ == Phase::Leaving) Finish();
    return;
  }
  CLandlordGame* game = CLandlordGame::Game();
  // Points into the server list, so it is used only to check the room and to copy its kind, before
  // the model is changed below.
  const tagGameServer* room = nullptr;
  for (const tagGameServer& r : game->m_vecGameServer) {
    if (r.wServerID == serverId) {
      room = &r;
      break;
    }
  }
  // The message ids above cover only these two kinds of table, so another room cannot be played.
  if (room == nullptr || (room->wKindID != CLandlordGame::kKindClassic &&
                          room->wKindID != CLandlordGame::kKindWildcard)) {
    Fail(kExitFailed, "room " + std::to_string(serverId) + " is not a classic or wildcard room");
    return;
  }
  kind_ = room->wKindID;
  serverId_ = serverId;
  CAppStatus::App()->SetLoginStage(CAppStatus::kStageRoom);
  // The room's kind (and its type) become the current ones, then the room itself.
  auto kind = game->m_mapGameKind.find(kind_);
  if (kind != game->m_mapGameKind.end()) {
    // The type id is stored in two bytes with the low one first: 0x34 followed by 0x12 gives
    // 0x1234. It becomes current only if the type map knows it.
    const uint16_t typeId = static_cast<uint16_t>(kind->second.cbHead[2] |
                                                  kind->second.cbHead[3] << 8);
    if (game->m_mapGameType.count(typeId) != 0) game->m_wCurTypeID = typeId;
  }
  // A kind that cannot be selected leaves 0 as the current kind, so the one from an earlier room
  // does not linger.
  if (!game->SelectKind(kind_)) game->m_wCurKindID = 0;
  game->m_wCurServerID = serverId;
  game->m_bSitState = CLandlordGame::kSitNone;
  game->InitUsersInRoom();
  // This method runs again after a reconnect, and the handler must not be started twice.
  if (!gameHandlerStarted_) {
    CMsgNetInDDZ::StartReceive();
    gameHandlerStarted_ = true;
  }
  // As in OnConnectRoom, a player who was already at the table keeps the Playing phase.
  if (phase_ == Phase::LoggingOn || phase_ == Phase::EnteringRoom) phase_ = Phase::Seating;
  engine::log("bot: in room %u (kind %u), logging in to it", serverId, kind_);
  // Comes last, so the answers to the room logon meet a model that is already set up for this
  // room.
  CGamePlayer::getInstance()->ConnectToRoom(true);
}

// The two command ids select the case, and the cast then confirms the type before the body is
// read. Where the cast gives null, the message is ignored or the failure is reported with an empty
// text.
void CBotController::OnRawMessage(const CNetMsg* msg) {
  const uint32_t me = CGamePlayer::getInstance()->m_dwUserID;
  // Score changes matter only while a hand waits to be reported, and only the player's own. The
  // handlers have applied the message by now, so the report shows the gold after the hand.
  if (msg->wMainCmdID == 8 && msg->wSubCmdID == 102 && resultPending_) {
    const auto* score =
        dynamic_cast<const net_recv::CSingleTypeNetRecvMessage<CMD_GR_UserScore, 8, 102>*>(msg);
    if (score != nullptr && score->body.dwUserID == me) ReportHand();
  } else if (msg->wMainCmdID == 8 && msg->wSubCmdID == 103) {
    const auto* failed = dynamic_cast<const net_recv::CGrUserSitFailed*>(msg);
    std::string text = failed != nullptr ? failed->szText : "";
    GBKToUTF8(text);
    Fail(kExitFailed, "no seat in room " + std::to_string(serverId_) + ": " + text);
  } else if (msg->wMainCmdID == 7 && msg->wSubCmdID == 102 && settings_.match != 0 &&
             !matchJoined_) {
    // In the match's room: sign up (no fee option: the match takes its chips fee).
    matchJoined_ = true;
    // The flag above is set first, so a second 7/102, for instance after a reconnect, does not
    // sign up again. SendSelfToNetwork hands the message over, and it is not touched afterwards.
    auto* join = new net_send::CSingleTypeNetOutMessage<CMD_GP_MatchJoin, 43, 1>();
    join->body.lMatchID = static_cast<int32_t>(settings_.match);
    join->SendSelfToNetwork();
    engine::log("bot: signing up for match %u", settings_.match);
  } else if (msg->wMainCmdID == 43 && msg->wSubCmdID == 101 && settings_.match != 0) {
    const auto* answer = dynamic_cast<
        const net_recv::CSingleTypeNetRecvMessage<CMD_GP_MatchSignUpResult, 43, 101>*>(msg);
    // A result of 1 lets the run go on and wait for the hands; another value ends it.
    if (answer != nullptr && answer->body.lResult != 1) {
      Fail(kExitFailed, "match " + std::to_string(settings_.match) + " refused the sign-up (" +
                            std::to_string(answer->body.lResult) + ")");
    }
  } else if (msg->wMainCmdID == 43 && msg->wSubCmdID == 104 && settings_.match != 0) {
    const auto* prize = dynamic_cast<
        const net_recv::CSingleTypeNetRecvMessage<CMD_GR_MatchSendPrize, 43, 104>*>(msg);
    if (prize == nullptr) return;
    int64_t won = 0;
    // The count comes from the message, so it is capped at 8 entries as well.
    for (uint16_t i = 0; i < prize->body.wItemCount && i < 8; ++i) {
      // Only kinds 1 and 2 are added up: items of kind 1 worth 500, kind 3 worth 2 and kind 2
      // worth 100 give 600.
      if (prize->body.items[i].lKind == 1 || prize->body.items[i].lKind == 2) {
        won += prize->body.items[i].lValue;
      }
    }
    results_("match " + std::to_string(settings_.match) + ": rank " +
             std::to_string(prize->body.wRank) + " prize " + std::to_string(won) + " hands " +
             std::to_string(handsReported_));
    // The prize ends a match run at once, without standing up first; the number of hands does not
    // end it, as ReportHand shows.
    Finish();
  } else if (msg->wMainCmdID == 7 && msg->wSubCmdID == 101) {
    Fail(kExitFailed, "room " + std::to_string(serverId_) + " refused the room logon");
  }
}

void CBotController::OnOwnStatus(const tagUserData& me, EN_NOTIFY_ID id) {
  // Standing up is the awaited answer only while leaving. In other phases it changes nothing.
  if (id == EN_NOTIFY_USER_STANDUP) {
    if (phase_ == Phase::Leaving) Finish();
    return;
  }
  if (me.cbUserStatus != US_SIT) return;
  if (phase_ == Phase::Seating) {
    engine::log("bot: seated at table %u chair %u", me.wTableID, me.wChairID);
    phase_ = Phase::Playing;
  }
  // Reached again whenever the player's status returns to US_SIT, which is how the next hand gets
  // its ready signal until enough hands have been played.
  if (phase_ == Phase::Playing && HandsWanted()) CLandlordGame::Game()->IAmReady();
}

// Keeps track of who laid the cards now on the table and marks a decision as due. The decision
// itself waits for Update.
void CBotController::OnTableEvent(EN_NOTIFY_ID id) {
  // Seating is let through as well, because a return to a running hand may arrive before the
  // player was seen sitting down.
  if (phase_ != Phase::Playing && phase_ != Phase::Seating) return;
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  switch (id) {
    case EN_NOTIFY_SEND_CARD:
      // After a new deal nobody has played yet, so cards laid in the previous hand must not count
      // as a partner's.
      turnOwner_ = CGameTable::kNoChair;
      break;
    case EN_NOTIFY_OUT_CARD:
      turnOwner_ = table.m_wLastOutUser;
      break;
    case EN_NOTIFY_GAME_START:
      turnOwner_ = CGameTable::kNoChair;
      if (settings_.trustee) SendTrustee(true);
      break;
    case EN_NOTIFY_USER_RETURN:
      // Back at a running hand after a new connection: the table says it is ours again.
      phase_ = Phase::Playing;
      turnOwner_ = CGameTable::kNoChair;
      net_send::SendEmptyGameMessage(kSubReturnAck);
      // Trustee is asked for again only when cards are already being played; in an earlier stage
      // EN_NOTIFY_GAME_START still follows and does it.
      if (settings_.trustee && CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING) {
        SendTrustee(true);
      }
      break;
    case EN_NOTIFY_LAND_SCORE:
    case EN_NOTIFY_GRAB_LANDLORD:
    case EN_NOTIFY_BRIGHT_START:
    case EN_NOTIFY_PASS_CARD:
      break;
    default:
      return;
  }
  // A flag and not a call: several events before the next frame lead to one decision, taken on the
  // latest model.
  decisionDue_ = true;
}

void CBotController::OnTrustee() {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  // The two tables keep their latest trustee event in separate records.
  const CMD_C_UserTrustee& event = Wildcard() ? table.m_LzTrustee : table.m_Trustee;
  uint16_t chair = 0;
  if (!OwnChair(chair) || event.wChairID != chair) return;
  // Only a switch to trustee that the player did not ask for is undone. The answer to the
  // cancellation carries wTrustee 0 and so does not trigger another one.
  if (!settings_.trustee && event.wTrustee != 0 && phase_ == Phase::Playing &&
      CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING) {
    // The server played for this player after a time-out; take the hand back.
    engine::log("bot: the server put this player in trustee; cancelling it");
    SendTrustee(false);
  }
}

// Copies score, chair and landlord now, because the report comes later, when the table model may
// have moved on. A game end outside the Playing phase is ignored.
void CBotController::OnHandEnd() {
  if (phase_ != Phase::Playing) return;
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  uint16_t chair = 0;
  if (!OwnChair(chair)) {
    engine::log("bot: a hand ended without an own seat; not counted");
    return;
  }
  const CMD_S_GameEnd& end = Wildcard() ? table.m_LzGameEnd : table.m_GameEnd;
  resultPending_ = true;
  resultWait_ = 0;
  pendingScore_ = end.lGameScore[chair];
  pendingChair_ = chair;
  pendingLandlord_ = table.m_wBankerUser;
  // A decision marked by the last play of the hand would have no turn to act in.
  decisionDue_ = false;
}

// Called from the score message and from the time limit in Update. The flag is cleared first, so
// whichever comes second finds nothing to do and the hand is reported once.
void CBotController::ReportHand() {
  if (!resultPending_) return;
  resultPending_ = false;
  ++handsReported_;
  // A score of 0 counts as a loss.
  if (pendingScore_ > 0) {
    ++wins_;
  } else {
    ++losses_;
  }
  results_("hand " + std::to_string(handsReported_) + ": room " + std::to_string(serverId_) +
           " kind " + std::to_string(kind_) + " chair " + std::to_string(pendingChair_) +
           " landlord " + std::to_string(pendingLandlord_) + " score " +
           std::to_string(pendingScore_) + " gold " +
           std::to_string(CGamePlayer::getInstance()->m_lGold));
  // In a match the number of hands does not end the run; the prize message or a failure does.
  if (settings_.match == 0 && handsReported_ >= settings_.hands) {
    if (!settings_.collect) {
      StandUp();
      return;
    }
    phase_ = Phase::Collecting;
    // The collector writes to the same results sink. Update drives it from here on, and the player
    // stands up once it is done.
    collector_ = std::make_unique<CBotRewardCollector>(results_);
    collector_->Start();
  }
}

// Done: stand up and wait briefly for the server's answer.
void CBotController::StandUp() {
  // The phase is set before the message goes out, so the answer finds Leaving and can end the run.
  // The counter starts at 0 to bound the wait if no answer comes.
  phase_ = Phase::Leaving;
  leaveWait_ = 0;
  (new net_send::CPureNetOutMessage<8, 4>())->SendSelfToNetwork();
}

// Can be reached by the stand-up answer, a zero room id, a new logon while leaving, the time limit
// or a match prize. The check keeps a second caller from writing another summary.
void CBotController::Finish() {
  if (state_ != State::Running) return;
  CGamePlayer* player = CGamePlayer::getInstance();
  results_("summary: user " + std::to_string(player->m_dwUserID) + " hands " +
           std::to_string(handsReported_) + " wins " + std::to_string(wins_) + " losses " +
           std::to_string(losses_) + " gold " + std::to_string(player->m_lGold) +
           " maxwait_ms " + std::to_string(maxWaitMs_));
  phase_ = Phase::Finished;
  state_ = State::Done;
  exitCode_ = kExitDone;
}

// ---- Frames and decisions -------------------------------------------------------------------

void CBotController::Update(float dt) {
  if (state_ != State::Running) return;
  // Runs before the phase branches below, so a silent server is noticed while collecting and
  // leaving too.
  WatchTheServer();
  if (resultPending_) {
    // If the score message does not come, the hand is still reported after kScoreWaitSeconds, with
    // the gold known by then; otherwise the run could wait for it without end.
    resultWait_ += dt;
    if (resultWait_ >= kScoreWaitSeconds) {
      engine::log("bot: no score change for the settled hand; reporting the gold as known");
      ReportHand();
    }
  }
  if (phase_ == Phase::Collecting) {
    collector_->Update(dt);
    // The player keeps the seat until the collector is done, and the return below keeps table
    // decisions out meanwhile.
    if (collector_->Done()) StandUp();
    return;
  }
  if (phase_ == Phase::Leaving) {
    leaveWait_ += dt;
    if (leaveWait_ >= kLeaveWaitSeconds) Finish();
    return;
  }
  if (decisionDue_) {
    // Cleared before acting, so an event raised while the answer is being sent marks a new
    // decision that is not lost.
    decisionDue_ = false;
    ActOnTurn();
  }
}

// Closes a connection on which nothing has come in for the configured number of seconds. The phase
// is left alone, so after a new logon OnConnectRoom can lead back to the same room.
void CBotController::WatchTheServer() {
  CHeartbeatWatch* watch = CHeartbeatWatch::getInstance();
  if (!watch->TimedOut(settings_.stallSeconds)) return;
  ++stalls_;
  engine::log("---- heart break is timeout -----");
  engine::log("---- heart break is timeout close socket -----");
  engine::log("bot: the server has been silent for %.0f s (%s); closing the connection",
              watch->SilentSeconds(), Describe().c_str());
  watch->Stop();
  CNetProxy::getInstance()->CloseSocket(HertBreak);
}

// The due flag says only that something changed at the table. Whose turn it is and which stage the
// game is in are read here afresh, so events of other players' turns end without an answer.
void CBotController::ActOnTurn() {
  if (phase_ != Phase::Playing) return;
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  uint16_t chair = 0;
  if (!OwnChair(chair) || table.m_wCurrentUser != chair) return;
  switch (game->m_bGameStatus) {
    case STATUS_SCORE:
      AnswerCall(false);
      return;
    case STATUS_DOUBLE_SCORE:
      AnswerCall(true);
      return;
    case STATUS_BRIGHT:
      // The classic landlord chooses whether to show the hand; the wildcard game starts
      // by itself.
      if (!Wildcard() && table.m_wBankerUser == chair) {
        CMD_C_BrightCard show{0};
        net_send::SendGameRecord(kClassicSubs.show, show);
      }
      return;
    case STATUS_PLAYING:
      // In trustee mode the server plays the cards, so nothing is sent for the turn.
      if (!settings_.trustee) Play();
      return;
    default:
      return;
  }
}

// Answers both bidding stages from the own hand alone; `grabbing` selects the question asked of
// the strategy and the message sent.
void CBotController::AnswerCall(bool grabbing) {
  const CGameTable& table = CLandlordGame::Game()->GetGameTable();
  uint16_t chair = 0;
  if (!OwnChair(chair)) return;
  const uint8_t* hand = table.m_bHandCardData[chair];
  const uint8_t count = static_cast<uint8_t>(table.m_vwPlayingCardsCount[chair]);
  const GameSubs& subs = Wildcard() ? kWildcardSubs : kClassicSubs;
  if (grabbing) {
    CMD_C_GrabLandlord grab{static_cast<uint8_t>(CBotStrategy::WantsToGrab(hand, count) ? 1 : 0)};
    net_send::SendGameRecord(subs.grab, grab);
  } else {
    // The refusals differ: a call is declined with 255, while a grab above is declined with 0.
    CMD_C_LandScore call{static_cast<uint8_t>(CBotStrategy::WantsToCall(hand, count) ? 1 : 255)};
    net_send::SendGameRecord(subs.call, call);
  }
}

// Describes the cards to beat, lets the strategy choose, and sends its choice or a pass. It relies
// on ActOnTurn having checked that the turn is the player's own.
void CBotController::Play() {
  CLandlordGame* game = CLandlordGame::Game();
  const CGameTable& table = game->GetGameTable();
  uint16_t chair = 0;
  if (!OwnChair(chair)) return;
  const uint8_t count = static_cast<uint8_t>(table.m_vwPlayingCardsCount[chair]);
  // The count limits how much of the hand is read, so an empty hand or one above kMaxHandCards
  // gets no answer.
  if (count == 0 || count > CGameTable::kMaxHandCards) return;
  BotTurn turn;
  // `held` are the cards as they were laid and `read` what they stand for. The two can differ only
  // at the wildcard table; at the classic one both point to the same cards.
  turn.held = table.m_bTurnCardData;
  turn.read = Wildcard() ? table.m_bTurnReplaceCard : table.m_bTurnCardData;
  turn.count = table.m_bTurnCardCount;
  const uint16_t landlord = table.m_wBankerUser;
  // The two players who are not the landlord are partners. With landlord 0 and the player on chair
  // 1, cards from chair 2 are the partner's and cards from chair 0 are not. An unknown owner fails
  // the test for chairs below 3.
  turn.byPartner = turn.count > 0 && chair != landlord && turnOwner_ < 3 &&
                   turnOwner_ != landlord && turnOwner_ != chair;
  const uint8_t* hand = table.m_bHandCardData[chair];
  const BotPlay play = Wildcard()
                           ? CBotStrategy::ChooseWildcard(game->GetGameLogiclz(), hand, count, turn)
                           : CBotStrategy::ChooseClassic(hand, count, turn);
  // A pass is sent only when there are cards on the table to beat. When the player leads and the
  // strategy offers nothing, no message goes out.
  if (play.count == 0) {
    if (turn.count > 0) SendPass();
    return;
  }
  if (Wildcard()) {
    // The wildcard message carries both arrays, the cards as held and the cards they are read as,
    // in the same order and with one shared count.
    auto* msg = new net_send::lz_CGameCOutCard();
    msg->body.bCardCount = play.count;
    std::memcpy(msg->body.bCardData, play.held, play.count);
    std::memcpy(msg->body.bChangeCardData, play.read, play.count);
    msg->SendSelfToNetwork();
  } else {
    auto* msg = new net_send::CGameCOutCard();
    msg->body.bCardCount = play.count;
    std::memcpy(msg->body.bCardData, play.held, play.count);
    msg->SendSelfToNetwork();
  }
}

void CBotController::SendPass() {
  net_send::SendEmptyGameMessage(Wildcard() ? kWildcardSubs.pass : kClassicSubs.pass);
}

// The record names the chair, so without a seat nothing is sent.
void CBotController::SendTrustee(bool on) {
  uint16_t chair = 0;
  if (!OwnChair(chair)) return;
  CMD_C_UserTrustee record{chair, static_cast<uint16_t>(on ? 1 : 0)};
  net_send::SendGameRecord(Wildcard() ? kWildcardSubs.trustee : kClassicSubs.trustee, record);
}
