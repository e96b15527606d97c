/*
 * Brings the server and client up and down around each start scene test and types into the scene's
 * fields. SetUp starts the server first, because StartClient wires the client to its ports;
 * LaunchStartScene then needs that client. A test may call StartClient again to restart the
 * program against the same server. TearDown releases the client before it stops the server.
 */
#include "StartSceneFixture.h"

#include <rapidjson/document.h>

#include "AppDelegate.h"
#include "base/CGlobal.h"
#include "engine/ui/TextField.h"

namespace starttest {

e2e::ServerOptions StartSceneTest::Options() const {
  e2e::ServerOptions o;
  o.turnTimeoutS = 3;
  o.robotDelayMs = 300;
  return o;
}

void StartSceneTest::SetUp() {
  SceneTestBase::SetUp();
  // A failed ASSERT in the base SetUp returns only from that function, so the failure is checked
  // here before a server is started.
  if (HasFatalFailure()) return;
  if (WithServer()) {
    ASSERT_TRUE(StartServer(Options()));
  }
}

std::string StartSceneTest::LastCode(const std::string& phone) const {
  rapidjson::Document d;
  d.Parse(AskServer("testlastpin?mobile=" + phone).c_str());
  // An answer that is not JSON, or has no string in Data, gives an empty code instead of a failed
  // access.
  return d.IsObject() && d.HasMember("Data") && d["Data"].IsString() ? d["Data"].GetString() : "";
}

void StartSceneTest::TearDown() {
  driver_.step(0);
  ReleaseClient();
  host_ = nullptr;
  StopServer();
}

TestHost& StartSceneTest::StartClient(const std::string& device) {
  // Without a server the web address is a port nobody listens on.
  const int loginPort = WithServer() ? server_.LoginPort() : 1;
  const int webPort = WithServer() ? server_.WebPort() : 1;
  host_ = &WireClient(device, folder() + "/" + device, kVersionName, loginPort, webPort);
  CGlobal::getInstance()->SetMainConfig("voice_pack_url",
                                        "http://127.0.0.1:" + std::to_string(webPort) + "/voice/");
  StartRuntimeOffscreen();
  return *host_;
}

void StartSceneTest::LaunchStartScene() {
  // As the program launches: the first surface creates the application, which runs the
  // start scene it was given.
  AppDelegate::SetStartSceneFactory([] { return CStartScene::scene(); });
  ASSERT_TRUE(AppDelegate::SurfaceCreated(800, 480));
  driver_.step(0);
}

void StartSceneTest::Type(const std::string& name, const std::string& text) {
  ASSERT_TRUE(driver_.tap(name)) << name;
  auto* field = engine::ui::TextField::focused();
  ASSERT_NE(field, nullptr) << name << " took no focus";
  while (!field->getText().empty()) engine::ui::TextField::dispatchDeleteBackward();
  engine::ui::TextField::dispatchInsertText(text);
}

}  // namespace starttest
