// The front of the network for the rest of the client: starts and stops the network
// thread, points the connection at an address, takes outgoing messages (directly or
// through EN_NOTIFY_OUT_NET_MSG), and once per frame hands every received message to the
// listeners of EN_NOTIFY_IN_NET_MSG. It also holds the prototype table that turns a
// (main, sub) pair into a message object.
//
// Threads: every public operation runs on the main thread, except Reconnect() and
// DecodePacket(), which belong to the network thread. The two threads meet only through
// the send and receive queues, the event queue, the stop flag, and the target address
// and connection state (guarded here).
//
// Created on first use and never destroyed. ResetForTests() stops the thread and returns
// everything to its first state; test fixtures call it in SetUp and TearDown.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/CNotification.h"
#include "base/net/CMySocket.h"
#include "base/net/CNetEventQueue.h"
#include "base/net/CloseReason.h"
#include "base/net/NetSettings.h"

class CMsgQueue;
class CNetCrypto;
class CNetMsg;
class CNetMsgHead;

class CNetProxy : public CNotifyMonitor {
 public:
  static constexpr unsigned short kQueueCapacity = 1000;
  // Received main commands above this are not the servers' and are dropped.
  static constexpr unsigned short kMaxMainCmd = 203;

  static CNetProxy* getInstance();
  static void ResetForTests();

  void StartNet();
  void StopNet();
  bool ResetSocket(const char* host, unsigned short port);
  // Takes ownership: 0 when queued, -1 when refused (the message is destroyed then).
  int SendNetMsg(CNetMsg* msg);
  // EN_NOTIFY_OUT_NET_MSG carries a CNetMsg* as data (owns-data false).
  void Notify(CNotification* notification) override;
  void CloseSocket(CLOSE_RESON reason);
  bool IsConncted() const;
  int getNetState() const;
  static bool DnsParse(const char* name, char* out);

  // Registers a receive prototype under its (main, sub); takes ownership. A second one for
  // the same pair is refused and destroyed.
  void AddMsgHandler(CNetMsg* prototype);
  // A new blank message for key = main << 16 | sub, or null.
  CNetMsg* CreateNetMsg(int key);

  // Network thread: reconnects to the target; true on success.
  bool Reconnect();
  // Network thread (and the fuzz target): turns a plain packet into a message object, or
  // null when its main command is out of range, no prototype exists or its length is not
  // the one its class reads (each logged).
  CNetMsg* DecodePacket(unsigned char* packet, unsigned int len, const CNetMsgHead& head);

  // Per-frame hand-over, main thread.
  void update(float dt);

  // Settings take effect at the next StartNet(); until one is given, StartNet() reads them
  // from the main configuration.
  void SetSettings(const NetSettings& settings);
  NetSettings GetSettings() const;

  bool IsStarted() const { return started_; }
  int GetTraffic() const { return traffic_.load(); }
  size_t SendQueueSize() const;
  size_t RecvQueueSize() const;

  CNetProxy(const CNetProxy&) = delete;
  CNetProxy& operator=(const CNetProxy&) = delete;

 private:
  CNetProxy();
  ~CNetProxy() override;

  void ThreadMain(NetSettings settings);
  void RunPass(const NetSettings& settings);
  bool SendOneMessage();
  void ReceiveOnePacket();
  void PushReceived(CNetMsg* msg);
  void Raise(EN_NOTIFY_ID id);
  // Sleeps up to `seconds`, waking early on stop or on a new target.
  void Idle(double seconds);
  void DeliverReadyEvents();
  void OnNetMsg(CNetMsg* msg);
  bool TargetOf(std::string& host, unsigned short& port);

  bool started_ = false;
  NetSettings settings_;
  bool settingsGiven_ = false;

  mutable std::mutex prototypesMutex_;
  std::map<int, std::unique_ptr<CNetMsg>> prototypes_;

  mutable std::mutex targetMutex_;
  std::string targetHost_;
  unsigned short targetPort_ = 0;
  std::atomic<bool> reconnectRequested_{false};

  std::atomic<int> traffic_{0};
  CMySocket socket_;
  std::unique_ptr<CMsgQueue> sendQueue_;
  std::unique_ptr<CMsgQueue> recvQueue_;
  CNetEventQueue events_;
  uint64_t recvPushed_ = 0;     // network thread
  uint64_t recvDelivered_ = 0;  // main thread

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool wakeRequested_ = false;
  std::unique_ptr<CNetCrypto> crypto_;  // network thread
  NetSettings threadSettings_;          // network thread
};
