#include "StartSceneFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "AppDelegate.h"
#include "base/CGlobal.h"
#include "base/CMessageCenter.h"
#include "base/CProtectedStore.h"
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
#include "lobby/UserSoundConfig.h"
#include "web/CHTTPRequest.h"
#include "web/CVoicePackDownload.h"
#include "web/data/CGameConfig.h"

namespace starttest {

TestHost::TestHost(const std::string& seed, const std::string& versionName) {
  const std::string digest = getMD5(seed);
  texts_ = {{"getWlanMac", "02:00:" + digest.substr(0, 2) + ":" + digest.substr(2, 2) + ":" +
                               digest.substr(4, 2) + ":" + digest.substr(6, 2)},
            {"getIMEI", "86" + digest.substr(8, 13)},
            {"getAndroidID", digest.substr(16, 16)},
            {"getVersionName", versionName},
            {"GetPackageName", "com.korvane.ddz"},
            {"GetChannelId", "1007"}};
}

bool TestHost::CallStaticString(const std::string& method, std::string& out) {
  auto it = texts_.find(method);
  if (it == texts_.end()) return false;
  out = it->second;
  return true;
}

bool TestHost::CallStaticInt(const std::string& method, int& out) {
  if (method == "getAPILevel") {
    out = apiLevel_;
  } else if (method == "GetEquipmentType") {
    out = 2;
  } else {
    return false;
  }
  return true;
}

bool TestHost::CallStaticVoid(const std::string& method, const std::string&,
                              const std::vector<CHostArg>& args) {
  voidCalls_.push_back(method + "(" + (args.empty() ? std::string() : args.front().text) + ")");
  return true;
}

e2e::ServerOptions StartSceneTest::Options() const {
  e2e::ServerOptions o;
  o.turnTimeoutS = 3;
  o.robotDelayMs = 300;
  return o;
}

void StartSceneTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_FALSE(folder_.path().empty());
  if (WithServer()) {
    std::string error;
    ASSERT_TRUE(server_.Start(DDZ_SERVER_BIN, folder_.path(), Options(), error)) << error;
  }
}

namespace {

void ResetEverything() {
  StopClientRuntimeForTests();
  CVoicePackDownload::ResetForTests();
  engine::HttpClient::getInstance()->cancelAll();
  if (engine::ui::TextField* field = engine::ui::TextField::focused()) field->didNotSelectSelf();
  AppDelegate::resetForTests();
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
  engine::FileUtils::getInstance()->setSoundSearchPaths({});
}

}  // namespace

void StartSceneTest::TearDown() {
  driver_.step(0);
  ResetEverything();
  engine::RenderTarget::setCurrent(nullptr);
  target_.reset();
  CGameConfigFlags::getInstance()->ResetForTests();
  CGameConfig::getInstance()->ResetForTests();
  SetDeviceHost(nullptr);
  host_ = nullptr;
  CProtectedStore::ResetForTests();
  engine::KeyValueStore::resetForTests();
  engine::FileUtils::resetForTests();
  CGlobal::ResetForTests();
  if (server_.Running()) {
    const int status = server_.Stop();
    EXPECT_TRUE(e2e::ExitedCleanly(status)) << e2e::DescribeStatus(status);
    if (HasFailure()) std::cout << "---- ddz-server log (tail) ----\n" << server_.LogTail() << "\n";
  }
}

TestHost& StartSceneTest::StartClient(const std::string& device) {
  engine::RenderTarget::setCurrent(nullptr);
  target_.reset();
  ResetEverything();

  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
  files->setWritablePath(folder_.path() + "/" + device + "/");
  engine::KeyValueStore::resetForTests();
  CGlobal::ResetForTests();
  CGlobal* global = CGlobal::getInstance();
  // Without a server the web address is a port nobody listens on.
  const std::string webPort = std::to_string(WithServer() ? server_.WebPort() : 1);
  global->SetMainConfig("webservice_ip", "127.0.0.1");
  global->SetMainConfig("webservice_url", "127.0.0.1");
  global->SetMainConfig("webservice_port", webPort);
  global->SetMainConfig("voice_pack_url", "http://127.0.0.1:" + webPort + "/voice/");
  CProtectedStore::ResetForTests();
  auto host = std::make_unique<TestHost>(folder_.path() + "/" + device, kVersionName);
  host_ = host.get();
  SetDeviceHost(std::move(host));

  CGameConfig::getInstance()->ResetForTests();  // resets the shared flags too
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort(
      "127.0.0.1:" + std::to_string(WithServer() ? server_.LoginPort() : 1));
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
  ResetSoundSwitchesForTests();
  ResetUserSoundConfigForTests();

  engine::ui::UiInput::install();
  StartClientRuntime();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  target_ = engine::RenderTarget::createOffscreen(static_cast<int>(win.width),
                                                  static_cast<int>(win.height));
  engine::RenderTarget::setCurrent(target_.get());
  return *host_;
}

void StartSceneTest::LaunchStartScene() {
  // As the program launches: the first surface creates the application, which runs the
  // start scene it was given.
  AppDelegate::SetStartSceneFactory([] { return CStartScene::scene(); });
  ASSERT_TRUE(AppDelegate::SurfaceCreated(800, 480));
  driver_.step(0);
}

bool StartSceneTest::RunUntil(const std::function<bool()>& done, double seconds) {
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

engine::Node* StartSceneTest::Dialog(int tag) {
  auto scene = engine::SceneNode::getRunning();
  return scene ? scene->getChildByTag(tag).get() : nullptr;
}

std::string StartSceneTest::ToastText() {
  auto* toast = dynamic_cast<MessageLayer*>(Dialog(dialog::kTagMessageLayer));
  return toast ? toast->getMessage() : std::string();
}

void StartSceneTest::Type(const std::string& name, const std::string& text) {
  ASSERT_TRUE(driver_.tap(name)) << name;
  auto* field = engine::ui::TextField::focused();
  ASSERT_NE(field, nullptr) << name << " took no focus";
  while (!field->getText().empty()) engine::ui::TextField::dispatchDeleteBackward();
  engine::ui::TextField::dispatchInsertText(text);
}

bool StartSceneTest::Screenshot(const std::string& file) {
  const std::string dir = std::string(DDZ_BUILD_DIR) + "/screenshots/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return driver_.saveScreenshot(dir + file);
}

}  // namespace starttest
