#include "database/CGamePlayer.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
#include "base/CUserPrompt.h"
#include "base/DeviceBridge.h"
#include "base/Utils.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "database/CGameConfigFlags.h"
#include "database/CLandlordGame.h"
#include "database/GuestAccount.h"
#include "engine/core/Log.h"
#include "protocol/SendMessages.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"

namespace {

// Copies at most size - 1 bytes and terminates.
void CopyText(char* dst, size_t size, const std::string& src) {
  const size_t n = src.size() < size - 1 ? src.size() : size - 1;
  std::memcpy(dst, src.data(), n);
  std::memset(dst + n, 0, size - n);
}

// The length is bounded by the field, so a field filled to its last byte without a terminator is
// still read correctly.
std::string TextOf(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// atoi gives 0 for a channel text that does not begin with a number.
int ChannelId() { return std::atoi(getChannelId().c_str()); }

DeviceIdentity CurrentDevice() {
  DeviceIdentity device;
  device.macAddress = getWlanMacAddr();
  device.deviceId = getGetDeviceID();
  device.apiLevel = getAndroidAPILevel();
  return device;
}

// The message goes to the network proxy through the hub; the proxy takes it over.
void PostNetMsg(CNetMsg* msg) {
  CNetProxy::getInstance();  // makes sure the proxy listens
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(EN_NOTIFY_OUT_NET_MSG, static_cast<void*>(msg), false, 0));
}

}  // namespace

CGamePlayer* CGamePlayer::getInstance() {
  static CGamePlayer* instance = new CGamePlayer();
  return instance;
}

// Listening starts and the remembered login is loaded on the first getInstance() call, so the
// stored account is ready before any logon.
CGamePlayer::CGamePlayer() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_WEB_USER_WEALTH, this);
  LoadUserInfoFromFile();
}

void CGamePlayer::ResetForTests() {
  CGamePlayer* player = getInstance();
  // Clearing must come before loading: the loader writes the account and password only when it
  // finds a usable login, and old values would otherwise stay.
  player->Clear();
  CMessageCenter* hub = CMessageCenter::getInstance();
  hub->RemoveListenner(EN_NOTIFY_WEB_USER_WEALTH, player);
  hub->AddListenner(EN_NOTIFY_WEB_USER_WEALTH, player);
  player->LoadUserInfoFromFile();
}

void CGamePlayer::Clear() {
  m_wFaceID = 0;
  m_cbGender = m_cbMemberOrder = 0;
  m_dwUserID = 0;
  m_strThirdLoginText.clear();
  std::memset(m_dwProfileWords, 0, sizeof(m_dwProfileWords));
  m_dwProfileA = m_dwCoupons = m_dwBankCoupons = m_dwProfileB = m_dwProfileC = m_dwProfileD = 0;
  m_lBankGold = 0;
  m_cbProfileByte52 = m_cbProfileByte132 = 0;
  std::memset(m_szAccount, 0, sizeof(m_szAccount));
  std::memset(m_szNickName, 0, sizeof(m_szNickName));
  std::memset(m_szPassword, 0, sizeof(m_szPassword));
  std::memset(m_szText64, 0, sizeof(m_szText64));
  std::memset(m_szText96, 0, sizeof(m_szText96));
  std::memset(m_szItemText9, 0, sizeof(m_szItemText9));
  std::memset(m_szItemText301, 0, sizeof(m_szItemText301));
  std::memset(&m_GameResult, 0, sizeof(m_GameResult));
  m_lGold = 0;
  m_dwRememberedUserID = 0;
  m_lCredit = 0;
}

// Drops the current connection before the address is parsed, so a false result still leaves the
// old connection stopped and the network started again.
bool CGamePlayer::ConnectLoginServer() {
  CNetProxy* proxy = CNetProxy::getInstance();
  proxy->StopNet();
  proxy->StartNet();
  const std::string address = CGameConfigFlags::getInstance()->getLoginSvrAddrPort();
  std::vector<std::string> pieces;
  SplitString(address, pieces, ':');
  char* end = nullptr;
  // strtol stops at the first character that is not a digit: "8600x" leaves end at 'x' and is
  // refused below, as are 0 and 70000.
  const long port = pieces.size() >= 2 ? std::strtol(pieces[1].c_str(), &end, 10) : 0;
  // A port that is not a number in range is as unusable as a missing one.
  if (pieces.size() < 2 || end == nullptr || *end != '\0' || port <= 0 || port > 65535) {
    engine::log("_connectLoginServer Error! IPPort Parser failure.");
    return false;
  }
  proxy->ResetSocket(pieces[0].c_str(), static_cast<unsigned short>(port));
  return true;
}

