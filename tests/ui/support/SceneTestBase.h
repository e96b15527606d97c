// What every scene test shares: the real client in the test process with a writable
// folder and a device host of its own, the packaged Resources/, an offscreen render
// target, and a ddz-server on free ports where the fixture starts one. Time passes by
// stepping the director; waits on the server are bounded polls that step with the real
// elapsed time. The area fixtures (start scene, lobby, table) build on this.
//
// Threads: the test's main thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "e2e/ClientWiring.h"
#include "e2e/ServerProcess.h"
#include "e2e/TestDeviceHost.h"
#include "engine/core/Director.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/UiTestDriver.h"

namespace scenetest {

// Generous bounds: sanitized builds run several times slower.
constexpr double kServerSeconds = 40;

class SceneTestBase : public ::testing::Test {
 protected:
  // Asks for the offscreen video and the dummy audio drivers; checks the test folder.
  void SetUp() override;

  // Every process-wide manager of the engine and the client back to its first state
  // (the runtime stopped, the hub and the director empty, caches dropped).
  static void ResetEngine();
  // ResetEngine, then the client core wired for the device `device` (its store in the
  // folder of that name under the test folder; "" is the test folder itself), its
  // identifiers derived from `seed`, and the sound switches at their defaults.
  e2e::TestDeviceHost& WireClient(const std::string& device, const std::string& seed,
                                  const std::string& versionName, int loginPort, int webPort);
  // Installs the input hooks, starts the runtime and renders offscreen at the window size.
  void StartRuntimeOffscreen();
  // A new offscreen render target of `width` x `height`, made current.
  void CreateOffscreenTarget(int width, int height);
  // Undoes WireClient and StartRuntimeOffscreen (the render target last).
  void ReleaseClient();

  // Starts the server with `options`; false (with a test failure) when it does not start.
  bool StartServer(const e2e::ServerOptions& options);
  // The running server's web answer to `action` ("name?query"), or "" when none came.
  std::string AskServer(const std::string& action) const;
  // Stops a running server; with `expectClean` a crash or a non-zero exit fails the test.
  // On a failed test the server log's tail is printed.
  void StopServer(bool expectClean = true);

  // Steps the director with the real elapsed time until `done`, at most `seconds`;
  // AfterStep() runs after each step.
  bool RunUntil(const std::function<bool()>& done, double seconds = kServerSeconds);
  virtual void AfterStep() {}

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
  // Closes the toast at once (the next one may show).
  static void DropToast();
  // Saves the current frame as `file` under the build folder's screenshots/.
  bool Screenshot(const std::string& file) const;

  std::string folder() const { return folder_.path(); }
  e2e::TempFolder folder_;
  e2e::ServerProcess server_;
  std::unique_ptr<engine::RenderTarget> target_;
  engine::ui::UiTestDriver driver_;
};

}  // namespace scenetest
