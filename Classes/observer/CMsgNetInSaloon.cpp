/*
 * Turns the login server's messages into client state. While an instance is registered with the
 * message center, Notify() receives each incoming message, picks a handler by main command, and
 * the handler picks the case by sub command. A case checks the message's class, writes the body
 * into shared singletons such as the player, the game lists or the match data, and then usually
 * posts a notification or shows a message box. A logon runs over several messages that lean on
 * each other: the profile is kept first, and the finishing message then uses the stored id and
 * password. Start and stop calls are counted, so several owners can share the one instance.
 */
#include "observer/CMsgNetInSaloon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CUserPrompt.h"
#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "base/net/CNetMsg.h"
#include "database/CAppStatus.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CSystemMsgManager.h"
#include "database/CTaskData.h"
#include "database/MatchData.h"
#include "engine/core/Log.h"
#include "protocol/CSingleListTypeNetRecvMessage.h"
#include "protocol/CSingleTypeNetOutMessage.h"
#include "protocol/CSingleTypeNetRecvMessage.h"
#include "protocol/LoginRecvMessages.h"
#include "protocol/RoomRecvMessages.h"
#include "protocol/records/MatchRecords.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"

namespace {

// While scores are not shown, the remote configuration's room address (when it names
// one) stands for the address of every room the login server lists.
tagGameServer WithRoomAddress(tagGameServer room) {
  // The room comes in by value, so the change is made to a copy and the received list keeps its
  // own address.
  const CGameConfigFlags* flags = CGameConfigFlags::getInstance();
  const std::string& address = flags->getRoomAddress();
  if (flags->isShowScore() || address.empty()) return room;
  // Clearing the whole field first removes the tail of a longer old address, and copying at most
  // size - 1 bytes leaves a terminating zero even when the configured address is too long.
  std::memset(room.szServerAddr, 0, sizeof(room.szServerAddr));
  std::memcpy(room.szServerAddr, address.data(),
              std::min(address.size(), sizeof(room.szServerAddr) - 1));
  return room;
}

using net_recv::CSingleListTypeNetRecvMessage;
using net_recv::CSingleTypeNetRecvMessage;

CMsgNetInSaloon* g_instance = nullptr;
int g_startCount = 0;

constexpr unsigned int kMinusOne = 0xFFFFFFFFu;
// The game kind whose matches the client lists.
constexpr int32_t kMatchListKind = 203;

// Sends a notification that carries a number and no data; the value is 0 unless the caller gives
// one.
void Post(EN_NOTIFY_ID id, unsigned int value = 0) {
  CMessageCenter::getInstance()->Notify(CNotification::Create(id, nullptr, false, value));
}

// The command ids only suggest which class a message has; the checked cast confirms it and gives
// null on a mismatch, so callers test the result before touching the body.
template <typename T>
T* As(CNetMsg* msg) {
  return dynamic_cast<T*>(msg);
}

// Copies a received text into a player field: at most size - 1 bytes, then zeros.
void CopyText(char* dst, size_t dstSize, const char* src, size_t srcSize) {
  // The source may fill its array without a terminator, so the length search stops at srcSize.
  // With a 32-byte target and a 40-character text, 31 bytes are copied and one zero follows;
  // dstSize must be at least 1, or the subtraction below wraps around.
  const size_t length = strnlen(src, srcSize);
  const size_t n = length < dstSize - 1 ? length : dstSize - 1;
  std::memcpy(dst, src, n);
  std::memset(dst + n, 0, dstSize - n);
}

// Takes both sizes from the array types, so a caller can't pass a wrong one; a plain pointer does
// not match this form.
template <size_t kDst, size_t kSrc>
void CopyText(char (&dst)[kDst], const char (&src)[kSrc]) {
  CopyText(dst, kDst, src, kSrc);
}

// Text that does not begin with a number gives 0.
int ChannelId() { return std::atoi(getChannelId().c_str()); }

// The watchdog once, right after a logon answer: it logs in again if the link is down.
void RunWatchdogOnce() { CAppStatus::App()->heart_beat(0.0f); }

// The value-initialised result leaves at zero whatever the message does not supply. The overload
// below does the same for the count-change message, so both can go to StoreMatchTime().
tagMatchTimeConfig TimeConfigOf(const tagMatchNow& now) {
  tagMatchTimeConfig t{};
  t.dwSeconds = now.dwSeconds;
  t.lMatchID = now.lMatchID;
  std::memcpy(t.wStartTime, now.wStartTime, sizeof(t.wStartTime));
  t.wSignUpCount = now.wSignUpCount;
  return t;
}

tagMatchTimeConfig TimeConfigOf(const CMD_GP_MatchUserCountChg& change) {
  tagMatchTimeConfig t{};
  t.dwSeconds = change.dwSeconds;
  t.lMatchID = change.lMatchID;
  std::memcpy(t.wStartTime, change.wStartTime, sizeof(t.wStartTime));
  t.wSignUpCount = change.wSignUpCount;
  return t;
}

// One bank result row: its language key and the codes that are shown.
struct BankRow {
  uint16_t sub;
  const char* keyFormat;
  // 0 is a real result code, so the unused trailing zeros can't mark the end of the list;
  // shownCount does that.
  int shown[6];
  int shownCount;
  bool wealth;  // a shown result changes the wealth on display
};

// Sub 113 with code 4 gives the key SUB_GP_BANK_GET_RES_4, while code 2 is not listed for 112 to
// 115 and so shows nothing. A new row also needs a case in BankBodyOf(), because OnBank() reads
// every sub but 110 through it.
constexpr BankRow kBankRows[] = {
    {110, "SUB_GP_CHANGE_PASSWORD_RES_%d", {0, 1, 2, 200}, 4, false},
    {112, "SUB_GP_BANK_STORAGE_RES_%d", {0, 1, 3, 4, 5, 200}, 6, true},
    {113, "SUB_GP_BANK_GET_RES_%d", {0, 1, 3, 4, 200}, 5, true},
    {114, "SUB_GP_COUPON_STORAGE_RES_%d", {0, 1, 3, 4, 5, 200}, 6, true},
    {115, "SUB_GP_COUPON_GET_RES_%d", {0, 1, 3, 4, 200}, 5, true},
};

// The sub command is part of the message's class, so it must be a compile-time constant here; the
// switch in BankBodyOf() turns the run-time number into one.
template <uint16_t kSub>
const CMD_GR_BankStorageRes* BankBodyAs(CNetMsg* msg) {
  auto* m = As<CSingleTypeNetRecvMessage<CMD_GR_BankStorageRes, 22, kSub>>(msg);
  return m != nullptr ? &m->body : nullptr;
}

// The body of a bank result (22/112..115), or null when the class does not match.
const CMD_GR_BankStorageRes* BankBodyOf(CNetMsg* msg) {
  switch (msg->wSubCmdID) {
    case 112:
      return BankBodyAs<112>(msg);
    case 113:
      return BankBodyAs<113>(msg);
    case 114:
      return BankBodyAs<114>(msg);
    case 115:
      return BankBodyAs<115>(msg);
    default:
      return nullptr;
  }
}

void LogForeignClass(const CNetMsg* msg) {
  engine::log("CMsgNetInSaloon: (%d, %d) arrived in an unexpected class; ignored", msg->wMainCmdID,
              msg->wSubCmdID);
}

}  // namespace

