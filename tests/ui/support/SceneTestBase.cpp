/*
 * Builds up and tears down the real client around a scene test. WireClient resets the process-wide
 * singletons and wires a client core to the test's folder and ports, StartRuntimeOffscreen then
 * runs it against an offscreen target, and ReleaseClient undoes both. The remaining helpers drive
 * a ddz-server process, step time until a condition holds, and look up dialogs and toasts by tag
 * on the running scene.
 */
#include "SceneTestBase.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "AppDelegate.h"
#include "base/CMessageCenter.h"
#include "base/SoundSwitches.h"
#include "base/net/CNetProxy.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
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
#include "dialogs/DialogTags.h"
#include "dialogs/MessageLayer.h"
#include "lobby/UserSoundConfig.h"
#include "web/CHTTPRequest.h"
#include "web/CVoicePackDownload.h"
#include "web/ui/CDownloadImage.h"

namespace scenetest {

void SceneTestBase::SetUp() {
  // The last argument 0 keeps a driver already set in the environment, so a run can choose another
  // one from outside.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_FALSE(folder_.path().empty());
}

// These singletons outlive a single test, so state left in one of them would leak into the next
// client. A manager that gains process-wide state needs its reset here too.
void SceneTestBase::ResetEngine() {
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
  CDownloadImage::getInstance()->ResetForTests();
  engine::FileUtils::getInstance()->setSoundSearchPaths({});
}

e2e::TestDeviceHost& SceneTestBase::WireClient(const std::string& device, const std::string& seed,
                                               const std::string& versionName, int loginPort,
                                               int webPort) {
  // The current target is a raw pointer to what `target_` owns, so it is cleared before the object
  // is freed.
  engine::RenderTarget::setCurrent(nullptr);
  target_.reset();
  ResetEngine();
  e2e::ClientSetup setup;
  // The path ends in a slash either way: device "a" gives "<folder>/a/", an empty one "<folder>/".
  setup.writablePath = folder_.path() + "/" + (device.empty() ? "" : device + "/");
  setup.deviceSeed = seed;
  setup.versionName = versionName;
  setup.loginPort = loginPort;
  setup.webPort = webPort;
  e2e::TestDeviceHost& host = e2e::WireClientCore(setup);
  ResetSoundSwitchesForTests();
  ResetUserSoundConfigForTests();
  return host;
}

void SceneTestBase::StartRuntimeOffscreen() {
  engine::ui::UiInput::install();
  StartClientRuntime();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  CreateOffscreenTarget(static_cast<int>(win.width), static_cast<int>(win.height));
}

// A failed assertion returns from this function only, leaving `target_` null and no new target
// current; the caller carries on.
void SceneTestBase::CreateOffscreenTarget(int width, int height) {
  target_ = engine::RenderTarget::createOffscreen(width, height);
  ASSERT_TRUE(target_) << "no offscreen renderer";
  engine::RenderTarget::setCurrent(target_.get());
}

void SceneTestBase::ReleaseClient() {
  engine::RenderTarget::setCurrent(nullptr);
  ResetEngine();
  // Freed after ResetEngine, so the renderer still exists while the texture and font caches are
  // emptied.
  target_.reset();
  e2e::UnwireClientCore();
}

// No connection, a read slower than 10 seconds and any status but 200 all come back as "", the
// same as an empty body.
std::string SceneTestBase::AskServer(const std::string& action) const {
  httplib::Client web("127.0.0.1", server_.WebPort());
  web.set_read_timeout(10, 0);
  auto answer = web.Get(("/api/" + action).c_str());
  return answer && answer->status == 200 ? answer->body : std::string();
}

bool SceneTestBase::StartServer(const e2e::ServerOptions& options) {
  std::string error;
  if (server_.Start(DDZ_SERVER_BIN, folder_.path(), options, error)) return true;
  ADD_FAILURE() << error;
  return false;
}

// Does nothing when no server runs, so a second call is harmless.
void SceneTestBase::StopServer(bool expectClean) {
  if (!server_.Running()) return;
  const int status = server_.Stop();
  if (expectClean) {
    EXPECT_TRUE(e2e::ExitedCleanly(status)) << e2e::DescribeStatus(status);
  }
  // Comes after the exit check, so an unclean exit also counts as a failure and prints the log.
  if (HasFailure()) std::cout << "---- ddz-server log (tail) ----\n" << server_.LogTail() << "\n";
}

bool SceneTestBase::RunUntil(const std::function<bool()>& done, double seconds) {
  return e2e::StepUntil(done, seconds, [this] { AfterStep(); });
}

// The pointer does not keep the node alive; look it up again after stepping, since the dialog may
// have closed.
engine::Node* SceneTestBase::Dialog(int tag) {
  auto scene = engine::SceneNode::getRunning();
  return scene ? scene->getChildByTag(tag).get() : nullptr;
}

// The cast of a null pointer is null, so no scene, no toast and a node of another type all give
// "".
std::string SceneTestBase::ToastText() {
  auto* toast = dynamic_cast<MessageLayer*>(Dialog(dialog::kTagMessageLayer));
  return toast ? toast->getMessage() : std::string();
}

void SceneTestBase::DropToast() {
  auto scene = engine::SceneNode::getRunning();
  if (scene && scene->getChildByTag(dialog::kTagMessageLayer)) {
    scene->removeChildByTag(dialog::kTagMessageLayer, true);
  }
}

bool SceneTestBase::Screenshot(const std::string& file) const {
  const std::string dir = std::string(DDZ_BUILD_DIR) + "/screenshots/";
  // The error code overload does not throw; a folder that could not be made shows up in the result
  // of saving.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return driver_.saveScreenshot(dir + file);
}

}  // namespace scenetest
