/*
 * Runs the game client's core without its scenes, on process-wide managers that are reset before
 * and after each use, so only one ClientCore can be in use at a time. Notifications arrive in
 * Notify(), which records each id and answers some of them; Drive(), handed to StepUntil() by
 * RunUntil(), does what depends on the model's state. A room is entered in steps: the connect
 * notice leads to EnterRoom(), the accepted room logon lets Drive() ask for a seat, and the sit
 * notice makes the client ready.
 */
#include "ClientCore.h"

#include <cstring>

#include "ClientWiring.h"
#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "base/net/CNetProxy.h"
#include "database/CGamePlayer.h"
#include "engine/core/Director.h"
#include "engine/core/HttpClient.h"
#include "observer/CMsgNetInDDZ.h"
#include "observer/CMsgNetInRoom.h"
#include "observer/CMsgNetInSaloon.h"
#include "protocol/LoginRecvMessages.h"

namespace e2e {
namespace {

// The proxy stops its thread first; the hub and the director are reset before the proxy
// registers itself with them again.
void ResetManagers() {
  CMsgNetInDDZ::ResetForTests();
  CMsgNetInRoom::ResetForTests();
  CMsgNetInSaloon::ResetForTests();
  CNetProxy::ResetForTests();
  engine::HttpClient::getInstance()->cancelAll();
  engine::Director::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
  CNetProxy::ResetForTests();
}

// The constructor listens for these ids only. An id that Notify() handles must be in this list,
// and Count() stays 0 for one that nobody listens for.
const EN_NOTIFY_ID kRecorded[] = {
    EN_NOTIFY_LOGON_SUCCESS, EN_NOTIFY_LOGON_FINISH,  EN_NOTIFY_LOGON_FAILED,
    EN_NOTIFY_CONNECT_ROOM,  EN_NOTIFY_LOGIN_ROOM_OK, EN_NOTIFY_LOGIN_ROOM_FAILED,
    EN_NOTIFY_USERCOMEIN,    EN_NOTIFY_USER_SIT,      EN_NOTIFY_USER_READY,
    EN_NOTIFY_USER_PLAY,     EN_NOTIFY_USER_STANDUP,  EN_NOTIFY_NET_BREAK,
    EN_NOTIFY_NET_RECONNECTED, EN_NOTIFY_SEND_CARD,   EN_NOTIFY_LAND_SCORE,
    EN_NOTIFY_GRAB_LANDLORD, EN_NOTIFY_BRIGHT_START,  EN_NOTIFY_GAME_START,
    EN_NOTIFY_OUT_CARD,      EN_NOTIFY_PASS_CARD,     EN_NOTIFY_GAME_END,
    EN_NOTIFY_USER_TRUSTEE,  EN_NOTIFY_USER_OFFLINE,
};

}  // namespace

ClientCore::ClientCore(const std::string& folder, int loginPort, int webPort) {
  ResetManagers();
  // The folder's name makes the device unique, so two test processes never derive the
  // same guest account.
  ClientSetup setup;
  setup.writablePath = folder + "/";
  setup.deviceSeed = folder;
  setup.loginPort = loginPort;
  setup.webPort = webPort;
  WireClientCore(setup);

  CMsgNetInSaloon::StartReceive();
  CMsgNetInRoom::StartReceive();
  CMsgNetInDDZ::StartReceive();
  // After the handlers: what this client sees is the model after each message.
  for (EN_NOTIFY_ID id : kRecorded) Listen(id);
}

// The managers are reset while the client's wiring is still in place.
ClientCore::~ClientCore() {
  ResetManagers();
  UnwireClientCore();
}

void ClientCore::Listen(EN_NOTIFY_ID id) { CMessageCenter::getInstance()->AddListenner(id, this); }

// Repeats count: an id that was notified three times gives 3.
int ClientCore::Count(EN_NOTIFY_ID id) const {
  int n = 0;
  for (EN_NOTIFY_ID s : seen_) n += s == id ? 1 : 0;
  return n;
}

bool ClientCore::RunUntil(const std::function<bool()>& done, double seconds) {
  return StepUntil(done, seconds, [this] { Drive(); });
}

// The scenes' part: a seat once the room knows this client, ready at a free seat.
void ClientCore::Drive() {
  CLandlordGame* game = CLandlordGame::Game();
  const tagUserData* me = game->MeGameInfo();
  if (me == nullptr || game->CurRoom() == nullptr) return;
  // Notify() sets roomLogonSent_ when the room accepts the logon. The flag waits here until the
  // model shows this user as free and not seated, however many steps that takes.
  if (me->cbUserStatus == US_FREE && game->m_bSitState != CLandlordGame::kSitSeated &&
      roomLogonSent_) {
    roomLogonSent_ = false;  // one request per room logon
    game->setSitDown();
  }
}

// The kind is selected from the room list before the logon. For a server id that is not in the
// list no kind is selected, but the logon is still sent.
void ClientCore::EnterRoom(uint16_t serverId) {
  CLandlordGame* game = CLandlordGame::Game();
  for (const tagGameServer& room : game->m_vecGameServer) {
    if (room.wServerID == serverId) game->SelectKind(room.wKindID);
  }
  game->m_wCurServerID = serverId;
  game->LoginRoom(serverId);
}

void ClientCore::Notify(CNotification* n) {
  // Recorded before the switch, so ids without a case of their own are counted too.
  seen_.push_back(n->id);
  CLandlordGame* game = CLandlordGame::Game();
  switch (n->id) {
    case EN_NOTIFY_CONNECT_ROOM: {
      // The notice carries the room's server id in `size`; with 0 there, roomToEnter_ is used.
      // With size 0 and roomToEnter_ 12 the client enters room 12; when both are 0 it enters none.
      const uint16_t target = n->size != 0 ? static_cast<uint16_t>(n->size) : roomToEnter_;
      if (target != 0) EnterRoom(target);
      return;
    }
    case EN_NOTIFY_LOGIN_ROOM_OK:
      roomEntered_ = static_cast<uint16_t>(n->size);
      roomLogonSent_ = true;
      CGamePlayer::getInstance()->ConnectToRoom(true);
      return;
    case EN_NOTIFY_LOGON_FAILED:
      if (auto* error = static_cast<net_recv::CGpLogonError*>(n->data)) {
        logonErrorCode_ = error->head.lErrorCode;
        // strnlen stops at the end of the array, so a text that fills szText without a terminator
        // is not read past its end. The text is then converted from GBK to UTF-8.
        logonError_.assign(error->szText, strnlen(error->szText, sizeof(error->szText)));
        GBKToUTF8(logonError_);
      }
      return;
    case EN_NOTIFY_USER_SIT: {
      const auto* user = static_cast<const tagUserData*>(n->data);
      // The sit notice can be about other players too, so only this client's own user id makes it
      // ready. With autoReady_ off that step is left to the test.
      if (autoReady_ && user != nullptr &&
          user->dwUserID == CGamePlayer::getInstance()->CurrentUserID()) {
        game->IAmReady();
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace e2e