// The instance is created once, but the count rises on every call, so each start needs its own
// stop.
void CMsgNetInSaloon::StartReceive() {
  if (g_instance == nullptr) g_instance = new CMsgNetInSaloon();
  ++g_startCount;
}

void CMsgNetInSaloon::StopReceive() {
  // A stop without a matching start is ignored, which keeps the count from going below zero.
  if (g_startCount == 0) return;
  if (--g_startCount == 0) {
    delete g_instance;
    g_instance = nullptr;
  }
}

CMsgNetInSaloon* CMsgNetInSaloon::Instance() { return g_instance; }

void CMsgNetInSaloon::ResetForTests() {
  delete g_instance;
  g_instance = nullptr;
  g_startCount = 0;
}

// Registration lasts exactly as long as the object: the destructor takes the listener out again,
// so the message center is not left with a pointer to a deleted handler.
CMsgNetInSaloon::CMsgNetInSaloon() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_IN_NET_MSG, this);
}

CMsgNetInSaloon::~CMsgNetInSaloon() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_IN_NET_MSG, this);
}

void CMsgNetInSaloon::Notify(CNotification* notification) {
  if (notification == nullptr || notification->id != EN_NOTIFY_IN_NET_MSG) return;
  CAppStatus::App()->LinkIfEmpty(CGamePlayer::getInstance(), CLandlordGame::Game());
  // This cast is not checked at run time, so whoever sends this notification id must put a CNetMsg
  // in its data. Null data is tolerated and ends the call.
  auto* msg = static_cast<CNetMsg*>(notification->data);
  if (msg == nullptr) return;
  switch (msg->wMainCmdID) {
    case 18:
      OnLogon(msg);
      break;
    case 19:
      OnServerList(msg);
      break;
    case 20:
      if (msg->wSubCmdID == 100) engine::log("version notice (20, 100) is not handled");
      break;
    case 21:
      OnUser(msg);
      break;
    case 22:
      OnBank(msg);
      break;
    case 23:
      OnGlobalFrame(msg);
      break;
    case 43:
      OnMatch(msg);
      break;
    default:
      break;  // 14 and 46 are ignored here; the rest belongs to the room handlers
  }
}

