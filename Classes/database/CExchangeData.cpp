/*
 * Turns the JSON arrays of the configuration answer into typed lists held by one shared object.
 * Each setter checks the array, reads its entries by key and replaces what was stored, while the
 * getters hand out references to the live lists. A value that is not an array leaves the earlier
 * data in place. The object listens for the logout notice from its construction on, and that
 * notice empties everything.
 */
#include "database/CExchangeData.h"

#include "base/CMessageCenter.h"
#include "engine/core/Log.h"
#include "web/CHTTPRequest.h"

namespace {

// Calls `read` for every object of `array`; false (logged) when it is not an array.
template <typename Read>
bool ForEachEntry(const rapidjson::Value& array, const char* name, Read read) {
  if (!array.IsArray()) {
    engine::log("CExchangeData: %s is not an array", name);
    return false;
  }
  for (const rapidjson::Value& entry : array.GetArray()) {
    if (entry.IsObject()) {
      read(entry);
    } else {
      engine::log("CExchangeData: %s entry is not an object, skipped", name);
    }
  }
  return true;
}

int Int(const rapidjson::Value& entry, const char* key) {
  return CHTTPRequest::GetIntFromJsonByKey(entry, key);
}

// getTrafficList returns a reference, so the answer for an unknown operator needs an object that
// outlives the call.
const std::vector<tagTrafficItem> kNoTraffic;

}  // namespace

CExchangeData* CExchangeData::getInstance() {
  static CExchangeData* instance = new CExchangeData();
  return instance;
}

CExchangeData::CExchangeData() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGOUT, this); }

CExchangeData::~CExchangeData() {
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LOGOUT, this);
}

void CExchangeData::setLotteryConfig(const rapidjson::Value& array) {
  // Each entry overwrites the price, so prices 10 and then 20 leave 20; an empty array keeps the
  // earlier price.
  ForEachEntry(array, "LotteryConfig",
               [this](const rapidjson::Value& e) { m_lotteryPrice = Int(e, "Price"); });
}

void CExchangeData::setTrafficConfig(const rapidjson::Value& array) {
  // These lists are filled in place, so the type must be checked before they are cleared;
  // otherwise a bad answer would wipe the packages already held.
  if (!array.IsArray()) {
    engine::log("CExchangeData: TrafficConfig is not an array");
    return;
  }
  for (auto& list : m_traffic) list.clear();
  ForEachEntry(array, "TrafficConfig", [this](const rapidjson::Value& e) {
    tagTrafficItem item;
    item.operatorId = Int(e, "OperatorID");
    // The operator is an index into m_traffic, so it must be checked before the push_back below.
    if (item.operatorId < 0 || item.operatorId >= kOperatorCount) {
      engine::log("CExchangeData: traffic item of operator %d skipped", item.operatorId);
      return;
    }
    item.itemId = Int(e, "ItemID");
    item.traffic = Int(e, "Traffic");
    item.price = Int(e, "Price");
    m_traffic[item.operatorId].push_back(item);
  });
}

void CExchangeData::setRedeemChipsConfig(const rapidjson::Value& array) {
  // Collected in a local list and moved in at the end, so a value that is not an array leaves the
  // current list untouched. The privilege and charge card setters work the same way.
  std::vector<tagRedeemChipsItem> items;
  if (!ForEachEntry(array, "RedeemChipsConfig", [&items](const rapidjson::Value& e) {
        items.push_back({Int(e, "ID"), Int(e, "Credit"), Int(e, "Chips")});
      })) {
    return;
  }
  m_redeemChips = std::move(items);
}

void CExchangeData::setRedeemPrivilegeConfig(const rapidjson::Value& array) {
  std::vector<tagRedeemPrivilegeItem> items;
  if (!ForEachEntry(array, "RedeemPrivligegConfig", [&items](const rapidjson::Value& e) {
        tagRedeemPrivilegeItem item;
        item.id = Int(e, "ID");
        item.propId = Int(e, "PropID");
        item.title = CHTTPRequest::GetStringFromJsonByKey(e, "Title");
        item.price = Int(e, "nPrice");
        item.payType = Int(e, "nPayType");
        item.imgId = Int(e, "ImgID");
        items.push_back(std::move(item));
      })) {
    return;
  }
  m_redeemPrivileges = std::move(items);
}

void CExchangeData::setRedeemChargeCardConfig(const rapidjson::Value& array) {
  std::vector<tagRedeemChargeCardItem> items;
  if (!ForEachEntry(array, "RedeemChargeCardConfig", [&items](const rapidjson::Value& e) {
        items.push_back({Int(e, "ID"), Int(e, "Credit"), Int(e, "Value"), Int(e, "SrcPropID")});
      })) {
    return;
  }
  m_redeemChargeCards = std::move(items);
}

// The reference shows later changes: a new configuration or a logout alters the list behind it, so
// callers should not keep element pointers or iterators across those.
const std::vector<tagTrafficItem>& CExchangeData::getTrafficList(int operatorId) const {
  if (operatorId < 0 || operatorId >= kOperatorCount) return kNoTraffic;
  return m_traffic[operatorId];
}

void CExchangeData::clear() {
  m_lotteryPrice = 0;
  for (auto& list : m_traffic) list.clear();
  m_redeemChips.clear();
  m_redeemPrivileges.clear();
  m_redeemChargeCards.clear();
}

void CExchangeData::Notify(CNotification* notification) {
  if (notification != nullptr && notification->id == EN_NOTIFY_LOGOUT) clear();
}

void CExchangeData::ResetForTests() {
  clear();
  CMessageCenter* hub = CMessageCenter::getInstance();
  // Removal comes before adding so that a hub that was not reset does not keep a second
  // registration of this object.
  if (hub->ListenerCount(EN_NOTIFY_LOGOUT) > 0) hub->RemoveListenner(EN_NOTIFY_LOGOUT, this);
  hub->AddListenner(EN_NOTIFY_LOGOUT, this);
}
