// The start scene's tests: the real client (StartClientRuntime) in the test process with a
// writable folder and a device host of its own, the packaged Resources/, an offscreen
// render target, and a real ddz-server on free ports. Time passes by stepping the
// director; waits on the server are bounded polls that step with the real elapsed time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/DeviceBridge.h"
#include "e2e/ServerProcess.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/UiTestDriver.h"
#include "lobby/CStartScene.h"

namespace starttest {

// Generous bounds: sanitized builds run several times slower.
constexpr double kServerSeconds = 40;

// Device identifiers derived from a seed (two seeds never share a guest account), a fixed
// version name, and a record of the host calls the client makes (downloadAPK, openURL).
class TestHost : public CDeviceHost {
 public:
  TestHost(const std::string& seed, const std::string& versionName);
  bool CallStaticString(const std::string& method, std::string& out) override;
  bool CallStaticInt(const std::string& method, int& out) override;
  bool CallStaticVoid(const std::string& method, const std::string& signature,
                      const std::vector<CHostArg>& args) override;

  void SetText(const std::string& method, const std::string& value) { texts_[method] = value; }
  void SetApiLevel(int level) { apiLevel_ = level; }
  // "method(first argument)" per void call, in order.
  const std::vector<std::string>& VoidCalls() const { return voidCalls_; }

 private:
  std::map<std::string, std::string> texts_;
  int apiLevel_ = 23;
  std::vector<std::string> voidCalls_;
};

class StartSceneTest : public ::testing::Test {
 protected:
  static constexpr const char* kVersionName = "1.2.3";

  // The server's options; tests override to pass --latest-version and the like.
  virtual e2e::ServerOptions Options() const;
  // False: no server is started and the web address points at a closed port.
  virtual bool WithServer() const { return true; }

  void SetUp() override;
  void TearDown() override;

  // A fresh client program on the device `device` (its store under the test folder; the
  // same name again is the same device after a restart): every manager reset, the
  // runtime started. Returns its host.
  TestHost& StartClient(const std::string& device);
  // Launches the application with the real start scene and steps into it.
  void LaunchStartScene();
  // Steps the director with the real elapsed time until `done`, at most `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds = kServerSeconds);

  // The running scene's layer of type T (the incoming scene while a fade runs), or null.
  template <class T>
  static T* RunningLayer() {
    auto scene = engine::SceneNode::getRunning();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren()) {
      if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
  }
  // True once a scene holding a T runs with no transition left.
  template <class T>
  static bool SettledOn() {
    auto scene = engine::SceneNode::getRunning();
    return scene && RunningLayer<T>() != nullptr &&
           engine::Director::getInstance()->getRunningScene() == scene;
  }
  // The running scene's child with `tag`.
  static engine::Node* Dialog(int tag);
  // The text of the toast on the running scene, or "".
  static std::string ToastText();

  // Types `text` into the text field named `name` the way a player does.
  void Type(const std::string& name, const std::string& text);
  // Saves the current frame under the build folder's screenshots/.
  bool Screenshot(const std::string& file);

  std::string folder() const { return folder_.path(); }
  e2e::TempFolder folder_;
  e2e::ServerProcess server_;
  TestHost* host_ = nullptr;
  std::unique_ptr<engine::RenderTarget> target_;
  engine::ui::UiTestDriver driver_;
};

}  // namespace starttest
