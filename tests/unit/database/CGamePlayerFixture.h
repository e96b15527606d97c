// The session fixture shared by the session and login-handler tests: a fresh writable
// folder and store, the shipped configuration, a device host with fixed identifiers, a
// recording prompt, every manager reset, and a recorder of what is posted to the hub
// (outgoing messages are packed into bytes before the network proxy takes them).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../base/TempFolder.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
#include "base/CUserPrompt.h"
#include "base/DeviceBridge.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "web/CHTTPRequest.h"

namespace sessiontest {

using Bytes = std::vector<unsigned char>;

struct SentMsg {
  uint16_t main = 0;
  uint16_t sub = 0;
  Bytes body;  // as packed for the wire, head removed
};

// Answers from fixed tables; a method missing from a table is "not found".
class FakeHost : public CDeviceHost {
 public:
  std::map<std::string, std::string> texts;
  std::map<std::string, int> ints;
  bool CallStaticString(const std::string& method, std::string& out) override {
    auto it = texts.find(method);
    if (it == texts.end()) return false;
    out = it->second;
    return true;
  }
  bool CallStaticInt(const std::string& method, int& out) override {
    auto it = ints.find(method);
    if (it == ints.end()) return false;
    out = it->second;
    return true;
  }
  bool CallStaticVoid(const std::string&, const std::string&,
                      const std::vector<CHostArg>&) override {
    return true;
  }
};

// Listens to the ids it is given; outgoing messages are packed at once, since the proxy
// (registered after this recorder) takes them over right after.
class HubRecorder : public CNotifyMonitor {
 public:
  struct Posted {
    EN_NOTIFY_ID id;
    unsigned int value;
  };
  void Listen(EN_NOTIFY_ID id) { CMessageCenter::getInstance()->AddListenner(id, this); }
  void Notify(CNotification* n) override {
    if (n->id == EN_NOTIFY_OUT_NET_MSG) {
      auto* msg = static_cast<CNetMsg*>(n->data);
      unsigned char buf[CNetMsg::kPacketBufferSize];
      const unsigned int len = msg->PackMsgInto(buf, sizeof(buf));
      SentMsg sent{msg->wMainCmdID, msg->wSubCmdID, {}};
      if (len >= CNetMsg::kHeadSize) sent.body.assign(buf + CNetMsg::kHeadSize, buf + len);
      sent_.push_back(sent);
      return;
    }
    posted_.push_back({n->id, n->size});
  }
  const std::vector<SentMsg>& sent() const { return sent_; }
  std::vector<EN_NOTIFY_ID> ids() const {
    std::vector<EN_NOTIFY_ID> out;
    for (const Posted& p : posted_) out.push_back(p.id);
    return out;
  }
  const std::vector<Posted>& posted() const { return posted_; }
  void Clear() {
    sent_.clear();
    posted_.clear();
  }

 private:
  std::vector<SentMsg> sent_;
  std::vector<Posted> posted_;
};

inline std::string TextAt(const Bytes& body, size_t offset, size_t width) {
  if (offset >= body.size()) return {};
  const size_t n = std::min(width, body.size() - offset);
  const char* p = reinterpret_cast<const char*>(body.data() + offset);
  return std::string(p, strnlen(p, n));
}
template <typename T>
T ValueAt(const Bytes& body, size_t offset) {
  T v{};
  if (offset + sizeof(T) <= body.size()) std::memcpy(&v, body.data() + offset, sizeof(T));
  return v;
}

class SessionFixture : public ::testing::Test {
 protected:
  static constexpr const char* kMac = "02:00:00:aa:bb:cc";
  static constexpr const char* kDeviceId = "865432109876543";
  static constexpr const char* kAndroidId = "9774d56d682e549c";

  void SetUp() override {
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(folder_.path()));
    engine::FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
    engine::KeyValueStore::resetForTests();
    CGlobal::ResetForTests();
    CProtectedStore::ResetForTests();
    auto fake = std::make_unique<FakeHost>();
    host_ = fake.get();
    host_->texts = {{"getWlanMac", kMac},
                    {"getIMEI", kDeviceId},
                    {"getAndroidID", kAndroidId},
                    {"GetChannelId", "1007"}};
    host_->ints = {{"getAPILevel", 23}, {"GetEquipmentType", 2}};
    SetDeviceHost(std::move(fake));
    SetUserPrompt(nullptr);

    engine::Director::resetForTests();
    CMessageCenter::getInstance()->ResetForTests();
    recorder_.Listen(EN_NOTIFY_OUT_NET_MSG);  // before the proxy, see HubRecorder
    CNetProxy::ResetForTests();
    CGameConfigFlags::getInstance()->ResetForTests();
    CGameConfigFlags::getInstance()->setLoginSvrAddrPort("127.0.0.1:9");
    CHTTPRequest::getInstance()->ResetForTests();
    CAppStatus::ResetForTests();
    CGamePlayer::ResetForTests();
  }

  void TearDown() override {
    CNetProxy::ResetForTests();
    CMessageCenter::getInstance()->ResetForTests();
    CNetProxy::ResetForTests();
    CHTTPRequest::getInstance()->ResetForTests();
    CGameConfigFlags::getInstance()->ResetForTests();
    SetDeviceHost(nullptr);
    SetUserPrompt(nullptr);
    CProtectedStore::ResetForTests();
    engine::KeyValueStore::resetForTests();
    engine::Director::resetForTests();
    engine::FileUtils::resetForTests();
    CGlobal::ResetForTests();
  }

  CRecordingUserPrompt* prompt() { return static_cast<CRecordingUserPrompt*>(GetUserPrompt()); }
  CGamePlayer* player() { return CGamePlayer::getInstance(); }

  TempFolder folder_;
  FakeHost* host_ = nullptr;
  HubRecorder recorder_;
};

}  // namespace sessiontest
