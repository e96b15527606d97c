// The lobby's tests: the real client (StartClientRuntime) in the test process with a
// writable folder and a device host of its own, the packaged Resources/, an offscreen
// render target and a real ddz-server on free ports. The session is driven the way the
// start scene drives it (remote configuration, then the device logon); then the lobby
// runs. Time passes by stepping the director; waits on the server are bounded polls that
// step with the real elapsed time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/CNotification.h"
#include "e2e/ServerProcess.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SceneNode.h"
#include "engine/ui/UiTestDriver.h"
#include "lobby/CLobbyScene.h"

namespace lobbytest {

// Generous bounds: sanitized builds run several times slower.
constexpr double kServerSeconds = 40;

// Counts the notifications of the ids it listens to.
class Recorder : public CNotifyMonitor {
 public:
  void Listen(EN_NOTIFY_ID id);
  void Notify(CNotification* notification) override;
  int Count(EN_NOTIFY_ID id) const;
  unsigned LastSize(EN_NOTIFY_ID id) const;
  ~Recorder() override;

 private:
  std::vector<std::pair<EN_NOTIFY_ID, unsigned>> seen_;
  std::vector<EN_NOTIFY_ID> ids_;
};

// The client only: every manager reset, the runtime started, the packaged resources and
// an offscreen render target; no server. Tests of the lobby's parts that need no peer.
class LobbyClientTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Points the client at a server's ports (none: closed ports).
  virtual int LoginPort() const { return 1; }
  virtual int WebPort() const { return 1; }

  // Steps the director with the real elapsed time until `done`, at most `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds = kServerSeconds);
  // Runs a lobby scene in `mode` and steps into it.
  CLobbyScene* RunLobby(int mode);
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
  // The text of the toast on the running scene, or "".
  static std::string ToastText();
  // Closes the toast at once (the next one may show).
  static void DropToast();
  // Saves the current frame under the build folder's screenshots/.
  bool Screenshot(const std::string& file);

  e2e::TempFolder folder_;
  std::unique_ptr<engine::RenderTarget> target_;
  engine::ui::UiTestDriver driver_;
  Recorder recorder_;
};

// With a real ddz-server, after the device logon.
class LobbyTest : public LobbyClientTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  int LoginPort() const override { return server_.LoginPort(); }
  int WebPort() const override { return server_.WebPort(); }

  // Loads the remote configuration and logs in with the device account; true once the
  // login server's lists arrived.
  bool LogOn();
  // Logs on and runs the lobby in `mode`; null (with a test failure) when that fails.
  CLobbyScene* EnterLobby(int mode = CLobbyScene::kModeMain);
  // The same, then waits for the day's login bonus (a new account has one) and closes its
  // toast, so nothing arrives later that the test did not ask for.
  CLobbyScene* EnterSettledLobby(int mode = CLobbyScene::kModeMain);

  e2e::ServerProcess server_;
};

}  // namespace lobbytest
