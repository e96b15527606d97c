/*
 * Runs the main-thread side of the connection. Outgoing messages go through sendQueue_ to the
 * network thread; received ones come back through recvQueue_, and update hands them to the message
 * center, slotting events in between by comparing recvDelivered_ with the count stamped on each
 * event. ResetSocket only records a target and wakes the thread, which does the connecting.
 * StartNet must run before ResetSocket, and a prototype must be registered before a message of its
 * pair can be decoded.
 */
#include "base/net/CNetProxy.h"

#include "base/CMessageCenter.h"
#include "base/net/CMsgQueue.h"
#include "base/net/CNetCrypto.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetMsgAck.h"
#include "base/net/CNetMsgAnk.h"
#include "base/net/CNetMsgHead.h"
#include "base/net/NetLog.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace {
constexpr int kUpdatePriority = 100;
}

CNetProxy* CNetProxy::getInstance() {
  static CNetProxy* instance = new CNetProxy();
  return instance;
}

CNetProxy::CNetProxy() {
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_OUT_NET_MSG, this);
}

CNetProxy::~CNetProxy() {
  StopNet();
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_OUT_NET_MSG, this);
}

void CNetProxy::ResetForTests() {
  CNetProxy* proxy = getInstance();
  // The thread has to be joined first: the queues, counters and stream buffer reset below are
  // otherwise in use by it.
  proxy->StopNet();
  if (proxy->sendQueue_) proxy->sendQueue_->Clear();
  if (proxy->recvQueue_) proxy->recvQueue_->Clear();
  proxy->sendQueue_.reset();
  proxy->recvQueue_.reset();
  proxy->events_.Clear();
  proxy->recvPushed_ = proxy->recvDelivered_ = 0;
  {
    std::lock_guard<std::mutex> lock(proxy->prototypesMutex_);
    proxy->prototypes_.clear();
  }
  {
    std::lock_guard<std::mutex> lock(proxy->targetMutex_);
    proxy->targetHost_.clear();
    proxy->targetPort_ = 0;
  }
  proxy->reconnectRequested_ = false;
  proxy->socket_.Close();
  proxy->socket_.SetState(CMySocket::kNeverUsed);
  proxy->socket_.StreamBuffer().Init();
  proxy->traffic_ = 0;
  proxy->settings_ = NetSettings();
  proxy->settingsGiven_ = false;
  // The hub may have been reset too: register again, once.
  CMessageCenter::getInstance()->RemoveListenner(EN_NOTIFY_OUT_NET_MSG, proxy);
  CMessageCenter::getInstance()->AddListenner(EN_NOTIFY_OUT_NET_MSG, proxy);
}

void CNetProxy::SetSettings(const NetSettings& settings) {
  settings_ = settings;
  settingsGiven_ = true;
}

NetSettings CNetProxy::GetSettings() const { return settings_; }

void CNetProxy::StartNet() {
  if (started_) return;
  if (!sendQueue_) sendQueue_.reset(new CMsgQueue(kQueueCapacity));
  if (!recvQueue_) recvQueue_.reset(new CMsgQueue(kQueueCapacity));
  sendQueue_->Clear();
  recvQueue_->Clear();
  events_.Clear();
  // Both counters restart together with the emptied queues. A leftover difference between them
  // would release events too early or hold them back.
  recvPushed_ = recvDelivered_ = 0;
  if (!settingsGiven_) settings_ = NetSettings::FromMainConfig();

  // StopNet leaves the stop flag set, so it is cleared before the thread exists; otherwise the new
  // thread would leave its loop at once.
  stop_ = false;
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    wakeRequested_ = false;
  }
  // The thread gets its own copy of the settings, so a later SetSettings does not disturb the
  // running loop.
  thread_ = std::thread(&CNetProxy::ThreadMain, this, settings_);
  engine::log("start receve net msg call back:%d\n", __LINE__);
  engine::Director::getInstance()->getScheduler().scheduleUpdate(
      this, kUpdatePriority, [this](float dt) { update(dt); });
  started_ = true;
}

void CNetProxy::StopNet() {
  if (!started_) return;
  stop_ = true;
  {
    // Set under the mutex so that the wake-up cannot fall between the thread's test of the
    // condition and its sleep.
    std::lock_guard<std::mutex> lock(wakeMutex_);
    wakeRequested_ = true;
  }
  wake_.notify_all();
  engine::Director::getInstance()->getScheduler().unscheduleUpdate(this);
  // The current pass finishes first, so this blocks for as long as that pass's socket calls take.
  if (thread_.joinable()) thread_.join();
  started_ = false;
}

bool CNetProxy::ResetSocket(const char* host, unsigned short port) {
  if (!started_) {
    engine::log("%s:%d->net not started, please start net first!!", NET_SRC, __LINE__);
    return false;
  }
  const std::string newHost = host != nullptr ? host : "";
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(targetMutex_);
    // A call with the address already connected to keeps the connection. The new target is stored
    // under the lock that TargetOf takes, so the thread never reads a new host with an old port.
    if (socket_.GetState() != CMySocket::kConnected || newHost != targetHost_ ||
        port != targetPort_) {
      targetHost_ = newHost;
      targetPort_ = port;
      socket_.SetState(CMySocket::kConnectRequested);
      reconnectRequested_ = true;
      changed = true;
    }
  }
  if (changed) {
    {
      std::lock_guard<std::mutex> lock(wakeMutex_);
      wakeRequested_ = true;
    }
    wake_.notify_all();
  }
  // Runs even when the target is unchanged: messages still waiting to be sent are dropped either
  // way.
  sendQueue_->Clear();
  return true;
}

