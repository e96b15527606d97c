/*
 * Keeps the remote configuration and the login and game bonus state of the current session.
 * Requests are filled from a WebAction and handed to CHTTPRequest; the answers come back later
 * through the message center into Notify, which passes each to its own parser. The parsers store
 * values here or hand whole sections to the shop, exchange, task and props data, and the bonus
 * parsers then post a notification telling the listeners what is ready. A bonus status has to be
 * answered before the login bonus itself can be requested. Logout clears the session's state
 * through initData.
 */
#include "web/data/CGameConfig.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "base/CMessageCenter.h"
#include "base/Utils.h"
#include "database/CExchangeData.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CShopData.h"
#include "database/CTaskData.h"
#include "database/ConfigFace.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"

namespace {

// Used for registering, unregistering and the test reset, so the three cannot drift apart. A new
// id also needs a case in Notify, or its answer falls into the default branch and does nothing.
constexpr EN_NOTIFY_ID kListenedIds[] = {
    EN_NOTIFY_WEB_GET_CONFIG,        EN_NOTIFY_WEB_LOGIN_BONUS_STATUS, EN_NOTIFY_WEB_LOGIN_BONUS,
    EN_NOTIFY_WEB_GAME_BONUS_STATUS, EN_NOTIFY_WEB_GAME_BONUS,         EN_NOTIFY_WEB_SHARE_COMPLETED,
    EN_NOTIFY_LOGOUT,
};

// Answers that say the bonus was already taken or is not offered.
bool IsBonusRefused(int errorCode) { return errorCode == 110 || errorCode == 111; }

// Sends no data; `size` is used as a small state code, not as a length. For the login bonus 0
// means nothing to collect, 1 that the count is known and 2 that the items are loaded.
void Post(EN_NOTIFY_ID id, unsigned int size) {
  CMessageCenter::SendNotify(CNotification::Create(id, nullptr, false, size));
}

// Cannot tell a missing member from a real value. Where that difference matters, as for the
// player's wealth, HasInt is asked first.
int Int(const rapidjson::Value& object, const char* key) {
  return CHTTPRequest::GetIntFromJsonByKey(object, key);
}
std::string Text(const rapidjson::Value& object, const char* key) {
  return CHTTPRequest::GetStringFromJsonByKey(object, key);
}

// "a|b" of a bonus status: b - a, or false when the text has fewer than two parts.
bool RemainingFromStatus(const std::string& text, int& remaining) {
  std::vector<std::string> parts;
  // "1|3" gives 2, and "3|3" gives 0. Parts after the second are ignored, and atoi reads text
  // without a leading number as 0. On false, `remaining` keeps the caller's value.
  if (SplitString(text, parts, '|') < 2) return false;
  remaining = std::atoi(parts[1].c_str()) - std::atoi(parts[0].c_str());
  return true;
}

// The object test comes first because FindMember requires an object. IsInt accepts only whole
// numbers within the range of int, so "5" in quotes, 1.5 or 3000000000 count as absent.
bool HasInt(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return false;
  const auto it = object.FindMember(key);
  return it != object.MemberEnd() && it->value.IsInt();
}

// The player's chips and credit from a bonus answer. A member that is missing (an error
// answer) leaves the value as it is rather than zeroing the player's wealth.
void TakeWealth(const rapidjson::Value& answer) {
  CGamePlayer* player = CGamePlayer::getInstance();
  // Chips and credit are checked separately, so an answer with just one of them updates that one.
  if (HasInt(answer, "Chips")) player->m_lGold = Int(answer, "Chips");
  if (HasInt(answer, "Credit")) player->m_lCredit = Int(answer, "Credit");
}

// `vipFree` and `hide` arrive as numbers; anything but 0 counts as true.
ConfigFace ReadFace(const rapidjson::Value& e) {
  ConfigFace face;
  face.faceId = Int(e, "FaceID");
  face.propId0 = Int(e, "PropID_0");
  face.chips0 = Int(e, "Chips_0");
  face.propId1 = Int(e, "PropID_1");
  face.chips1 = Int(e, "Chips_1");
  face.vipFree = Int(e, "VipFree") != 0;
  face.path = Text(e, "Path");
  face.hide = Int(e, "Hide") != 0;
  return face;
}

}  // namespace

// Created on the first call, and nothing is heard before that, because the constructor does the
// registering. The object is not deleted at program exit, so its destructor does not run against a
// message center that may already be gone.
CGameConfig* CGameConfig::getInstance() {
  static CGameConfig* instance = new CGameConfig();
  return instance;
}

