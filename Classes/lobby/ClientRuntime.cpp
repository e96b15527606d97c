#include "lobby/ClientRuntime.h"

#include <memory>

#include "AppDelegate.h"
#include "base/CHostCallbacks.h"
#include "base/CUserPrompt.h"
#include "base/net/CHeartbeatWatch.h"
#include "base/net/CNetProxy.h"
#include "database/CAppStatus.h"
#include "engine/core/Log.h"
#include "engine/gfx/GraphicsReload.h"
#include "engine/gfx/audio/MixerAudioEngine.h"
#include "dialogs/CDialogUserPrompt.h"
#include "dialogs/TurnTableAttach.h"
#include "lobby/HostResultHandlers.h"
#include "observer/CMsgNetInDDZ.h"
#include "observer/CMsgNetInRoom.h"
#include "observer/CMsgNetInSaloon.h"
#include "web/ui/TurnTableLayer.h"

namespace {
bool g_started = false;
}

void StartClientRuntime(const std::string& audioDriver) {
  if (g_started) return;
  g_started = true;
  // Creating the proxy registers it for EN_NOTIFY_OUT_NET_MSG and its receive
  // prototypes; its thread starts with the first logon.
  CNetProxy::getInstance();
  // The session object registers the receive catalog and schedules the watchdog.
  CAppStatus::App();
  CMsgNetInSaloon::StartReceive();
  CMsgNetInRoom::StartReceive();
  CMsgNetInDDZ::StartReceive();
  SetUserPrompt(std::make_unique<CDialogUserPrompt>());
  SetTurnTableFactory([]() -> std::shared_ptr<engine::Node> { return TurnTableLayer::create(); });
  // The device host's results (logouts, login texts, shares, payments) reach the session.
  InstallHostResultHandlers();
  // A later rendering surface reads every texture, atlas and font again.
  AppDelegate::SetGraphicsReloader([] { engine::ReloadAllGraphics(); });
  // Stays installed when a test stops the runtime: the device is the process's.
  engine::InstallMixerAudio(audioDriver);
  engine::log(
      "client runtime started: network proxy, message handlers, dialogs, the wheel, host results, "
      "graphics reload, audio");
}

bool IsClientRuntimeStarted() { return g_started; }

void StopClientRuntimeForTests() {
  CMsgNetInDDZ::ResetForTests();
  CMsgNetInRoom::ResetForTests();
  CMsgNetInSaloon::ResetForTests();
  CNetProxy::ResetForTests();
  CHeartbeatWatch::ResetForTests();
  CHostCallbacks::getInstance()->ResetForTests();
  AppDelegate::SetGraphicsReloader(nullptr);
  SetUserPrompt(nullptr);
  g_started = false;
}