void CMsgNetInSaloon::OnLogon(CNetMsg* msg) {
  CGamePlayer* player = CGamePlayer::getInstance();
  CAppStatus* app = CAppStatus::App();
  // Sub 100 fills the player, 101 reports a refusal, 102 ends the logon, and 106 names a server to
  // go back to. 102 reads what 100 and 106 stored, so those have to be handled before it.
  switch (msg->wSubCmdID) {
    case 100: {
      auto* ok = As<net_recv::CGpLogonSuccess>(msg);
      if (ok == nullptr) {
        LogForeignClass(msg);
        return;
      }
      const CMD_GP_LogonSuccess& b = ok->body;
      player->m_wFaceID = b.wFaceID;
      player->m_cbGender = b.cbGender;
      player->m_cbMemberOrder = b.cbMemberOrder;
      player->m_dwUserID = b.dwUserID;
      player->m_dwProfileWords[0] = b.dwValue8;
      player->m_dwProfileWords[1] = b.dwValue12;
      player->m_dwProfileWords[2] = b.dwValue16;
      player->m_dwProfileA = b.dwValue32;
      player->m_lBankGold = static_cast<int32_t>(b.dwBankGold);
      player->m_dwCoupons = b.dwValue40;
      player->m_dwBankCoupons = b.dwValue44;
      player->m_dwProfileB = b.dwValue48;
      player->m_cbProfileByte52 = static_cast<uint8_t>(b.dwValue52);
      player->m_dwProfileC = b.dwValue56;
      CopyText(player->m_szText64, b.szText64);
      CopyText(player->m_szText96, b.szText96);
      player->m_dwProfileD = b.dwValue128;
      player->m_cbProfileByte132 = static_cast<uint8_t>(b.dwValue132);
      CopyText(player->m_szPassword, ok->szPassWord);
      CopyText(player->m_szAccount, ok->szAccounts);
      CopyText(player->m_szNickName, ok->szNickName);
      CopyText(player->m_szItemText9, ok->szText9);
      CopyText(player->m_szItemText301, ok->szText301);
      // The gold is a signed 64-bit amount of which the player keeps the low half; an
      // upper half asks for a refresh of the shown wealth as well.
      const auto low = static_cast<int32_t>(b.dwGold);
      // The comparison needs the old gold, so it stands before the assignment. With 5 stored and a
      // new low half of 5, a non-zero upper half still triggers the refresh.
      if (low != player->m_lGold || b.dwWealthFlag != 0) Post(EN_NOTIFY_USER_WEALTH_CHANGED);
      player->m_lGold = low;
      // An underscore in the account name marks a guest. The test reads the player's copy, so it
      // must follow the CopyText() calls above.
      const bool guest = std::strchr(player->m_szAccount, '_') != nullptr;
      const char* marker = guest ? CGamePlayer::kGuestMarker : CGamePlayer::kOtherMarker;
      saveDataByKeyValue(CGamePlayer::kKeyLoginKind, marker);
      // Only a guest logon writes this key; any other logon leaves its saved value as it was.
      if (guest) saveDataByKeyValue(CGamePlayer::kKeyConfirm, CGamePlayer::kConfirmMarker);
      player->SaveUserInfoToFile(marker);
      app->SetLoginStage(CAppStatus::kStagePlaza);
      RunWatchdogOnce();
      break;
    }
    case 101: {
      // A message of the wrong class gets a general error box here and leaves the login stage
      // alone; a proper refusal shows no box here but is handed to the listeners.
      auto* error = As<net_recv::CGpLogonError>(msg);
      if (error == nullptr) {
        LogForeignClass(msg);
        GetUserPrompt()->ShowMessageBox(CGlobal::getInstance()->GetText("UnknowError"));
        return;
      }
      // The length is bounded by the array in case the text has no terminator. The conversion
      // works on this local copy, for the log only, so the message keeps its GBK text.
      std::string text(error->szText, strnlen(error->szText, sizeof(error->szText)));
      GBKToUTF8(text);
      engine::log("logon to plaza failt!.\terror: %d(%s)\n", error->head.lErrorCode, text.c_str());
      // The start scene reads the code and the (GBK) text from the message itself.
      CMessageCenter::getInstance()->Notify(
          CNotification::Create(EN_NOTIFY_LOGON_FAILED, error, false, 0));
      app->SetLoginStage(CAppStatus::kStageNone);
      RunWatchdogOnce();
      break;
    }
    case 102: {
      app->SetLoginStage(CAppStatus::kStagePlaza);
      RunWatchdogOnce();
      Post(EN_NOTIFY_LOGON_FINISH);
      Post(EN_NOTIFY_LOGON_SUCCESS);
      // The lists are emptied before the new request goes out, so matches from an earlier logon do
      // not mix with the answer.
      CLandlordGame::Game()->ClearMatchLists();
      auto* ask = new net_send::CSingleTypeNetOutMessage<CMD_GP_GetMatchList, 43, 13>();
      ask->body.lKindID = kMatchListKind;
      ask->body.lChannelID = ChannelId();
      ask->SendSelfToNetwork();
      const std::string params = FormatWebParameters(
          web_action::kLoginCompleted.format, static_cast<int>(player->m_dwUserID),
          std::string(player->m_szPassword,
                      strnlen(player->m_szPassword, sizeof(player->m_szPassword)))
              .c_str(),
          GetUserEquipmentType());
      CHTTPRequest::getInstance()->SendAction(web_action::kLoginCompleted, params);
      // Carries the server id held from sub 106.
      Post(EN_NOTIFY_CONNECT_ROOM, app->GetRejoinServer());
      break;
    }
    case 105:
      if (auto* bc = As<net_recv::CGpLogonBoardCast>(msg)) {
        engine::log("\nlogon bc:\t%s\n", bc->szText);
      }
      break;
    case 106:
      if (auto* id = As<CSingleTypeNetRecvMessage<CMD_GP_LogonServerID, 18, 106>>(msg)) {
        app->SetRejoinServer(id->body.wServerID);
      }
      break;
    default:
      break;
  }
}