CGameConfig::CGameConfig() {
  for (EN_NOTIFY_ID id : kListenedIds) CMessageCenter::getInstance()->AddListenner(id, this);
}

// Without this the message center would keep a pointer to a destroyed object.
CGameConfig::~CGameConfig() {
  for (EN_NOTIFY_ID id : kListenedIds) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

// initData leaves the auto-login setting alone, as it should survive a logout, so the reset
// restores it separately.
void CGameConfig::ResetForTests() {
  initData();
  m_autoLogin = true;
  CGameConfigFlags::getInstance()->ResetForTests();
  // The fixture may have reset the hub: register again, without a duplicate entry.
  CMessageCenter* hub = CMessageCenter::getInstance();
  // Two entries for one id would have every answer parsed twice and its ready notification posted
  // twice.
  for (EN_NOTIFY_ID id : kListenedIds) {
    if (hub->ListenerCount(id) > 0) hub->RemoveListenner(id, this);
    hub->AddListenner(id, this);
  }
}

// Runs on logout, so the next player does not see the previous one's bonuses. Indexes and the
// quick pay id go to -1, since 0 could be a real value. With the login count at 0,
// requestLoginBonusConfig reports "nothing" until a new status arrives.
void CGameConfig::initData() {
  m_guideState = 0;
  m_recommendEnabled = true;
  m_payModel.clear();
  m_quickPayId = -1;
  m_loginBonusItems.clear();
  m_gameBonusItems.clear();
  m_configTime = 0;
  m_roomInfos.clear();
  m_loginBonusCount = 0;
  m_loginBonusIndex = -1;
  m_gameBonusCount = 0;
  m_gameBonusIndex = -1;
  m_upgradeWay = 0;
  CGameConfigFlags::getInstance()->resetOnLogout();
}

// ---- Requests ---------------------------------------------------------------------------

void CGameConfig::requestConfig(const std::string& versionName, const std::string& channelId) {
  // When no reload is due nothing is sent and nothing is posted, so a caller must not wait for an
  // answer.
  if (!needReloadConfig()) return;
  const WebAction& action = web_action::kGetConfig;
  CHTTPRequest::getInstance()->SendAction(
      action, FormatWebParameters(action.format, versionName.c_str(), channelId.c_str()));
}

// A negative `serverId` means the format has no server parameter. It must agree with the format,
// as the arguments would otherwise shift: user 7, session "ab", server -1 and kind 2 give
// "userID=7&sessionID=ab&kindID=2", while server 12 needs the format with "serverid=%d" before the
// kind.
std::string CGameConfig::userSessionParameters(const char* format, int serverId,
                                               int kindId) const {
  // The formats use %d, so the id is passed as exactly an int.
  const int userId = static_cast<int>(CGamePlayer::getInstance()->CurrentUserID());
  const std::string& session = CHTTPRequest::getInstance()->GetSessionValue();
  if (serverId < 0) return FormatWebParameters(format, userId, session.c_str(), kindId);
  return FormatWebParameters(format, userId, session.c_str(), serverId, kindId);
}

void CGameConfig::requestLoginBonusStatus() {
  const WebAction& action = web_action::kGetLoginBonusStatus;
  CHTTPRequest::getInstance()->SendAction(action,
                                          userSessionParameters(action.format, -1, kClassicKindId));
}

void CGameConfig::requestLoginBonusConfig() {
  // Without a bonus left, the listeners get the same code 0 as for a refused bonus, and no request
  // is made. This also covers a negative count.
  if (m_loginBonusCount < 1) {
    Post(EN_NOTIFY_LOGIN_BONUS_READY, 0);
    return;
  }
  const WebAction& action = web_action::kGetLoginBonus;
  CHTTPRequest::getInstance()->SendAction(action,
                                          userSessionParameters(action.format, -1, kClassicKindId));
}

void CGameConfig::requestGameBonusStatus(int kindId) {
  // In guide mode the call ends silently: no request and no notification.
  if (isGuideMode()) return;
  const WebAction& action = web_action::kGetGameBonusStatus;
  CHTTPRequest::getInstance()->SendAction(
      action, userSessionParameters(action.format, CurrentRoomServerId(), kindId));
}

// Unlike the login bonus, this does not look at the stored count; the refusal codes in the answer
// cover the case of nothing left.
void CGameConfig::requestGameBonus(int kindId) {
  if (isGuideMode()) return;
  const WebAction& action = web_action::kGetGameBonus;
  CHTTPRequest::getInstance()->SendAction(
      action, userSessionParameters(action.format, CurrentRoomServerId(), kindId));
}

// Gives 0 outside a room, not a negative number: userSessionParameters would take -1 as "no server
// parameter" and choose the wrong argument list for the game bonus formats.
int CGameConfig::CurrentRoomServerId() {
  const tagGameServer* room = CLandlordGame::Game()->CurRoom();
  return room != nullptr ? room->wServerID : 0;
}

// ---- Answers ----------------------------------------------------------------------------

void CGameConfig::Notify(CNotification* notification) {
  if (notification == nullptr) return;
  // Handled before the data check, because a logout needs no document to clear the state.
  if (notification->id == EN_NOTIFY_LOGOUT) {
    initData();
    return;
  }
  if (notification->data == nullptr) {
    engine::log("CGameConfig: answer %d without a document, ignored", notification->id);
    return;
  }
  // The cast is unchecked: it relies on the web ids in kListenedIds being posted with a
  // JsonDocument. An id with another kind of data must be handled above this line, as the logout
  // is.
  const auto& answer = *static_cast<const engine::JsonDocument*>(notification->data);
  if (!answer.IsObject()) {
    engine::log("CGameConfig: answer %d is not a JSON object, ignored", notification->id);
    return;
  }
  switch (notification->id) {
    case EN_NOTIFY_WEB_GET_CONFIG:
      analysisConfig(answer);
      break;
    case EN_NOTIFY_WEB_LOGIN_BONUS_STATUS:
      analysisLoginBonusStatus(answer);
      break;
    case EN_NOTIFY_WEB_LOGIN_BONUS:
      analysisLoginBonus(answer);
      break;
    case EN_NOTIFY_WEB_GAME_BONUS_STATUS:
      analysisGameBonusStatus(answer);
      break;
    case EN_NOTIFY_WEB_GAME_BONUS:
      analysisGameBonus(answer);
      break;
    default:  // the share answer needs nothing here
      break;
  }
}

// A missing array leaves the data loaded earlier in place, while the single values, such as the
// pay model and room address, are overwritten by every answer.
void CGameConfig::analysisConfig(const rapidjson::Value& answer) {
  CGameConfigFlags* flags = CGameConfigFlags::getInstance();
  // Set before the face section below, which is read only if isShowScore() agrees.
  flags->setShowScore(true);
  m_recommendEnabled = Int(answer, "EnableRecommend") != 0;
  m_payModel = Text(answer, "PayModel");
  m_quickPayId = Int(answer, "QuicklyPayID");
  flags->setRoomAddress(Text(answer, "roomaddress"));

  if (const auto* a = engine::jsonArray(answer, "PropConfig")) {
    CPropsData::getInstance()->setPropsConfigList(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "LotteryConfig")) {
    CExchangeData::getInstance()->setLotteryConfig(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "ShopConfig")) {
    CShopData::getInstance()->setShopConfigList(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "FaceConfig"); a && isShowScore()) {
    analysisFaceConfig(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "TaskConfig")) {
    CTaskData::getInstance()->TaskInfoJsonArrayParser(*a);
  }
  // Keys are matched letter by letter, so this one and "RedeemPrivligegConfig" must keep the
  // spelling used in the answer; a changed key would find nothing and skip the section without a
  // log line.
  if (const auto* a = engine::jsonArray(answer, "LucklyWheelConfig")) {
    CTaskData::getInstance()->LuckyWheelInfoJsonArrayParser(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "TrafficConfig")) {
    CExchangeData::getInstance()->setTrafficConfig(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "RedeemChipsConfig")) {
    CExchangeData::getInstance()->setRedeemChipsConfig(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "RedeemPrivligegConfig")) {
    CExchangeData::getInstance()->setRedeemPrivilegeConfig(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "RedeemChargeCardConfig")) {
    CExchangeData::getInstance()->setRedeemChargeCardConfig(*a);
  }
  if (const auto* a = engine::jsonArray(answer, "RoomDescription")) {
    analysisRoomDescription(*a);
  }
  // An empty address makes the next read fall back to the main configuration.
  flags->setLoginSvrAddrPort(Text(answer, "LoginLBInfo"));
  m_upgradeWay = Int(answer, "UpgradeWay");

  // Set after the sections have been handed out, in whole seconds, and back to 0 on logout.
  m_configTime = static_cast<int>(std::time(nullptr));
  engine::log("time:%d", m_configTime);
}

// Builds the complete list first and hands it over in one call. An empty array therefore passes on
// an empty list, and bad entries are left out without losing the rest.
void CGameConfig::analysisFaceConfig(const rapidjson::Value& array) {
  std::vector<ConfigFace> faces;
  for (const rapidjson::Value& e : array.GetArray()) {
    if (e.IsObject()) {
      faces.push_back(ReadFace(e));
    } else {
      engine::log("CGameConfig: FaceConfig entry is not an object, skipped");
    }
  }
  CShopData::getInstance()->setFaceConfigList(std::move(faces));
}

// Replaces the old list entirely; an empty array leaves no descriptions.
void CGameConfig::analysisRoomDescription(const rapidjson::Value& array) {
  m_roomInfos.clear();
  for (const rapidjson::Value& e : array.GetArray()) {
    if (!e.IsObject()) {
      engine::log("CGameConfig: RoomDescription entry is not an object, skipped");
      continue;
    }
    m_roomInfos.push_back({Int(e, "ServerID"), Text(e, "Description"), Text(e, "ImgPath")});
  }
}

// The search runs to the end, so with two entries for one server the later one wins. An unknown id
// gives a default-constructed info, and the caller receives a copy that stays valid after the next
// reload.
tagGameRoomInfo CGameConfig::getRoomInfoByID(int serverId) const {
  tagGameRoomInfo found;
  for (const tagGameRoomInfo& info : m_roomInfos) {
    if (info.serverId == serverId) found = info;
  }
  return found;
}

// Shared by both bonuses. The old items go first, so an object without "BonusItems" leaves an
// empty list together with the new index.
void CGameConfig::readBonusItems(const rapidjson::Value& data, std::vector<tagBonusItem>& items,
                                 int& index) {
  items.clear();
  index = Int(data, "Index");
  if (const auto* list = engine::jsonArray(data, "BonusItems")) {
    for (const rapidjson::Value& e : list->GetArray()) {
      if (!e.IsObject()) continue;
      tagBonusItem item;
      item.name = Text(e, "Name");
      item.propType = Int(e, "PropType");
      item.image = Text(e, "Image");
      items.push_back(std::move(item));
    }
  }
}

void CGameConfig::analysisLoginBonusStatus(const rapidjson::Value& answer) {
  int remaining = 0;
  // An unreadable status keeps the old count and posts nothing. "1|3" stores 2 and posts code 1.
  if (!RemainingFromStatus(Text(answer, "Data"), remaining)) return;
  m_loginBonusCount = remaining;
  Post(EN_NOTIFY_LOGIN_BONUS_READY, 1);
}

void CGameConfig::analysisLoginBonus(const rapidjson::Value& answer) {
  if (IsBonusRefused(Int(answer, "ErrorCode"))) {
    Post(EN_NOTIFY_LOGIN_BONUS_READY, 0);
    return;
  }
  // Count and wealth are taken before "Data" is looked for, so they are updated even when the
  // answer brings no items; in that case no notification follows.
  m_loginBonusCount = Int(answer, "RemainCount");
  TakeWealth(answer);
  const rapidjson::Value* data = engine::jsonObject(answer, "Data");
  if (data == nullptr) return;
  readBonusItems(*data, m_loginBonusItems, m_loginBonusIndex);
  // Posted last, so that listeners reading the items and index find the new ones.
  Post(EN_NOTIFY_LOGIN_BONUS_READY, 2);
}

void CGameConfig::analysisGameBonusStatus(const rapidjson::Value& answer) {
  const std::string text = Text(answer, "Data");
  // An empty text is passed over quietly, while a text that cannot be split is logged; both keep
  // the old count.
  if (text.empty()) return;
  int remaining = 0;
  if (!RemainingFromStatus(text, remaining)) {
    engine::log("analysisGameBonusStatus failure!!! receiveData:%s", text.c_str());
    return;
  }
  m_gameBonusCount = remaining;
  Post(EN_NOTIFY_GAME_BONUS_STATUS, 1);
}

// Takes no remaining count from the answer, unlike the login bonus; m_gameBonusCount changes with
// the next status answer.
void CGameConfig::analysisGameBonus(const rapidjson::Value& answer) {
  if (IsBonusRefused(Int(answer, "ErrorCode"))) {
    Post(EN_NOTIFY_GAME_BONUS_CONFIG, 0);
    return;
  }
  TakeWealth(answer);
  const rapidjson::Value* data = engine::jsonObject(answer, "Data");
  if (data == nullptr) return;
  readBonusItems(*data, m_gameBonusItems, m_gameBonusIndex);
  // Here code 1 means the items are loaded, where the login bonus uses 2, because the game bonus
  // status is posted under an id of its own.
  Post(EN_NOTIFY_GAME_BONUS_CONFIG, 1);
}
