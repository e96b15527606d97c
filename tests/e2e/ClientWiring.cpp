/*
 * Puts the process-wide client singletons into a known start state, points them at a server on
 * loopback and drives them in real time without a window. Wiring comes first, since it clears
 * stored state and installs the device host before the server addresses are written. Stepping then
 * advances the director until a condition holds, and unwiring takes the host and the settings away
 * again. As the state is shared by the whole process, only one wired client can exist at a time.
 */
#include "ClientWiring.h"

#include <chrono>
#include <memory>
#include <thread>

#include "base/CGlobal.h"
#include "base/CProtectedStore.h"
#include "base/CUserPrompt.h"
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
#include "engine/core/KeyValueStore.h"
#include "web/CHTTPRequest.h"
#include "web/data/CGameConfig.h"

namespace e2e {

TestDeviceHost& WireClientCore(const ClientSetup& setup) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({std::string(DDZ_SOURCE_DIR) + "/Resources/"});
  files->setWritablePath(setup.writablePath);
  engine::KeyValueStore::resetForTests();
  CGlobal::ResetForTests();
  CProtectedStore::ResetForTests();
  auto host = std::make_unique<TestDeviceHost>(setup.deviceSeed, setup.versionName);
  // Taken before the move, which leaves `host` null; the object itself stays where it is.
  // Ownership goes along with the move, so callers must not use the returned reference after
  // another host is installed or this one is removed.
  TestDeviceHost& installed = *host;
  SetDeviceHost(std::move(host));
  SetUserPrompt(nullptr);

  CGameConfig::getInstance()->ResetForTests();  // resets the shared flags too
  // Has to follow the configuration reset above, which would otherwise wipe the login address
  // written to the flags here.
  PointClientAt(setup.loginPort, setup.webPort);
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
  return installed;
}

void PointClientAt(int loginPort, int webPort) {
  CGlobal* global = CGlobal::getInstance();
  global->SetMainConfig("webservice_ip", "127.0.0.1");
  global->SetMainConfig("webservice_url", "127.0.0.1");
  global->SetMainConfig("webservice_port", std::to_string(webPort));
  // The prize pictures come from the same server, as the desktop program's options move them.
  global->SetText("NL_TurnTable_ImageURL",
                  "http://127.0.0.1:" + std::to_string(webPort) + "/res/prop/%d.png");
  CGameConfigFlags::getInstance()->setLoginSvrAddrPort("127.0.0.1:" + std::to_string(loginPort));
  // The web client builds its address from the configuration once; without this every
  // request would first go to the old port and reach the server only by the retry.
  CHTTPRequest::getInstance()->AssemblyIPPort(false);
}

// The player, game, task and card record models are not reset here; they keep their contents until
// the next WireClientCore().
void UnwireClientCore() {
  CHTTPRequest::getInstance()->ResetForTests();
  CGameConfig::getInstance()->ResetForTests();
  SetDeviceHost(nullptr);
  SetUserPrompt(nullptr);
  CProtectedStore::ResetForTests();
  engine::KeyValueStore::resetForTests();
  engine::FileUtils::resetForTests();
  CGlobal::ResetForTests();
}

bool StepUntil(const std::function<bool()>& done, double seconds,
               const std::function<void()>& afterStep) {
  using Clock = std::chrono::steady_clock;
  // Cut to whole milliseconds: 0.0005 s becomes 0, so `done` is asked but no step is made.
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  auto last = Clock::now();
  while (!done()) {
    // Asked once more at the deadline, so a condition that has just come true still counts.
    if (Clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    const auto now = Clock::now();
    // Passes the measured time, not the nominal 4 ms: if sleep and previous step took 9 ms
    // together, the director advances by 0.009 s.
    engine::Director::getInstance()->step(std::chrono::duration<float>(now - last).count());
    last = now;
    if (afterStep) afterStep();
  }
  return true;
}

}  // namespace e2e
