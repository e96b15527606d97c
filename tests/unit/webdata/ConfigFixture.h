// The fixture of the remote configuration's tests: a main configuration in a temporary
// folder that names a loopback web service and a login server, every manager the
// configuration touches reset, and a recorder of what the hub carries.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "database/CExchangeData.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CShopData.h"
#include "database/CTaskData.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"


namespace webdata_test {

constexpr const char* kLoginIp = "10.1.2.3";
constexpr const char* kLoginPort = "9100";

// Keeps the ids and sizes posted under the ids it listens to.
class PostedRecorder : public CNotifyMonitor {
 public:
  explicit PostedRecorder(std::vector<EN_NOTIFY_ID> ids) : ids_(std::move(ids)) {
    for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->AddListenner(id, this);
  }
  ~PostedRecorder() override {
    for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->RemoveListenner(id, this);
  }
  void Notify(CNotification* n) override { posted.emplace_back(n->id, n->size); }

  std::vector<std::pair<EN_NOTIFY_ID, unsigned int>> posted;

 private:
  std::vector<EN_NOTIFY_ID> ids_;
};

// Posts a web answer as the web client does: the parsed document, owned by the
// notification.
inline void PostAnswer(EN_NOTIFY_ID id, const std::string& json) {
  std::unique_ptr<engine::JsonDocument> doc = engine::parseJson(json);
  ASSERT_NE(doc, nullptr) << json;
  CMessageCenter::SendNotify(CNotification::Create(id, doc.release(), true, 0));
}

inline void PostLogout() {
  CMessageCenter::SendNotify(CNotification::Create(EN_NOTIFY_LOGOUT, nullptr, false, 0));
}

class ConfigFixture : public ::testing::Test {
 protected:
  // The port of the web service the main configuration names (nothing listens on 1).
  virtual int WebPort() const { return 1; }

  void WriteMainConfig(int webPort) {
    if (root().empty()) {
      std::string pattern = ::testing::TempDir() + "ddz_webdata_XXXXXX";
      ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
      root() = pattern + "/";
    }
    ASSERT_TRUE(engine::FileUtils::createDirectories(root() + "config"));
    std::ofstream(root() + "config/main_config.xml")
        << "<config>\n"
        << "  <item key=\"webservice_ip\" value=\"127.0.0.1\"/>\n"
        << "  <item key=\"webservice_url\" value=\"127.0.0.1\"/>\n"
        << "  <item key=\"webservice_port\" value=\"" << webPort << "\"/>\n"
        << "  <item key=\"login_ip\" value=\"" << kLoginIp << "\"/>\n"
        << "  <item key=\"login_port\" value=\"" << kLoginPort << "\"/>\n"
        << "</config>\n";
  }

  void SetUp() override {
    WriteMainConfig(WebPort());
    engine::Director::resetForTests();
    engine::FileUtils::getInstance()->setSearchPaths({root()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(root() + "writable/"));
    engine::KeyValueStore::resetForTests();
    engine::KeyValueStore::getInstance()->removeKey(CHTTPRequest::kSessionValueKey);
    CGlobal::ResetForTests();
    ResetManagers();
  }

  void TearDown() override {
    CHTTPRequest::getInstance()->ResetForTests();
    engine::HttpClient::getInstance()->cancelAll();
    ResetManagers();
  }

  static void ResetManagers() {
    CMessageCenter::getInstance()->ResetForTests();
    CHTTPRequest::getInstance()->ResetForTests();
    CGamePlayer::ResetForTests();
    CPropsData::ResetForTests();
    CLandlordGame::ResetForTests();
    CTaskData::getInstance()->ResetForTests();
    CExchangeData::getInstance()->ResetForTests();
    CShopData::getInstance()->ResetForTests();
    CGameConfig::getInstance()->ResetForTests();
  }

  static CGameConfig* config() { return CGameConfig::getInstance(); }

  static std::string& root() {
    static std::string path;
    return path;
  }
};

}  // namespace webdata_test
