// The start scene's tests: the real client (StartClientRuntime) in the test process with a
// writable folder and a device host of its own, the packaged Resources/, an offscreen
// render target, and a real ddz-server on free ports. Time passes by stepping the
// director; waits on the server are bounded polls that step with the real elapsed time.
#pragma once

#include <string>

#include "SceneTestBase.h"
#include "lobby/CStartScene.h"

namespace starttest {

using scenetest::kServerSeconds;
// Device identifiers derived from a seed, a fixed version name, and a record of the host
// calls the client makes (downloadAPK, openURL).
using TestHost = e2e::TestDeviceHost;

class StartSceneTest : public scenetest::SceneTestBase {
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

  // The unused phone code the server last made for `phone`, through its test hook.
  std::string LastCode(const std::string& phone) const;

  // Types `text` into the text field named `name` the way a player does.
  void Type(const std::string& name, const std::string& text);

  TestHost* host_ = nullptr;
};

}  // namespace starttest