// Expects text ready for the wire: the account already in its final encoding and the password
// already digested. Only the device identifiers are hashed here. It does not check the connection,
// so callers do that first.
void CGamePlayer::SendAccountLogon(const std::string& account,
                                   const std::string& passwordDigest) {
  auto* msg = new net_send::CGpLogonAccount_3();
  msg->body.lChannelID = ChannelId();
  CopyText(msg->body.szAccounts, sizeof(msg->body.szAccounts), account);
  CopyText(msg->body.szPassWord, sizeof(msg->body.szPassWord), passwordDigest);
  CopyText(msg->body.szMacAddr, sizeof(msg->body.szMacAddr), getMD5(getWlanMacAddr()));
  CopyText(msg->body.szDeviceID, sizeof(msg->body.szDeviceID), getMD5(getGetDeviceID()));
  CopyText(msg->body.szAndroidID, sizeof(msg->body.szAndroidID), getMD5(getAndroidID()));
  PostNetMsg(msg);
}

void CGamePlayer::SendGuestRegistration() {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const DeviceIdentity device = CurrentDevice();
  const DerivedAccount guest = DeriveGuestAccount(device, now, Random(10000, 1000000000, 0));
  // Converted in a copy, because the log line below prints the original UTF-8 name.
  std::string nickname = guest.nickname;
  UTF8ToGBK(nickname);
  // Only the new guest's account and generated name may be logged, never its password.
  engine::log(">>>>>>>>>>strAccount:%s, nickname:%s", guest.account.c_str(),
              guest.nickname.c_str());

  auto* msg = new net_send::CGpRegisterAccounts();
  // The parity of the clock picks the gender value: an even second gives 0, an odd one 1.
  msg->body.cbGender = static_cast<uint8_t>(now % 2);
  msg->body.lChannelID = ChannelId();
  msg->body.wKindID = 203;
  msg->body.cbReserved = 0;
  CopyText(msg->body.szAccounts, sizeof(msg->body.szAccounts), guest.account);
  CopyText(msg->body.szPassWord, sizeof(msg->body.szPassWord), guest.passwordDigest);
  // At most 11 bytes of name text.
  CopyText(msg->body.szNickName, 12, nickname);
  CopyText(msg->body.szMacAddr, sizeof(msg->body.szMacAddr), getMD5(device.macAddress));
  CopyText(msg->body.szDeviceID, sizeof(msg->body.szDeviceID), getMD5(device.deviceId));
  CopyText(msg->body.szAndroidID, sizeof(msg->body.szAndroidID), getMD5(getAndroidID()));
  CAppStatus::InitClientSerial(msg->serial);
  PostNetMsg(msg);
}

// Returns 0 for an unusable address, otherwise the network state read right after the reset. In
// states 0 and 1 nothing is sent; the watchdog in CAppStatus calls this method again while the
// connection is down.
int CGamePlayer::LogonToPlaza() {
  if (!ConnectLoginServer()) return 0;
  const int state = CNetProxy::getInstance()->getNetState();
  if (state == 0 || state == 1) return state;
  // Zero means no stored login was usable and none has been saved since, so a new guest is
  // registered instead of logging on with empty fields.
  if (m_dwRememberedUserID != 0) {
    SendAccountLogon(TextOf(m_szAccount, sizeof(m_szAccount)),
                     TextOf(m_szPassword, sizeof(m_szPassword)));
  } else {
    SendGuestRegistration();
  }
  return state;
}

// The account is derived from the device values alone, without the time and random number that a
// new guest gets. It neither connects nor checks the state, so the login connection must already
// be up.
void CGamePlayer::LogonToPlazaWithDeviceID() {
  const DerivedAccount device = DeriveDeviceAccount(CurrentDevice());
  SendAccountLogon(device.account, device.passwordDigest);
}

void CGamePlayer::UseAccountLogin(const std::string& account, const std::string& password,
                                  bool hashPassword) {
  if (!ConnectLoginServer()) return;
  const int state = CNetProxy::getInstance()->getNetState();
  // Unlike LogonToPlaza, a failure here is shown to the user, and the loading display is removed
  // first.
  if (state == 0 || state == 1) {
    CUserPrompt* prompt = GetUserPrompt();
    prompt->RemoveLoading();
    prompt->ShowMessageBox(CGlobal::getInstance()->GetText("NetConnectError"));
    return;
  }
  // The typed account is UTF-8; the wire carries GBK.
  std::string wireAccount = account;
  UTF8ToGBK(wireAccount);
  // Pass hashPassword as false when the password is already a digest; hashing it again would send
  // a different value.
  SendAccountLogon(wireAccount, hashPassword ? getMD5(password) : password);
}

