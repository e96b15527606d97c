/*
 * Brings the client up for the lobby tests, records the notifications they wait on and leads them
 * to a running lobby, with or without a server. LobbyTest starts its server before the client's
 * set-up, because that set-up reads the ports through virtual getters, and stops it after the
 * client is released. EnterSettledLobby builds on EnterLobby, which builds on LogOn and RunLobby,
 * and a failed stage ends the ones above it. An id must be listened to before the request whose
 * answer is awaited, since the recorder sees nothing from earlier.
 */
#include "LobbyFixture.h"

#include <algorithm>

#include "base/CMessageCenter.h"
#include "base/DeviceBridge.h"
#include "base/SoundSwitches.h"
#include "database/CGamePlayer.h"
#include "database/CLandlordGame.h"
#include "web/data/CGameConfig.h"

namespace lobbytest {

// ---- Recorder ---------------------------------------------------------------------------

void Recorder::Listen(EN_NOTIFY_ID id) {
  // Remembered so that the destructor can take this object off the hub for the same ids.
  ids_.push_back(id);
  CMessageCenter::getInstance()->AddListenner(id, this);
}

Recorder::~Recorder() {
  for (EN_NOTIFY_ID id : ids_) CMessageCenter::getInstance()->RemoveListenner(id, this);
}

void Recorder::Notify(CNotification* n) { seen_.emplace_back(n->id, n->size); }

int Recorder::Count(EN_NOTIFY_ID id) const {
  return static_cast<int>(
      std::count_if(seen_.begin(), seen_.end(), [id](const auto& s) { return s.first == id; }));
}

unsigned Recorder::LastSize(EN_NOTIFY_ID id) const {
  // Searched from the newest back. A result of 0 can mean a last size of 0 or an id not seen yet.
  for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
    if (it->first == id) return it->second;
  }
  return 0;
}

// ---- Client -----------------------------------------------------------------------------

void LobbyClientTest::SetUp() {
  SceneTestBase::SetUp();
  // A fatal assertion in the base set-up only returns from that function, so it has to be checked
  // here.
  if (HasFatalFailure()) return;
  WireClient("client", folder(), "1.2.3", LoginPort(), WebPort());
  g_EffectState = false;  // no sound device in tests
  g_EnableMusic = false;
  StartRuntimeOffscreen();
}

void LobbyClientTest::TearDown() {
  driver_.step(0);
  ReleaseClient();
}

CLobbyScene* LobbyClientTest::RunLobby(int mode) {
  engine::Director::getInstance()->runWithScene(CLobbyScene::scene(mode));
  driver_.step(0);
  return RunningLayer<CLobbyScene>();
}

// ---- With a server ----------------------------------------------------------------------

e2e::ServerOptions LobbyTest::Options() const {
  e2e::ServerOptions options;
  options.robotDelayMs = 300;
  options.turnTimeoutS = 3;
  return options;
}

void LobbyTest::SetUp() {
  ASSERT_FALSE(folder_.path().empty());
  ASSERT_TRUE(StartServer(Options()));
  LobbyClientTest::SetUp();
}

void LobbyTest::TearDown() {
  // GoogleTest calls this even when SetUp stopped at a fatal assertion.
  LobbyClientTest::TearDown();
  StopServer();
}

bool LobbyTest::LogOn() {
  // What the start scene does before the lobby: the remote configuration, the logon.
  CGameConfig::getInstance()->requestConfig(getVersionName(), getChannelId());
  if (!RunUntil([] { return !CGameConfig::getInstance()->needReloadConfig(); })) {
    ADD_FAILURE() << "no configuration answer";
    return false;
  }
  recorder_.Listen(EN_NOTIFY_LOGON_FINISH);
  CGamePlayer::getInstance()->LogonToPlaza();
  if (!RunUntil([this] { return recorder_.Count(EN_NOTIFY_LOGON_FINISH) > 0; })) {
    ADD_FAILURE() << "no logon answer";
    return false;
  }
  // The finish notification alone is not success; the list of game servers must hold something.
  return !CLandlordGame::Game()->m_vecGameServer.empty();
}

CLobbyScene* LobbyTest::EnterLobby(int mode) {
  if (!LogOn()) return nullptr;
  CLobbyScene* lobby = RunLobby(mode);
  if (lobby == nullptr) ADD_FAILURE() << "the lobby did not run";
  return lobby;
}

CLobbyScene* LobbyTest::EnterSettledLobby(int mode) {
  // Registered before the logon, because the bonus may arrive while the lobby is still being
  // entered.
  recorder_.Listen(EN_NOTIFY_LOGIN_BONUS_READY);
  CLobbyScene* lobby = EnterLobby(mode);
  if (lobby == nullptr) return nullptr;
  if (!RunUntil([this] { return recorder_.LastSize(EN_NOTIFY_LOGIN_BONUS_READY) == 2; })) {
    ADD_FAILURE() << "the login bonus was not granted";
    return nullptr;
  }
  DropToast();
  return lobby;
}

}  // namespace lobbytest
