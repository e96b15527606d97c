// The remote configuration: what the web service tells the client about itself (features,
// payment settings, the login server address, room descriptions), loaded once per login
// session with "getconfig" and dropped on logout; its tables go to the data holders that
// own them. It also runs the daily login bonus and the table's bonus box queries.
//
// The values the lower layers need (show scores, room address, voice-pack choice, guide
// mode, VIP marks, login server address) live in database/CGameConfigFlags.h, which the
// session, the handlers and the data holders use directly; the accessors here forward
// to it.
//
// Threads: main thread only.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CNotification.h"
#include "database/CGameConfigFlags.h"
#include "web/data/tagBonusItem.h"
#include "web/data/tagGameRoomInfo.h"

class CGameConfig : public CNotifyMonitor {
 public:
  // The game kind of the classic game, sent with the login bonus queries.
  static constexpr int kClassicKindId = 203;

  static CGameConfig* getInstance();

  // Sends "getconfig" while the configuration is not loaded.
  void requestConfig(const std::string& versionName, const std::string& channelId);
  bool needReloadConfig() const { return m_configTime == 0; }

  bool isShowScore() const { return CGameConfigFlags::getInstance()->isShowScore(); }
  const std::string& getLoginSvrAddrPort() {
    return CGameConfigFlags::getInstance()->getLoginSvrAddrPort();
  }
  void setLoginSvrAddrPort(const std::string& address) {
    CGameConfigFlags::getInstance()->setLoginSvrAddrPort(address);
  }

  void requestLoginBonusStatus();
  void requestLoginBonusConfig();
  void requestGameBonusStatus(int kindId);
  void requestGameBonus(int kindId);

  // The description of a room server (the last one when several match); server id 0 and
  // empty texts without a match.
  tagGameRoomInfo getRoomInfoByID(int serverId) const;

  // Back to the defaults (logout). The auto-login flag and the login server address stay.
  void initData();

  // Dispatches the web answers and EN_NOTIFY_LOGOUT.
  void Notify(CNotification* notification) override;

  // Shared with the lower layers (see the top of this file).
  bool isGuideMode() const { return CGameConfigFlags::getInstance()->isGuideMode(); }
  void setGuideMode(bool on) { CGameConfigFlags::getInstance()->setGuideMode(on); }
  uint8_t getVoicePackChoice() const {
    return CGameConfigFlags::getInstance()->getVoicePackChoice();
  }
  void setVoicePackChoice(uint8_t choice) {
    CGameConfigFlags::getInstance()->setVoicePackChoice(choice);
  }
  const std::string& getRoomAddress() const {
    return CGameConfigFlags::getInstance()->getRoomAddress();
  }
  bool isVipSeen() const { return CGameConfigFlags::getInstance()->isVipSeen(); }
  void setVipSeen(bool on) { CGameConfigFlags::getInstance()->setVipSeen(on); }
  bool isVipNoticePending() const { return CGameConfigFlags::getInstance()->isVipNoticePending(); }
  void setVipNoticePending(bool on) { CGameConfigFlags::getInstance()->setVipNoticePending(on); }

  // Values of the answer.
  int getGuideState() const { return m_guideState; }
  void setGuideState(int state) { m_guideState = state; }
  bool isRecommendEnabled() const { return m_recommendEnabled; }
  const std::string& getPayModel() const { return m_payModel; }
  int getQuickPayId() const { return m_quickPayId; }
  const std::vector<tagBonusItem>& getLoginBonusItems() const { return m_loginBonusItems; }
  const std::vector<tagBonusItem>& getGameBonusItems() const { return m_gameBonusItems; }
  int getConfigTime() const { return m_configTime; }
  const std::vector<tagGameRoomInfo>& getRoomInfos() const { return m_roomInfos; }
  int getLoginBonusCount() const { return m_loginBonusCount; }
  int getLoginBonusIndex() const { return m_loginBonusIndex; }
  int getGameBonusCount() const { return m_gameBonusCount; }
  int getGameBonusIndex() const { return m_gameBonusIndex; }
  bool isAutoLogin() const { return m_autoLogin; }
  void setAutoLogin(bool on) { m_autoLogin = on; }
  int getUpgradeWay() const { return m_upgradeWay; }

  // Defaults of construction, the auto-login flag set again and the shared values
  // reset. Test fixtures call it in SetUp/TearDown.
  void ResetForTests();

  CGameConfig(const CGameConfig&) = delete;
  CGameConfig& operator=(const CGameConfig&) = delete;

 private:
  CGameConfig();
  ~CGameConfig() override;

  void analysisConfig(const rapidjson::Value& answer);
  void analysisLoginBonusStatus(const rapidjson::Value& answer);
  void analysisLoginBonus(const rapidjson::Value& answer);
  void analysisGameBonusStatus(const rapidjson::Value& answer);
  void analysisGameBonus(const rapidjson::Value& answer);
  void analysisRoomDescription(const rapidjson::Value& array);
  static void analysisFaceConfig(const rapidjson::Value& array);
  static void readBonusItems(const rapidjson::Value& data, std::vector<tagBonusItem>& items,
                             int& index);
  // The server id of the current room, 0 without one.
  static int CurrentRoomServerId();
  std::string userSessionParameters(const char* format, int serverId, int kindId) const;

  int m_guideState = 0;
  bool m_recommendEnabled = true;
  std::string m_payModel;
  int m_quickPayId = -1;
  std::vector<tagBonusItem> m_loginBonusItems;
  std::vector<tagBonusItem> m_gameBonusItems;
  int m_configTime = 0;
  std::vector<tagGameRoomInfo> m_roomInfos;
  int m_loginBonusCount = 0;
  int m_loginBonusIndex = -1;
  int m_gameBonusCount = 0;
  int m_gameBonusIndex = -1;
  bool m_autoLogin = true;
  int m_upgradeWay = 0;
};
