// The lobby's tests: the real client (StartClientRuntime) in the test process with a
// writable folder and a device host of its own, the packaged Resources/, an offscreen
// render target and a real ddz-server on free ports. The session is driven the way the
// start scene drives it (remote configuration, then the device logon); then the lobby
// runs. Time passes by stepping the director; waits on the server are bounded polls that
// step with the real elapsed time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "SceneTestBase.h"
#include "base/CNotification.h"
#include "lobby/CLobbyScene.h"

namespace lobbytest {

using scenetest::kServerSeconds;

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
class LobbyClientTest : public scenetest::SceneTestBase {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Points the client at a server's ports (none: closed ports).
  virtual int LoginPort() const { return 1; }
  virtual int WebPort() const { return 1; }

  // Runs a lobby scene in `mode` and steps into it.
  CLobbyScene* RunLobby(int mode);

  Recorder recorder_;
};

// With a real ddz-server, after the device logon.
class LobbyTest : public LobbyClientTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  int LoginPort() const override { return server_.LoginPort(); }
  int WebPort() const override { return server_.WebPort(); }
  // The server's options; a test of another server setting adds its own.
  virtual e2e::ServerOptions Options() const;

  // Loads the remote configuration and logs in with the device account; true once the
  // login server's lists arrived.
  bool LogOn();
  // Logs on and runs the lobby in `mode`; null (with a test failure) when that fails.
  CLobbyScene* EnterLobby(int mode = CLobbyScene::kModeMain);
  // The same, then waits for the day's login bonus (a new account has one) and closes its
  // toast, so nothing arrives later that the test did not ask for.
  CLobbyScene* EnterSettledLobby(int mode = CLobbyScene::kModeMain);
};

}  // namespace lobbytest