// Stores the ID, account and password under guest or other keys. The login kind and the guest
// confirmation, which LoadUserInfoFromFile reads, are not written here; without the confirmation a
// guest login is forgotten at the next load.
void CGamePlayer::SaveUserInfoToFile(const std::string& kindMarker) {
  saveIntByKeyValue(kKeyUserID, static_cast<int>(m_dwUserID));
  // From now on LogonToPlaza sends this account instead of registering another guest.
  m_dwRememberedUserID = m_dwUserID;
  const bool guest = kindMarker == kGuestMarker;
  const std::string account = TextOf(m_szAccount, sizeof(m_szAccount));
  const std::string password = TextOf(m_szPassword, sizeof(m_szPassword));
  saveDataByKeyValue(guest ? kKeyGuestAccount : kKeyOtherAccount, account);
  CProtectedStore::getInstance()->SaveSecret(guest ? kKeyGuestPassword : kKeyOtherPassword,
                                             password);
  CHTTPRequest::getInstance()->SetSessionValue(password);
}

void CGamePlayer::LoadUserInfoFromFile() {
  // The casts here and in SaveUserInfoToFile mirror each other, so large IDs survive: 3000000000
  // is stored as -1294967296 and read back as 3000000000.
  uint32_t userId = static_cast<uint32_t>(loadIntByKey(kKeyUserID));
  if (userId != 0) {
    const std::string marker = loadDataByKey(kKeyLoginKind);
    std::string account;
    std::string password;
    if (marker == kGuestMarker) {
      if (loadDataByKey(kKeyConfirm) != kConfirmMarker) {
        engine::log("remembered guest login without its confirmation: forgotten");
        userId = 0;
      } else {
        account = loadDataByKey(kKeyGuestAccount);
        password = CProtectedStore::getInstance()->LoadSecret(kKeyGuestPassword);
      }
    } else {
      account = loadDataByKey(kKeyOtherAccount);
      password = CProtectedStore::getInstance()->LoadSecret(kKeyOtherPassword);
    }
    // An ID without an account cannot log on, so it is dropped and the next LogonToPlaza registers
    // a guest.
    if (userId != 0 && account.empty()) userId = 0;
    if (userId != 0) {
      CopyText(m_szAccount, sizeof(m_szAccount), account);
      CopyText(m_szPassword, sizeof(m_szPassword), password);
    }
  }
  // Both IDs are set even when nothing was found, so they always agree after a load.
  m_dwUserID = userId;
  m_dwRememberedUserID = userId;
}

// Sends the room logon by user ID over the current connection; it opens none itself, and false
// does nothing.
void CGamePlayer::ConnectToRoom(bool connect) {
  if (!connect) return;
  auto* msg = new net_send::CGrLogonUserID_2();
  msg->body.lChannelID = ChannelId();
  msg->body.dwUserID = m_dwUserID;
  CopyText(msg->body.szPassWord, sizeof(msg->body.szPassWord),
           TextOf(m_szPassword, sizeof(m_szPassword)));
  PostNetMsg(msg);
}

void CGamePlayer::SitDown(uint16_t table, uint16_t chair) {
  CLandlordGame* game = CLandlordGame::Game();
  if (game->CurRoom() == nullptr) {
    engine::log("SitDown: no current room; no seat asked for");
    return;
  }
  // A game still running after a reconnect: back to the own seat.
  const tagUserData* me = game->MeGameInfo();
  // The requested seat is overridden: asking for table 5 while still playing at table 2 sends
  // table 2 and the chair held there.
  if (me != nullptr && me->cbUserStatus == US_PLAYING) {
    table = me->wTableID;
    chair = me->wChairID;
  }
  auto* msg = new net_send::CGrUserSitReq();
  msg->body.wTableID = table;
  msg->body.wChairID = chair;
  std::memset(msg->body.szTablePass, 0, sizeof(msg->body.szTablePass));
  PostNetMsg(msg);
}

void CGamePlayer::requestUpdateUserWealthInfo() {
  const std::string params =
      FormatWebParameters(web_action::kQueryUserInfo.format, static_cast<int>(m_dwUserID),
                          TextOf(m_szPassword, sizeof(m_szPassword)).c_str());
  CHTTPRequest::getInstance()->SendAction(web_action::kQueryUserInfo, params);
}

// Only announces the logout; the argument is ignored and no player data is cleared here.
void CGamePlayer::DoThirdLogout(const std::string&) {
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(EN_NOTIFY_THIRD_LOGOUT, nullptr, false, 0));
}

void CGamePlayer::Notify(CNotification* notification) {
  if (notification == nullptr || notification->id != EN_NOTIFY_WEB_USER_WEALTH) return;
  // The cast is unchecked, so whoever posts this notification must attach a rapidjson::Value.
  const auto* json = static_cast<const rapidjson::Value*>(notification->data);
  if (json == nullptr || !json->IsObject()) {
    engine::log("CGamePlayer: wealth answer without an object ignored");
    return;
  }
  m_lGold = CHTTPRequest::GetIntFromJsonByKey(*json, "Chips");
  m_lCredit = CHTTPRequest::GetIntFromJsonByKey(*json, "Credit");
  // Posted after both values are stored, so listeners that read them at once get the new amounts.
  CMessageCenter::getInstance()->Notify(
      CNotification::Create(EN_NOTIFY_REFRESH_WEALTH, nullptr, false, 0));
}
