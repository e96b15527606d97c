#include "LobbyFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
#include "base/DeviceBridge.h"
#include "base/SoundSwitches.h"
#include "base/Utils.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "database/CCardRecordData.h"
#include "database/CGameConfigFlags.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "database/CPropsData.h"
#include "database/CRetData.h"
#include "database/CSystemMsgManager.h"
#include "database/CTaskData.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/KeyValueStore.h"
#include "engine/gfx/ActionManager.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/Layer.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/actions/ArmatureDataManager.h"
#include "engine/ui/BackKeyDispatcher.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/UiInput.h"
#include "lobby/ClientRuntime.h"
#include "lobby/DialogTags.h"
#include "lobby/MessageLayer.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"
#include "web/ui/CDownloadImage.h"

namespace lobbytest {
namespace {

// Device identifiers derived from the test folder, so two test processes never share a
// guest account.
class TestHost : public CDeviceHost {
 public:
  explicit TestHost(const std::string& seed) {
    const std::string digest = getMD5(seed);
    texts_ = {{"getWlanMac", "02:00:" + digest.substr(0, 2) + ":" + digest.substr(2, 2) + ":" +
                                 digest.substr(4, 2) + ":" + digest.substr(6, 2)},
              {"getIMEI", "86" + digest.substr(8, 13)},
              {"getAndroidID", digest.substr(16, 16)},
              {"getVersionName", "1.2.3"},
              {"GetChannelId", "1007"}};
  }
  bool CallStaticString(const std::string& method, std::string& out) override {
    auto it = texts_.find(method);
    if (it == texts_.end()) return false;
    out = it->second;
    return true;
  }
  bool CallStaticInt(const std::string& method, int& out) override {
    if (method == "getAPILevel")
      out = 23;
    else if (method == "GetEquipmentType")
      out = 2;
    else
      return false;
    return true;
  }
  bool CallStaticVoid(const std::string&, const std::string&,
                      const std::vector<CHostArg>&) override {
    return true;
  }

 private:
  std::map<std::string, std::string> texts_;
};

void ResetEngineAndHub() {
  StopClientRuntimeForTests();
  engine::HttpClient::getInstance()->cancelAll();
  if (engine::ui::TextField* field = engine::ui::TextField::focused()) field->didNotSelectSelf();
  engine::Director::resetForTests();
  engine::ActionManager::resetForTests();
  engine::Layer::setInputHook(nullptr);
  engine::ui::TouchDispatcher::resetForTests();
  engine::ui::BackKeyDispatcher::resetForTests();
  engine::ArmatureDataManager::resetForTests();
  engine::SpriteFrameCache::resetForTests();
  engine::TextureCache::resetForTests();
  engine::FontCache::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
  CNetProxy::ResetForTests();
  CHTTPRequest::getInstance()->ResetForTests();
  CDownloadImage::getInstance()->ResetForTests();
}

}  // namespace

// ---- Recorder ---------------------------------------------------------------------------

void Recorder::Listen(EN_NOTIFY_ID id) {
  ids_.push_back(id);
  CMessageCenter::getInstance()->AddListenner(id, this);
}

Recorder::~Recorder() {
  for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

void Recorder::Notify(CNotification* n) { seen_.emplace_back(n->id, n->size); }

int Recorder::Count(EN_NOTIFY_ID id) const {
  return static_cast<int>(
      std::count_if(seen_.begin(), seen_.end(), [id](const auto& s) { return s.first == id; }));
}

unsigned Recorder::LastSize(EN_NOTIFY_ID id) const {
  for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
    if (it->first == id) return it->second;
  }
  return 0;
}

// ---- Client -----------------------------------------------------------------------------

void LobbyClientTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_FALSE(folder_.path().empty());
  ResetEngineAndHub();

  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
  files->setWritablePath(folder_.path() + "/client/");
  engine::KeyValueStore::resetForTests();
  CGlobal::ResetForTests();
  CGlobal* global = CGlobal::getInstance();
  global->SetMainConfig("webservice_ip", "127.0.0.1");
  global->SetMainConfig("webservice_url", "127.0.0.1");
  global->SetMainConfig("webservice_port", std::to_string(WebPort()));
  CProtectedStore::ResetForTests();
  SetDeviceHost(std::make_unique<TestHost>(folder_.path()));

  CGameConfigFlags::getInstance()->ResetForTests();
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort("127.0.0.1:" + std::to_string(LoginPort()));
  NetSettings net;
  net.retryIntervalSeconds = 1.0;
  net.idleIntervalSeconds = 0.2;
  CNetProxy::getInstance()->SetSettings(net);
  CHTTPRequest::getInstance()->ResetForTests();
  CLandlordGame::ResetForTests();
  CPropsData::ResetForTests();
  CSystemMsgManager::ResetForTests();
  CTaskData::getInstance()->ResetForTests();
  CRetData::ResetForTests();
  CCardRecordData::getInstance()->ResetForTests();
  CAppStatus::ResetForTests();
  CGamePlayer::ResetForTests();
  CGameConfig::getInstance()->ResetForTests();
  ResetSoundSwitchesForTests();
  g_EffectState = false;  // no sound device in tests
  g_EnableMusic = false;