int CNetProxy::SendNetMsg(CNetMsg* msg) {
  if (msg == nullptr) return -1;
  // There is no queue before the first StartNet. After StopNet the queue remains and still accepts
  // messages, but the next StartNet clears them.
  if (!sendQueue_ || !sendQueue_->Push(msg)) {
    delete msg;
    return -1;
  }
  return 0;
}

void CNetProxy::Notify(CNotification* notification) {
  if (notification == nullptr) return;
  if (notification->id == EN_NOTIFY_OUT_NET_MSG) {
    SendNetMsg(static_cast<CNetMsg*>(notification->data));
    engine::log("NetProxy EN_NOTIFY_OUT_NET_MSG...");
  } else {
    engine::log("net proxy get unknown notify %d", static_cast<int>(notification->id));
  }
}

void CNetProxy::CloseSocket(CLOSE_RESON reason) {
  // A reason without a text closes the socket without a line in the log file.
  if (const char* text = CloseReasonText(reason)) netlog::File("%s", text);
  socket_.Close();
}

bool CNetProxy::IsConncted() const { return socket_.IsConnected(); }

int CNetProxy::getNetState() const { return socket_.GetState(); }

bool CNetProxy::DnsParse(const char* name, char* out) { return CMySocket::DnsParse(name, out); }

void CNetProxy::AddMsgHandler(CNetMsg* prototype) {
  if (prototype == nullptr) return;
  const int key = NetMsgKey(prototype->wMainCmdID, prototype->wSubCmdID);
  std::lock_guard<std::mutex> lock(prototypesMutex_);
  if (prototypes_.count(key) != 0) {
    engine::log("%s:%d->there have a msg with mainid:%d subid:%d already! add msg handler error",
                NET_SRC, __LINE__, prototype->wMainCmdID, prototype->wSubCmdID);
    delete prototype;
    return;
  }
  prototypes_[key].reset(prototype);
}

CNetMsg* CNetProxy::CreateNetMsg(int key) {
  {
    std::lock_guard<std::mutex> lock(prototypesMutex_);
    auto it = prototypes_.find(key);
    // Create runs under the lock, so the prototype cannot be removed from the table while it is in
    // use. For example, main 17, sub 2 is looked up under key 1114114.
    if (it != prototypes_.end()) return it->second->Create();
  }
  engine::log("not find msg with id %d", key);
  return nullptr;
}

size_t CNetProxy::SendQueueSize() const { return sendQueue_ ? sendQueue_->Size() : 0; }

size_t CNetProxy::RecvQueueSize() const { return recvQueue_ ? recvQueue_->Size() : 0; }

void CNetProxy::DeliverReadyEvents() {
  EN_NOTIFY_ID id;
  // With 5 messages delivered, an event stamped 5 goes out now and one stamped 6 waits for the
  // next message.
  while (events_.PopReady(recvDelivered_, id)) {
    CMessageCenter::getInstance()->Notify(CNotification::Create(id, nullptr, false, 0));
  }
}

void CNetProxy::update(float) {
  if (!recvQueue_) return;
  DeliverReadyEvents();
  while (CNetMsg* msg = recvQueue_->Pop()) {
    // Counted before the listeners run: if one of them restarts the network, the counter goes back
    // to 0, and a later increment would leave it one ahead.
    ++recvDelivered_;
    // The connection-lost signal shares main 0, sub 1 with the keep-alive; without this test it
    // would be sent to the server.
    const bool isSignal = dynamic_cast<CNetMsgAck*>(msg) != nullptr ||
                          dynamic_cast<CNetMsgAnk*>(msg) != nullptr;
    if (!isSignal && msg->wMainCmdID == 0 && msg->wSubCmdID == 1) {
      // The server's keep-alive goes back with the same bytes. A copy is queued, so the
      // network thread never frees the object while it is being announced here.
      if (CNetMsg* answer = msg->Create()) {
        SendNetMsg(answer);
        OnNetMsg(msg);
        delete msg;
      } else {
        OnNetMsg(msg);
        // Without a second object the listeners must come first: once queued, the message belongs
        // to the network thread and may be freed at any moment.
        SendNetMsg(msg);
      }
    } else {
      OnNetMsg(msg);
      delete msg;
    }
    DeliverReadyEvents();
    // A listener may have restarted the network (the queues were emptied then).
    if (!recvQueue_) return;
  }
  // Catches events raised after the last check in the loop, which would otherwise wait for the
  // next frame.
  DeliverReadyEvents();
}

void CNetProxy::OnNetMsg(CNetMsg* msg) {
  if (msg->wMainCmdID == 17) {
    engine::log("%s notify on game msg(%d,%d)", "OnNetMsg", msg->wMainCmdID, msg->wSubCmdID);
  } else if (msg->wMainCmdID == 24 || msg->wMainCmdID == 14) {
    engine::log("---------notify on game mission(%d,%d)", msg->wMainCmdID, msg->wSubCmdID);
  }
  // The caller deletes or queues the message once this returns, so a listener must not keep the
  // pointer.
  CMessageCenter::getInstance()->Notify(CNotification::Create(EN_NOTIFY_IN_NET_MSG, msg, false, 0));
}
