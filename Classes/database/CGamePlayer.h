// The local player: account and profile as the login server sent them, the remembered
// login, and every request that opens or changes the login (the three logons to the
// login server, the room logon, taking a seat, the wealth refresh).
//
// Threads: main thread only. Created on first use (it then loads the remembered login)
// and never destroyed. ResetForTests() clears every field, loads the remembered login
// again from the current store and registers the hub listener again.
#pragma once

#include <cstdint>
#include <string>

#include "base/CNotification.h"
#include "protocol/records/LoginRecords.h"

class CGamePlayer : public CNotifyMonitor {
 public:
  // Remembered login keys of the key-value store.
  static constexpr const char* kKeyUserID = "B953C203-02D7-44F5-9529-C57D5006D34F";
  static constexpr const char* kKeyLoginKind = "B3AAC205-8F51-4871-9B49-12867086EED2";
  static constexpr const char* kKeyConfirm = "99299F64-88B1-4862-8178-A42AFDF7668A";
  static constexpr const char* kKeyGuestAccount = "1E207829-2FAF-4729-8590-C2B5E4737149";
  static constexpr const char* kKeyGuestPassword = "81A59A39-71D7-4A5B-A0E6-975318D2D9D0";
  static constexpr const char* kKeyOtherAccount = "PHONE_ACCOUNT";
  static constexpr const char* kKeyOtherPassword = "7013C106-1F97-44BB-A3FF-F7BF9C498FAE";
  // Login-kind markers and the confirmation marker (fixed, distinct).
  static constexpr const char* kGuestMarker = "6F1C2A9D4B7E40E3A5D8C3B1F02E9A47";
  static constexpr const char* kOtherMarker = "C84E1D7A2F9B4C6E8A3D5F7B1E0C9A26";
  static constexpr const char* kConfirmMarker = "3B9F6E2C8D1A47F5B0E4C7A9D2F61E38";

  static CGamePlayer* getInstance();
  static void ResetForTests();

  uint32_t CurrentUserID() const { return m_dwUserID; }

  // Logs in with the remembered account, or registers a new guest account when none is
  // remembered. 0 when the login server address cannot be used; the connection state
  // (0 or 1) when the connection is down (nothing sent then); otherwise the state after
  // the logon record was queued.
  int LogonToPlaza();
  // Logs in with the device account on the current connection.
  void LogonToPlazaWithDeviceID();
  // Logs in with a typed account; `hashPassword` set: the password is the typed text and
  // its digest is sent, else it already is a digest.
  void UseAccountLogin(const std::string& account, const std::string& password,
                       bool hashPassword);

  // The remembered login: saved after every successful logon with its login-kind marker,
  // loaded at creation.
  void SaveUserInfoToFile(const std::string& kindMarker);
  void LoadUserInfoFromFile();

  // Room logon after the gateway routed the connection; false sends nothing.
  void ConnectToRoom(bool connect);
  // Asks for a seat in the current room (none: nothing is sent).
  void SitDown(uint16_t table, uint16_t chair);
  // Asks the web service for gold and credit (answer EN_NOTIFY_WEB_USER_WEALTH).
  void requestUpdateUserWealthInfo();
  // The text of the device host's dating login (account and password separated by "|"),
  // kept as it came; nothing reads it further, and it is never logged.
  void KeepThirdLoginText(const std::string& text) { m_strThirdLoginText = text; }
  const std::string& ThirdLoginText() const { return m_strThirdLoginText; }
  // The device host's external account service logged out: EN_NOTIFY_THIRD_LOGOUT.
  void DoThirdLogout(const std::string& text);

  // EN_NOTIFY_WEB_USER_WEALTH: "Chips" and "Credit", then EN_NOTIFY_REFRESH_WEALTH.
  void Notify(CNotification* notification) override;

  // Profile, in the order of the logon answer.
  uint16_t m_wFaceID = 0;
  uint8_t m_cbGender = 0;
  uint8_t m_cbMemberOrder = 0;
  uint32_t m_dwUserID = 0;
  uint32_t m_dwProfileWords[3] = {};  // logon answer 8, 12, 16
  uint32_t m_dwProfileA = 0;          // logon answer 32
  int32_t m_lBankGold = 0;            // logon answer 36
  uint32_t m_dwCoupons = 0;           // logon answer 40
  uint32_t m_dwBankCoupons = 0;       // logon answer 44
  uint32_t m_dwProfileB = 0;          // logon answer 48
  uint8_t m_cbProfileByte52 = 0;
  uint32_t m_dwProfileC = 0;          // logon answer 56
  uint32_t m_dwProfileD = 0;          // logon answer 128
  uint8_t m_cbProfileByte132 = 0;
  char m_szAccount[128] = {};         // GBK
  char m_szNickName[128] = {};        // GBK
  char m_szPassword[33] = {};         // MD5 digest, lowercase hex
  char m_szText64[32] = {};           // logon answer texts at 64 and 96
  char m_szText96[32] = {};
  char m_szItemText9[32] = {};        // logon answer items 9 and 301
  char m_szItemText301[32] = {};
  CMD_GP_GetGamResult m_GameResult{};  // the second profile block (main 21, sub 113)
  int32_t m_lGold = 0;
  uint32_t m_dwRememberedUserID = 0;
  int32_t m_lCredit = 0;
  std::string m_strThirdLoginText;

  CGamePlayer(const CGamePlayer&) = delete;
  CGamePlayer& operator=(const CGamePlayer&) = delete;

 private:
  CGamePlayer();
  void Clear();
  bool ConnectLoginServer();
  void SendAccountLogon(const std::string& account, const std::string& passwordDigest);
  void SendGuestRegistration();
};