void CMsgNetInSaloon::OnServerList(CNetMsg* msg) {
  CLandlordGame* game = CLandlordGame::Game();
  switch (msg->wSubCmdID) {
    case 100:
      if (auto* types = As<net_recv::CGpListType>(msg)) {
        for (const tagGameType& type : types->items) game->StoreGameType(type);
      }
      break;
    case 101:
      if (auto* kinds = As<CSingleListTypeNetRecvMessage<tagGameKind, 19, 101>>(msg)) {
        for (const tagGameKind& kind : kinds->items) game->StoreGameKind(kind);
      }
      break;
    case 103:
      if (auto* rooms = As<CSingleListTypeNetRecvMessage<tagGameServer, 19, 103>>(msg)) {
        // Every room passes through the address override before it is stored. Nothing is cleared
        // here, so the rows are added to what the game already holds.
        for (const tagGameServer& room : rooms->items) game->AppendGameServer(WithRoomAddress(room));
      }
      break;
    case 104:
      engine::log("Login plaza, gmae kinds, game types and room information received over\n");
      break;
    default:
      break;
  }
}

void CMsgNetInSaloon::OnUser(CNetMsg* msg) {
  CGamePlayer* player = CGamePlayer::getInstance();
  switch (msg->wSubCmdID) {
    case 101:
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_GameScoreRet, 21, 101>>(msg)) {
        // Unlike sub 110 below, this answer updates the player without posting a wealth change.
        player->m_lGold = static_cast<int32_t>(m->body.dwGold);
        player->m_lCredit = static_cast<int32_t>(m->body.dwCredit);
      }
      break;
    case 106:
      if (auto* m = As<CSingleTypeNetRecvMessage<int32_t, 21, 106>>(msg)) {
        // 1 means success; any other value is taken as an error number and its text is shown.
        if (m->body == 1) {
          Post(EN_NOTIFY_FACE_RESULT);
        } else {
          GetUserPrompt()->ShowMessageBox(CGlobal::getInstance()->GetError(m->body));
        }
      }
      break;
    case 110:
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_UserInfo, 21, 110>>(msg)) {
        player->m_lBankGold = static_cast<int32_t>(m->body.dwBankGold);
        player->m_dwBankCoupons = m->body.dwValue4;
        player->m_dwCoupons = m->body.dwValue8;
        player->m_dwProfileB = m->body.dwValue12;
        player->m_lGold = static_cast<int32_t>(m->body.dwGold);
        player->m_dwProfileA = m->body.dwValue20;
        Post(EN_NOTIFY_USER_WEALTH_CHANGED);
      }
      break;
    case 113:
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_GetGamResult, 21, 113>>(msg)) {
        player->m_GameResult = m->body;
      }
      break;
    case 115:
      // The arrival alone counts; the body is not looked at.
      Post(EN_NOTIFY_MODIFY_INFO_RESULT);
      break;
    case 204:
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_TaskCountResult, 21, 204>>(msg)) {
        CTaskData::getInstance()->SetGameCounts(m->body.lCount0, m->body.lCount1);
        Post(EN_NOTIFY_USER_INFO_RESULT, kMinusOne);
      }
      break;
    case 102:
    case 103:
    case 108:
    case 109:
      engine::log("user message (21, %d) received; not read", msg->wSubCmdID);
      break;
    default:
      break;
  }
}

