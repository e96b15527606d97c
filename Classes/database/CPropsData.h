// The player's props as the room server last sent them (main 203, sub 102) and the
// props configuration of the remote configuration ("PropConfig").
//
// Threads: main thread only. Created on first use and never destroyed; it listens to
// EN_NOTIFY_LOGOUT (clearUserProps). ResetForTests() empties everything and registers
// the listener again (call it after resetting the hub).
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CNotification.h"

// One prop of the player.
struct tagUserRes {
  int32_t nResID = 0;  // prop id
  int32_t nTime = 0;   // remaining time or amount
};

// One "PropConfig" entry of the remote configuration.
struct tagPropConfig {
  int32_t nPropType = 0;       // "PropType"
  int32_t nPropID = 0;         // "PropID"
  int32_t nUtp = 0;            // "utp"
  bool bYuxian = false;        // "yuxian"
  int32_t nTaskID = 0;         // "TaskID"
  std::string strPropName;     // "PropName"
  std::string strDescription;  // "Description"
  std::string strWhen;         // "when"
};

class CPropsData : public CNotifyMonitor {
 public:
  // Prop ids with a meaning in the client.
  static constexpr int kPropVIP = 2;
  static constexpr int kPropCredit = 23;  // not a list entry: the player's credit
  static constexpr int kPropCardRecorder = 24;
  static constexpr int kPropHorn = 224;

  static CPropsData* getInstance();
  static void ResetForTests();

  // Sends the props request (main 203, sub 2, no body).
  void requestProps();
  // Empties the user props and the props configuration.
  void clearUserProps();
  // Replaces the user props (the props answer).
  void setUserProps(const std::vector<tagUserRes>& props) { m_vecUserProps = props; }
  const std::vector<tagUserRes>& getUserProps() const { return m_vecUserProps; }

  bool containProps(int propId) const;
  // Credit for id 23; otherwise nTime of the first prop with the id, 0 without one.
  int getPropsRemainTimes(int propId) const;
  bool isVIP() const { return containProps(kPropVIP); }
  int getVipRemainTimes() const { return getPropsRemainTimes(kPropVIP); }
  bool isHasJPQ() const { return containProps(kPropCardRecorder); }
  bool OnUserCanUsesHorn() const { return getPropsRemainTimes(kPropHorn) > 0; }
  int getHornNumber() const { return getPropsRemainTimes(kPropHorn); }

  void setCurrentTimeSecond(long seconds) { m_lCurrentTimeSecond = seconds; }
  long getCurrentTimeSecond() const { return m_lCurrentTimeSecond; }
  void setCurrVipTimeSeds(long seconds) { m_lVipTimeSeconds = seconds; }
  long getCurrVipTimeSeds() const { return m_lVipTimeSeconds; }

  // A copy of the first configuration record with that "PropID"; all empty without one.
  tagPropConfig getPropDescription(int propId) const;
  // Display text of an amount of a prop type (UTF-8, from the language table).
  std::string GetPropNameByType(int type, int amount) const;
  // One record per element of the array; a value that is not an array changes nothing.
  void setPropsConfigList(const rapidjson::Value& array);
  const std::vector<tagPropConfig>& getPropsConfigList() const { return m_vecPropConfig; }

  // EN_NOTIFY_LOGOUT.
  void Notify(CNotification* notification) override;

  CPropsData(const CPropsData&) = delete;
  CPropsData& operator=(const CPropsData&) = delete;

 private:
  CPropsData();
  ~CPropsData() override;

  std::vector<tagUserRes> m_vecUserProps;
  std::vector<tagPropConfig> m_vecPropConfig;
  long m_lCurrentTimeSecond = 0;
  long m_lVipTimeSeconds = 0;
};
