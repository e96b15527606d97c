#include "TableFixture.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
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
#include "engine/ui/TouchDispatcher.h"
#include "engine/ui/UiInput.h"
#include "game/GameScene.h"
#include "lobby/ClientRuntime.h"
#include "web/CHTTPRequest.h"

namespace table_test {
namespace {

// Fixed device identifiers derived from the test folder.
class TestHost : public CDeviceHost {
 public:
  explicit TestHost(const std::string& seed) {
    const std::string d = getMD5(seed);
    texts_ = {{"getWlanMac", "02:00:" + d.substr(0, 2) + ":" + d.substr(2, 2) + ":" +
                                 d.substr(4, 2) + ":" + d.substr(6, 2)},
              {"getIMEI", "86" + d.substr(8, 13)},
              {"getAndroidID", d.substr(16, 16)},
              {"GetChannelId", "1007"}};
  }
  bool CallStaticString(const std::string& method, std::string& out) override {
    auto it = texts_.find(method);
    if (it == texts_.end()) return false;
    out = it->second;
    return true;
  }
  bool CallStaticInt(const std::string& method, int& out) override {
    if (method == "getAPILevel") out = 23;
    else if (method == "GetEquipmentType") out = 2;
    else return false;
    return true;
  }
  bool CallStaticVoid(const std::string&, const std::string&, const std::vector<CHostArg>&) override {
    return true;
  }

 private:
  std::map<std::string, std::string> texts_;
};

void ResetEngineAndCore() {
  StopClientRuntimeForTests();
  engine::HttpClient::getInstance()->cancelAll();
  engine::RenderTarget::setCurrent(nullptr);
  engine::Director::resetForTests();
  engine::ActionManager::resetForTests();
  engine::Layer::setInputHook(nullptr);
  engine::ui::TouchDispatcher::resetForTests();
  engine::ui::BackKeyDispatcher::resetForTests();
  engine::SpriteFrameCache::resetForTests();
  engine::TextureCache::resetForTests();
  engine::FontCache::resetForTests();
  engine::ArmatureDataManager::resetForTests();
  CMessageCenter::getInstance()->ResetForTests();
  CNetProxy::ResetForTests();
}

const EN_NOTIFY_ID kWatched[] = {EN_NOTIFY_CONNECT_ROOM, EN_NOTIFY_LOGIN_ROOM_OK,
                                 EN_NOTIFY_GAME_END, EN_NOTIFY_SEND_CARD, EN_NOTIFY_USER_RETURN};

}  // namespace

e2e::ServerOptions TableTest::Options() const {
  e2e::ServerOptions o;
  o.robots = 2;
  o.robotDelayMs = 100;
  o.turnTimeoutS = 25;  // long enough for the test to act as the player
  o.seed = 11;
  return o;
}

uint16_t TableTest::RoomKind() const { return CLandlordGame::kKindClassic; }

std::shared_ptr<engine::SceneNode> TableTest::NewTableScene() const { return GameScene::scene(); }

void TableTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ResetEngineAndCore();
  engine::FileUtils::getInstance()->setWritablePath(folder_.path() + "/");
  engine::FileUtils::getInstance()->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
  engine::KeyValueStore::resetForTests();
  CGlobal::ResetForTests();
  ResetSoundSwitchesForTests();
  g_EffectState = false;
  g_EnableMusic = false;
  CProtectedStore::ResetForTests();
  SetDeviceHost(std::make_unique<TestHost>(folder_.path()));
  CGameConfigFlags::getInstance()->ResetForTests();
  CHTTPRequest::getInstance()->ResetForTests();
  CLandlordGame::ResetForTests();
  CPropsData::ResetForTests();
  CSystemMsgManager::ResetForTests();
  CTaskData::getInstance()->ResetForTests();
  CRetData::ResetForTests();
  CCardRecordData::getInstance()->ResetForTests();
  CAppStatus::ResetForTests();
  CGamePlayer::ResetForTests();
  engine::ui::UiInput::install();
  target_ = engine::RenderTarget::createOffscreen(800, 480);
  ASSERT_TRUE(target_) << "no offscreen renderer";
  engine::RenderTarget::setCurrent(target_.get());
  for (EN_NOTIFY_ID id : kWatched) CMessageCenter::getInstance()->AddListenner(id, this);
}

void TableTest::TearDown() {
  for (EN_NOTIFY_ID id : kWatched) CMessageCenter::getInstance()->RemoveListenner(id, this);
  ResetEngineAndCore();
  target_.reset();
  CGameConfigFlags::getInstance()->ResetForTests();
  CHTTPRequest::getInstance()->ResetForTests();
  SetDeviceHost(nullptr);
  CProtectedStore::ResetForTests();
  engine::KeyValueStore::resetForTests();
  engine::FileUtils::resetForTests();
  CGlobal::ResetForTests();
  ResetSoundSwitchesForTests();
  if (server_.Running()) server_.Stop();
}