void CMsgNetInSaloon::OnBank(CNetMsg* msg) {
  const BankRow* row = nullptr;
  for (const BankRow& r : kBankRows) {
    if (r.sub == msg->wSubCmdID) row = &r;
  }
  // A sub command without a row in the table is dropped silently.
  if (row == nullptr) return;

  int code = 0;
  // The password result is a single byte, while the four transfer results start with a 32-bit code
  // followed by two balances.
  if (row->sub == 110) {
    auto* m = As<CSingleTypeNetRecvMessage<uint8_t, 22, 110>>(msg);
    if (m == nullptr) {
      LogForeignClass(msg);
      return;
    }
    code = m->body;
  } else {
    const CMD_GR_BankStorageRes* body = BankBodyOf(msg);
    if (body == nullptr) {
      LogForeignClass(msg);
      return;
    }
    int32_t word = 0;  // the code is the whole 32-bit word at the start of the body
    std::memcpy(&word, body, sizeof(word));
    code = word;
    // Balances are taken over only on code 0; with any other code the player keeps the old ones.
    // 112 and 113 carry gold amounts, 114 and 115 coupon amounts.
    if (code == 0) {
      CGamePlayer* player = CGamePlayer::getInstance();
      if (row->sub == 112 || row->sub == 113) {
        player->m_dwProfileA = body->dwValue4;
        player->m_lBankGold = static_cast<int32_t>(body->dwValue8);
      } else {
        player->m_dwCoupons = body->dwValue4;
        player->m_dwBankCoupons = body->dwValue8;
      }
    }
  }
  bool shown = false;
  for (int i = 0; i < row->shownCount; ++i) shown = shown || row->shown[i] == code;
  // A code outside the row's list ends here without a box or a notification. The balances of a
  // code 0 are already stored by this point, so listeners told below see the new amounts.
  if (!shown) return;
  // The longest key, the coupon storage format with code 200, takes 29 characters, well within the
  // buffer.
  char key[64];
  std::snprintf(key, sizeof(key), row->keyFormat, code);
  GetUserPrompt()->ShowMessageBox(CGlobal::getInstance()->GetText(key));
  // This depends on the row and not on success: a shown failure such as 112 with code 1 also asks
  // for a refresh.
  if (row->wealth) Post(EN_NOTIFY_USER_WEALTH_CHANGED);
}

