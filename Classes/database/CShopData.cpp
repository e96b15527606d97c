/*
 * Keeps the shop items and faces in memory and replaces each list whole when its setter is called.
 * Items are parsed here from JSON, while faces arrive ready made. The object registers with the
 * message centre when it is first used, and from then on a logout notification empties both lists.
 */
#include "database/CShopData.h"

#include "base/CMessageCenter.h"
#include "engine/core/Log.h"
#include "web/CHTTPRequest.h"

CShopData* CShopData::getInstance() {
  static CShopData* instance = new CShopData();
  return instance;
}

CShopData::CShopData() { CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_LOGOUT, this); }

CShopData::~CShopData() { CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_LOGOUT, this); }

void CShopData::setShopConfigList(const rapidjson::Value& array) {
  if (!array.IsArray()) {
    engine::log("CShopData: ShopConfig is not an array");
    return;
  }
  // Cleared after the type check, so a value of the wrong type leaves the earlier items in place.
  m_shopItems.clear();
  for (const rapidjson::Value& e : array.GetArray()) {
    if (!e.IsObject()) {
      engine::log("CShopData: ShopConfig entry is not an object, skipped");
      continue;
    }
    tagShopItem item;
    item.propType = CHTTPRequest::GetIntFromJsonByKey(e, "PropType");
    item.propId = CHTTPRequest::GetIntFromJsonByKey(e, "PropID");
    item.price = CHTTPRequest::GetIntFromJsonByKey(e, "Price");
    item.chips = CHTTPRequest::GetIntFromJsonByKey(e, "Chips");
    item.bonus = CHTTPRequest::GetIntFromJsonByKey(e, "Bonus");
    item.credit = CHTTPRequest::GetIntFromJsonByKey(e, "Credit");
    item.show = CHTTPRequest::GetIntFromJsonByKey(e, "Show");
    item.content = CHTTPRequest::GetStringFromJsonByKey(e, "Content");
    m_shopItems.push_back(std::move(item));
  }
}

void CShopData::setFaceConfigList(std::vector<ConfigFace> faces) { m_faces = std::move(faces); }

void CShopData::clear() {
  m_shopItems.clear();
  m_faces.clear();
}

void CShopData::Notify(CNotification* notification) {
  if (notification != nullptr && notification->id == EN_NOTIFY_LOGOUT) clear();
}

void CShopData::ResetForTests() {
  clear();
  CMessageCenter* hub = CMessageCenter::getInstance();
  // Removed before it is added, so a hub that was not reset does not end up with this listener
  // twice.
  if (hub->ListenerCount(EN_NOTIFY_LOGOUT) > 0) hub->RemoveListenner(EN_NOTIFY_LOGOUT, this);
  hub->AddListenner(EN_NOTIFY_LOGOUT, this);
}