void TableTest::StartGuideTable() {
  CGameConfigFlags::getInstance()->setGuideMode(true);
  engine::Director::getInstance()->runWithScene(NewTableScene());
  engine::Director::getInstance()->step(0);
  sceneRun_ = true;
}

bool TableTest::EnterClassicTable() {
  std::string error;
  if (!server_.Start(DDZ_SERVER_BIN, folder_.path(), Options(), error)) {
    ADD_FAILURE() << error;
    return false;
  }
  CGlobal* global = CGlobal::getInstance();
  global->SetMainConfig("webservice_ip", "127.0.0.1");
  global->SetMainConfig("webservice_url", "127.0.0.1");
  global->SetMainConfig("webservice_port", std::to_string(server_.WebPort()));
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort("127.0.0.1:" +
                                                       std::to_string(server_.LoginPort()));
  NetSettings net;
  net.retryIntervalSeconds = 1.0;
  net.idleIntervalSeconds = 0.2;
  CNetProxy::getInstance()->SetSettings(net);
  StartClientRuntime();
  // A plain scene stands for the lobby until the room logon is done.
  engine::Director::getInstance()->runWithScene(engine::SceneNode::create());
  CGamePlayer::getInstance()->LogonToPlaza();
  return RunUntil([&] { return sceneRun_ && Table() != nullptr; }, 60) &&
         RunUntil([&] { return deals_ > 0; }, 60);
}

// The lobby's part: enter the first classic room; open the table when the room says yes.
void TableTest::Notify(CNotification* n) {
  CLandlordGame* game = CLandlordGame::Game();
  switch (n->id) {
    case EN_NOTIFY_CONNECT_ROOM:
      if (sceneRun_) return;  // the table handles it from now on
      for (const tagGameServer& room : game->m_vecGameServer) {
        if (room.wKindID != RoomKind() || room.wSortID > 999) continue;
        game->SelectKind(room.wKindID);
        game->m_wCurServerID = room.wServerID;
        game->LoginRoom(room.wServerID);
        return;
      }
      ADD_FAILURE() << "the login server lists no room of kind " << RoomKind();
      return;
    case EN_NOTIFY_LOGIN_ROOM_OK:
      if (sceneRun_ || n->size == 0) return;
      CAppStatus::App()->SetLoginStage(CAppStatus::kStageRoom);
      game->m_bSitState = CLandlordGame::kSitNone;
      game->InitUsersInRoom();
      sceneWanted_ = true;
      return;
    case EN_NOTIFY_GAME_END:
      ++gameEnds_;
      return;
    case EN_NOTIFY_SEND_CARD:
      ++deals_;
      return;
    case EN_NOTIFY_USER_RETURN:
      ++returns_;
      return;
    default:
      return;
  }
}

bool TableTest::RunUntil(const std::function<bool()>& done, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  auto last = Clock::now();
  while (!done()) {
    if (Clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = Clock::now();
    engine::Director::getInstance()->step(std::chrono::duration<float>(now - last).count());
    last = now;
    if (sceneWanted_ && !sceneRun_) {
      sceneWanted_ = false;
      sceneRun_ = true;
      engine::Director::getInstance()->replaceScene(NewTableScene());
    }
  }
  return true;
}

GameScene* TableTest::Table() const {
  auto scene = engine::Director::getInstance()->getRunningScene();
  auto* node = dynamic_cast<engine::SceneNode*>(scene.get());
  if (node == nullptr) return nullptr;
  for (const auto& child : node->getChildren()) {
    if (auto* table = dynamic_cast<GameScene*>(child.get())) return table;
  }
  return nullptr;
}

bool TableTest::Shown(const std::string& name) const {
  GameScene* table = Table();
  engine::ui::Widget* w = table ? table->widget(name) : nullptr;
  return w != nullptr && w->isShownInTree();
}

bool TableTest::OwnTurnToPlay() const {
  return Shown("btn_play") && CLandlordGame::Game()->m_bGameStatus == STATUS_PLAYING;
}

void TableTest::Screenshot(const std::string& name) const {
  EXPECT_TRUE(driver.saveScreenshot(std::string(DDZ_BUILD_DIR) + "/screenshots/" + name));
}

std::string TableTest::AskServer(const std::string& action) const {
  httplib::Client web("127.0.0.1", server_.WebPort());
  web.set_read_timeout(10, 0);
  auto answer = web.Get(("/api/" + action).c_str());
  return answer && answer->status == 200 ? answer->body : std::string();
}

}  // namespace table_test