  engine::ui::UiInput::install();
  StartClientRuntime();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  target_ = engine::RenderTarget::createOffscreen(static_cast<int>(win.width),
                                                  static_cast<int>(win.height));
  engine::RenderTarget::setCurrent(target_.get());
}

void LobbyClientTest::TearDown() {
  driver_.step(0);
  ResetEngineAndHub();
  engine::RenderTarget::setCurrent(nullptr);
  target_.reset();
  CGameConfigFlags::getInstance()->ResetForTests();
  CGameConfig::getInstance()->ResetForTests();
  SetDeviceHost(nullptr);
  CProtectedStore::ResetForTests();
  engine::KeyValueStore::resetForTests();
  engine::FileUtils::resetForTests();
  CGlobal::ResetForTests();
}

bool LobbyClientTest::RunUntil(const std::function<bool()>& done, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  auto last = Clock::now();
  while (!done()) {
    if (Clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    const auto now = Clock::now();
    engine::Director::getInstance()->step(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  return true;
}

CLobbyScene* LobbyClientTest::RunLobby(int mode) {
  engine::Director::getInstance()->runWithScene(CLobbyScene::scene(mode));
  driver_.step(0);
  return RunningLayer<CLobbyScene>();
}

std::string LobbyClientTest::ToastText() {
  auto scene = engine::SceneNode::getRunning();
  auto* toast =
      scene ? dynamic_cast<MessageLayer*>(scene->getChildByTag(dialog::kTagMessageLayer).get())
            : nullptr;
  return toast ? toast->getMessage() : std::string();
}

void LobbyClientTest::DropToast() {
  if (auto scene = engine::SceneNode::getRunning()) {
    if (scene->getChildByTag(dialog::kTagMessageLayer)) {
      scene->removeChildByTag(dialog::kTagMessageLayer, true);
    }
  }
}

bool LobbyClientTest::Screenshot(const std::string& file) {
  const std::string dir = std::string(DDZ_BUILD_DIR) + "/screenshots/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return driver_.saveScreenshot(dir + file);
}

// ---- With a server ----------------------------------------------------------------------

void LobbyTest::SetUp() {
  ASSERT_FALSE(folder_.path().empty());
  e2e::ServerOptions options;
  options.robotDelayMs = 300;
  options.turnTimeoutS = 3;
  std::string error;
  ASSERT_TRUE(server_.Start(DDZ_SERVER_BIN, folder_.path(), options, error)) << error;
  LobbyClientTest::SetUp();
}

void LobbyTest::TearDown() {
  LobbyClientTest::TearDown();
  if (server_.Running()) {
    const int status = server_.Stop();
    EXPECT_TRUE(e2e::ExitedCleanly(status)) << e2e::DescribeStatus(status);
    if (HasFailure()) std::cout << "---- ddz-server log (tail) ----\n" << server_.LogTail() << "\n";
  }
}

bool LobbyTest::LogOn() {
  // What the start scene does before the lobby: the remote configuration, the logon.
  CGameConfig::getInstance()->requestConfig(getVersionName(), getChannelId());
  if (!RunUntil([] { return !CGameConfig::getInstance()->needReloadConfig(); })) {
    ADD_FAILURE() << "no configuration answer";
    return false;
  }
  recorder_.Listen(EN_NOTIFY_LOGON_FINISH);
  CGamePlayer::getInstance()->LogonToPlaza();
  if (!RunUntil([this] { return recorder_.Count(EN_NOTIFY_LOGON_FINISH) > 0; })) {
    ADD_FAILURE() << "no logon answer";
    return false;
  }
  return !CLandlordGame::Game()->m_vecGameServer.empty();
}

CLobbyScene* LobbyTest::EnterLobby(int mode) {
  if (!LogOn()) return nullptr;
  CLobbyScene* lobby = RunLobby(mode);
  if (lobby == nullptr) ADD_FAILURE() << "the lobby did not run";
  return lobby;
}

CLobbyScene* LobbyTest::EnterSettledLobby(int mode) {
  recorder_.Listen(EN_NOTIFY_LOGIN_BONUS_READY);
  CLobbyScene* lobby = EnterLobby(mode);
  if (lobby == nullptr) return nullptr;
  if (!RunUntil([this] { return recorder_.LastSize(EN_NOTIFY_LOGIN_BONUS_READY) == 2; })) {
    ADD_FAILURE() << "the login bonus was not granted";
    return nullptr;
  }
  DropToast();
  return lobby;
}

}  // namespace lobbytest
