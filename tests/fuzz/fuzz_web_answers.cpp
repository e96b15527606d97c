// Feeds hostile answer bodies to the web client's completion, as the HTTP client calls it
// when a transfer ends with status 2xx, so every answer parser of the client core (the
// remote configuration and the data holders it fills, the bonus answers, the player's
// wealth) runs on the bytes. No socket is opened: the response is built here.
//
// The first byte picks the action of the catalog whose answer id the request carries;
// the rest is the answer body. After delivery the parsed state is read back through the
// accessors the screens use, so a value left half-built shows up too.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "database/CExchangeData.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CShopData.h"
#include "database/CTaskData.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "web/CHTTPRequest.h"
#include "web/WebAction.h"
#include "web/data/CGameConfig.h"

namespace {

namespace fs = std::filesystem;

// A private writable folder, so the key-value store never touches the user's own.
struct Sandbox {
  std::string root;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "fuzz_web_XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    root = pattern + "/";
    engine::setLogSink([](const std::string&) {});  // bad answers are expected and many
    engine::FileUtils::getInstance()->setSearchPaths({root});
    if (!engine::FileUtils::getInstance()->setWritablePath(root + "writable/")) abort();
    engine::KeyValueStore::resetForTests();
    CGlobal::ResetForTests();
    atexit([] {
      std::error_code ignored;
      fs::remove_all(sandbox().root, ignored);
    });
  }
  static Sandbox& sandbox();
};

Sandbox& Sandbox::sandbox() {
  static Sandbox* s = new Sandbox();  // never destroyed: the exit handler uses it
  return *s;
}

void ResetManagers() {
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

// Reads back what the answer left, the way the lobby and table screens do.
void ReadBack() {
  CGameConfig* config = CGameConfig::getInstance();
  for (const tagGameRoomInfo& room : config->getRoomInfos()) {
    (void)config->getRoomInfoByID(room.serverId);
  }
  const int loginIndex = config->getLoginBonusIndex();
  const auto& loginItems = config->getLoginBonusItems();
  if (loginIndex >= 0 && static_cast<size_t>(loginIndex) < loginItems.size()) {
    (void)loginItems[static_cast<size_t>(loginIndex)].name.size();
  }
  (void)config->getLoginSvrAddrPort();
  (void)config->getPayModel();
  (void)CGamePlayer::getInstance()->m_lGold;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sandbox::sandbox();
  if (size < 1) return 0;
  const WebAction& action = web_action::kAllWebActions[data[0] % web_action::kWebActionCount];
  ResetManagers();

  auto request = std::make_shared<engine::HttpRequest>();
  request->url = CHTTPRequest::getInstance()->GetIPPort() + action.action + "?fuzz";
  request->tag = std::to_string(static_cast<int>(action.answer));
  engine::HttpResponse response;
  response.succeeded = true;
  response.statusCode = 200;
  response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  response.request = request;
  CHTTPRequest::getInstance()->onHttpRequestCompleted(response);

  ReadBack();
  // Whatever a handler sent in turn stays unsent: no peer exists here.
  engine::HttpClient::getInstance()->cancelAll();
  return 0;
}
