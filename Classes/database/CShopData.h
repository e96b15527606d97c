// The shop data: the shop items and the faces on sale from the remote configuration.
// The shop screens read it; it is emptied on logout.
//
// Threads: main thread only.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "base/CNotification.h"
#include "database/ConfigFace.h"

// "ShopConfig" entry.
struct tagShopItem {
  int propType = 0;
  int propId = 0;
  int price = 0;
  int chips = 0;
  int bonus = 0;
  int credit = 0;
  int show = 0;
  std::string content;
};

class CShopData : public CNotifyMonitor {
 public:
  static CShopData* getInstance();

  // Replaces the shop items with one entry per object of the "ShopConfig" array.
  void setShopConfigList(const rapidjson::Value& array);
  // Replaces the faces on sale.
  void setFaceConfigList(std::vector<ConfigFace> faces);

  const std::vector<tagShopItem>& getShopList() const { return m_shopItems; }
  const std::vector<ConfigFace>& getFaceList() const { return m_faces; }

  // Empties both lists (EN_NOTIFY_LOGOUT).
  void clear();
  void Notify(CNotification* notification) override;

  // Empties the lists and registers again with the hub (a fixture may have reset it).
  // Test fixtures call it in SetUp/TearDown.
  void ResetForTests();

  CShopData(const CShopData&) = delete;
  CShopData& operator=(const CShopData&) = delete;

 private:
  CShopData();
  ~CShopData() override;

  std::vector<tagShopItem> m_shopItems;
  std::vector<ConfigFace> m_faces;
};
