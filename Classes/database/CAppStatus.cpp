#include "database/CAppStatus.h"

#include <ctime>

#include "base/CMessageCenter.h"
#include "base/net/CHeartbeatWatch.h"
#include "base/net/CNetMsgAck.h"
#include "base/net/CNetMsgAnk.h"
#include "base/net/CNetProxy.h"
#include "database/CGamePlayer.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "protocol/NetworkRecvCatalog.h"

namespace {

constexpr const char* kWatchdogKey = "heart_beat";
bool g_created = false;

void Post(EN_NOTIFY_ID id) {
  CMessageCenter::getInstance()->Notify(CNotification::Create(id, nullptr, false, 0));
}

}  // namespace

CAppStatus* CAppStatus::App() {
  static CAppStatus* instance = [] {
    auto* app = new CAppStatus();
    app->Start();
    g_created = true;
    return app;
  }();
  return instance;
}

CAppStatus::CAppStatus() = default;

void CAppStatus::Start() {
  protocol::RegisterNetworkRecvMessages();
  CMessageCenter* hub = CMessageCenter::getInstance();
  hub->AddListenner(EN_NOTIFY_IN_NET_MSG, this);
  hub->AddListenner(EN_NOTIFY_CHECKCODE_ERROR, this);
  // Every connection is watched for signs of life from the moment it is made.
  CHeartbeatWatch::getInstance()->Start();
  engine::Director::getInstance()->getScheduler().schedule(
      this, kWatchdogKey, [this](float dt) { heart_beat(dt); }, kWatchdogInterval);
}

void CAppStatus::ResetForTests() {
  if (!g_created) {
    App();  // a fresh instance is already in its first state
    return;
  }
  CAppStatus* app = App();
  app->m_dwLoginStage = kStageNone;
  app->m_pPlayer = nullptr;
  app->m_pGame = nullptr;
  app->m_wRejoinServer = 0;
  CHeartbeatWatch::ResetForTests();
  CMessageCenter* hub = CMessageCenter::getInstance();
  hub->RemoveListenner(EN_NOTIFY_IN_NET_MSG, app);
  hub->RemoveListenner(EN_NOTIFY_CHECKCODE_ERROR, app);
  engine::Director::getInstance()->getScheduler().unschedule(app, kWatchdogKey);
  // The proxy's prototype table may have been emptied by its own reset; a second
  // registration of a pair is refused, so this is safe either way.
  app->Start();
}

void CAppStatus::InitClientSerial(tagClientSerial& serial) {
  // Made once per process, on first use.
  static const tagClientSerial made = [] {
    tagClientSerial s{};
    const auto now = static_cast<uint32_t>(std::time(nullptr));
    s.dwSerial[0] = 0xFFE1;
    s.dwSerial[1] = now;
    s.dwSerial[2] = now;
    s.dwSerial[3] = now;
    return s;
  }();
  serial = made;
}

void CAppStatus::LinkIfEmpty(CGamePlayer* player, CLandlordGame* game) {
  if (m_pPlayer == nullptr) m_pPlayer = player;
  if (m_pGame == nullptr) m_pGame = game;
}

void CAppStatus::Notify(CNotification* notification) {
  if (notification == nullptr) return;
  if (notification->id == EN_NOTIFY_CHECKCODE_ERROR) {
    // The proxy has closed the connection already; the watchdog logs in again.
    engine::log("CAppStatus: a packet failed its check code; the watchdog reconnects");
    return;
  }
  if (notification->id != EN_NOTIFY_IN_NET_MSG || notification->data == nullptr) return;
  auto* msg = static_cast<CNetMsg*>(notification->data);
  if (msg->wMainCmdID != 0) return;
  if (msg->wSubCmdID == 0) {
    auto* ack = dynamic_cast<CNetMsgAck*>(msg);
    if (ack != nullptr && ack->wWord1 == 0 && ack->wWord2 == 0) Post(EN_NOTIFY_NET_RECONNECTED);
  } else if (msg->wSubCmdID == 1) {
    // The keep-alive shares this pair; only the connection-lost signal has this class.
    auto* ank = dynamic_cast<CNetMsgAnk*>(msg);
    if (ank != nullptr && ank->wCode == CNetMsgAnk::kLostCode) Post(EN_NOTIFY_NET_BREAK);
  }
}

void CAppStatus::heart_beat(float) {
  CNetProxy* proxy = CNetProxy::getInstance();
  if (!proxy->IsStarted() || m_pPlayer == nullptr) return;
  const int state = proxy->getNetState();
  if (state != 0 && state != 1) return;
  engine::log("heart_beat: connection down (state %d), logging in again", state);
  m_pPlayer->LogonToPlaza();
}