void CMsgNetInSaloon::OnGlobalFrame(CNetMsg* msg) {
  if (msg->wSubCmdID != 300) return;
  auto* m = As<net_recv::CGfMessage>(msg);
  if (m == nullptr) {
    LogForeignClass(msg);
    return;
  }
  const CMD_GF_Message& b = m->body;
  // A message with a non-zero length is always queued; an empty one is queued only for two type
  // and code pairs. Type 1000 with code 20 and length 0 passes, while type 1000 with code 27 and
  // length 0 is dropped.
  const bool queued =
      (b.wType == 1000 && b.lCode == 20) || (b.wType == 2000 && b.lCode == 27) || b.wLength != 0;
  if (queued) CSystemMsgManager::getInstance()->PushMsg(b);
}

void CMsgNetInSaloon::OnMatch(CNetMsg* msg) {
  CLandlordGame* game = CLandlordGame::Game();
  switch (msg->wSubCmdID) {
    case 101:
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_MatchSignUpResult, 43, 101>>(msg)) {
        // Any result but 1 shows its error and returns, so the stored sign-up state stays
        // untouched and no notification goes out.
        if (m->body.lResult != 1) {
          GetUserPrompt()->ShowMessageBox(CGlobal::getInstance()->GetError(m->body.lResult));
          return;
        }
        game->SetMatchSignUp(static_cast<uint32_t>(m->body.lMatchID), m->body.lSignedUp == 1);
        Post(EN_NOTIFY_MATCH_INFO, kMinusOne);
        Post(EN_NOTIFY_WEBVIEW_CLOSED);
        Post(EN_NOTIFY_MATCH_SIGNUP);
      }
      break;
    case 102:
      if (auto* m = As<CSingleTypeNetRecvMessage<tagMatchNow, 43, 102>>(msg)) {
        // Time and sign-up state are both stored before the notifications, so listeners don't see
        // one without the other.
        game->StoreMatchTime(TimeConfigOf(m->body));
        game->SetMatchSignUp(static_cast<uint32_t>(m->body.lMatchID), m->body.cbSignedUp != 0);
        Post(EN_NOTIFY_MATCH_INFO);
        Post(EN_NOTIFY_MATCH_SIGNUP);
      }
      break;
    case 103:
      if (auto* m = As<net_recv::CGpMatchRoomInfo>(msg)) {
        const CMD_GP_MatchRoomInfo& info = m->body;
        // A room with match id 0 or of another channel is not stored, but both notifications still
        // go out, so listeners must cope with an unchanged list.
        if (info.dwMatchID != 0 && info.lChannelID == ChannelId()) game->StoreMatchRoom(info);
        Post(EN_NOTIFY_MATCH_INFO);
        Post(EN_NOTIFY_MATCH_LIST);
      }
      break;
    case 111:
      // The lobby enters the match's room (kept here) when the start is near enough.
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_MatchCome, 43, 111>>(msg)) {
        engine::log("match come: room %u in %u s", m->body.wServerID, m->body.wSeconds);
        // The server is stored before the post because the notification carries only the seconds
        // left.
        MatchData::Instance()->SetMatchComeServer(m->body.wServerID);
        Post(EN_NOTIFY_MATCH_COME, m->body.wSeconds);
      }
      break;
    case 114:
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_MatchUserCountChg, 43, 114>>(msg)) {
        // Updates the time and head count only; the player's own sign-up state is not part of this
        // message.
        game->StoreMatchTime(TimeConfigOf(m->body));
        Post(EN_NOTIFY_MATCH_INFO);
      }
      break;
    case 115:
      if (auto* m = As<CSingleTypeNetRecvMessage<CMD_GP_MatchAutoExit, 43, 115>>(msg)) {
        // The server has taken the player out of the match, so the sign-up is cleared without any
        // request from the client.
        game->SetMatchSignUp(static_cast<uint32_t>(m->body.lMatchID), false);
        Post(EN_NOTIFY_MATCH_INFO);
      }
      break;
    default:
      break;
  }
}
