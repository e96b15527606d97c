// The exchange data: the prize-exchange catalogue of the remote configuration (lottery
// price, traffic packages by operator, chips, privileges and charge cards bought with
// credit). The exchange screens read it; it is emptied on logout.
//
// Threads: main thread only.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "base/CNotification.h"

// "TrafficConfig" entry.
struct tagTrafficItem {
  int operatorId = 0;  // 0, 1 or 2: the list it belongs to
  int itemId = 0;
  int traffic = 0;
  int price = 0;
};

// "RedeemChipsConfig" entry.
struct tagRedeemChipsItem {
  int id = 0;
  int credit = 0;
  int chips = 0;
};

// "RedeemPrivligegConfig" entry.
struct tagRedeemPrivilegeItem {
  int id = 0;
  int propId = 0;
  std::string title;
  int price = 0;    // "nPrice"
  int payType = 0;  // "nPayType"
  int imgId = 0;    // "ImgID"
};

// "RedeemChargeCardConfig" entry.
struct tagRedeemChargeCardItem {
  int id = 0;
  int credit = 0;
  int value = 0;
  int srcPropId = 0;
};

class CExchangeData : public CNotifyMonitor {
 public:
  static constexpr int kOperatorCount = 3;

  static CExchangeData* getInstance();

  // Each takes one array of the configuration answer. The lottery keeps the "Price" of
  // the last entry; the others replace their lists (traffic entries with an operator
  // outside 0..2 are skipped).
  void setLotteryConfig(const rapidjson::Value& array);
  void setTrafficConfig(const rapidjson::Value& array);
  void setRedeemChipsConfig(const rapidjson::Value& array);
  void setRedeemPrivilegeConfig(const rapidjson::Value& array);
  void setRedeemChargeCardConfig(const rapidjson::Value& array);

  int getLotteryPrice() const { return m_lotteryPrice; }
  // The traffic list of operator 0, 1 or 2 (empty for any other operator).
  const std::vector<tagTrafficItem>& getTrafficList(int operatorId) const;
  const std::vector<tagRedeemChipsItem>& getRedeemChipsList() const { return m_redeemChips; }
  const std::vector<tagRedeemPrivilegeItem>& getRedeemPrivilegeList() const {
    return m_redeemPrivileges;
  }
  const std::vector<tagRedeemChargeCardItem>& getRedeemChargeCardList() const {
    return m_redeemChargeCards;
  }

  // Empties every list (EN_NOTIFY_LOGOUT).
  void clear();
  void Notify(CNotification* notification) override;

  // Empties the lists and registers again with the hub (a fixture may have reset it).
  // Test fixtures call it in SetUp/TearDown.
  void ResetForTests();

  CExchangeData(const CExchangeData&) = delete;
  CExchangeData& operator=(const CExchangeData&) = delete;

 private:
  CExchangeData();
  ~CExchangeData() override;

  int m_lotteryPrice = 0;
  std::vector<tagTrafficItem> m_traffic[kOperatorCount];
  std::vector<tagRedeemChipsItem> m_redeemChips;
  std::vector<tagRedeemPrivilegeItem> m_redeemPrivileges;
  std::vector<tagRedeemChargeCardItem> m_redeemChargeCards;
};
