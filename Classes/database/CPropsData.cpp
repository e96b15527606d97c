/*
 * Answers questions about props by searching two lists from front to back: what the player holds,
 * and the configuration that describes props. Both lists are replaced whole when new data is
 * handed in, so nothing is merged with older entries. requestProps fills neither of them; the
 * answer has to come in through setUserProps. A logout notification empties both lists but leaves
 * the two stored time values as they are.
 */
#include "database/CPropsData.h"

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/SafeFormat.h"
#include "database/CGamePlayer.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "protocol/CPureNetOutMessage.h"

namespace {

// The language text with the amount filled in; a text that is not a one-integer format
// is shown as it stands (it never reaches printf).
std::string FormatAmount(const char* key, long long amount) {
  const std::string text = CGlobal::getInstance()->GetText(key);
  std::string out;
  if (FormatIntegers(text, {amount}, out)) return out;
  engine::log("props: language text %s is not a one-integer format", key);
  return text;
}

}  // namespace

CPropsData* CPropsData::getInstance() {
  static CPropsData* data = new CPropsData();
  return data;
}

CPropsData::CPropsData() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGOUT, this); }

CPropsData::~CPropsData() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LOGOUT, this);
}

void CPropsData::ResetForTests() {
  CPropsData* d = getInstance();
  d->clearUserProps();
  d->m_lCurrentTimeSecond = 0;
  d->m_lVipTimeSeconds = 0;
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGOUT, d);
}

void CPropsData::requestProps() {
  (new net_send::CPureNetOutMessage<203, 2>())->SendSelfToNetwork();
}

void CPropsData::clearUserProps() {
  m_vecUserProps.clear();
  m_vecPropConfig.clear();
}

bool CPropsData::containProps(int propId) const {
  for (const tagUserRes& prop : m_vecUserProps) {
    if (prop.nResID == propId) return true;
  }
  return false;
}

int CPropsData::getPropsRemainTimes(int propId) const {
  // Credit is kept by CGamePlayer, so it is answered before the search, and an entry with id 23 in
  // the list would have no effect here.
  if (propId == kPropCredit) return CGamePlayer::getInstance()->m_lCredit;
  for (const tagUserRes& prop : m_vecUserProps) {
    if (prop.nResID == propId) return prop.nTime;
  }
  return 0;
}

tagPropConfig CPropsData::getPropDescription(int propId) const {
  for (const tagPropConfig& config : m_vecPropConfig) {
    if (config.nPropID == propId) return config;
  }
  return tagPropConfig();
}

std::string CPropsData::GetPropNameByType(int type, int amount) const {
  switch (type) {
    case 0:
      // Chips are shown in units of 10000 and the division drops the remainder: 50000 is shown as
      // 5, and 9999 as 0.
      return FormatAmount("NL_Chips", amount / 10000);
    case 5:
      return FormatAmount("PropName_VIP", amount);
    case 6:
      return FormatAmount("PropName_BUGLE", amount);
    default:
      return CGlobal::getInstance()->GetText("NL_Chips");
  }
}

void CPropsData::setPropsConfigList(const rapidjson::Value& array) {
  if (!array.IsArray()) return;
  m_vecPropConfig.clear();
  for (const rapidjson::Value& item : array.GetArray()) {
    tagPropConfig config;
    // An element that is not an object still gets a record with default values, so record
    // positions match those of the array. Such a record has id 0 and is what a search for id 0 may
    // return.
    if (item.IsObject()) {
      config.nPropType = engine::jsonInt(item, "PropType");
      config.nPropID = engine::jsonInt(item, "PropID");
      config.nUtp = engine::jsonInt(item, "utp");
      config.bYuxian = engine::jsonBool(item, "yuxian");
      config.nTaskID = engine::jsonInt(item, "TaskID");
      config.strPropName = engine::jsonString(item, "PropName");
      config.strDescription = engine::jsonString(item, "Description");
      config.strWhen = engine::jsonString(item, "when");
    }
    m_vecPropConfig.push_back(config);
  }
}

void CPropsData::Notify(CNotification* notification) {
  if (notification != nullptr && notification->id == EN_NOTIFY_LOGOUT) clearUserProps();
}
