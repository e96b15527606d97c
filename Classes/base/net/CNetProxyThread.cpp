// The network thread of CNetProxy: the connection loop, one pass at a time.
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/net/CMsgQueue.h"
#include "base/net/CNetCrypto.h"
#include "base/net/CNetMsg.h"
#include "base/net/CNetMsgAck.h"
#include "base/net/CNetMsgAnk.h"
#include "base/net/CNetMsgHead.h"
#include "base/net/CNetPacketReader.h"
#include "base/net/CNetProxy.h"
#include "base/net/NetLog.h"
#include "engine/core/Log.h"

void CNetProxy::ThreadMain(NetSettings settings) {
  socket_.SetOwnerThread(std::this_thread::get_id());
  threadSettings_ = settings;
  while (!stop_.load()) RunPass(settings);
  engine::log("exit thread!!");
  // Closed while this thread is still the registered owner. StopNet joins the thread, so this call
  // has finished when StopNet returns.
  socket_.Close();
  socket_.SetOwnerThread(std::thread::id());
}

void CNetProxy::Idle(double seconds) {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  // A request made before the wait began is not lost: the condition is tested first and the call
  // returns at once. It also guards against spurious wake-ups.
  wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                 [this] { return wakeRequested_ || stop_.load(); });
  // Consumed under the lock, so one request cuts short one sleep.
  wakeRequested_ = false;
}

bool CNetProxy::TargetOf(std::string& host, unsigned short& port) {
  std::lock_guard<std::mutex> lock(targetMutex_);
  host = targetHost_;
  port = targetPort_;
  return true;
}

// Stamps the event with the number of messages queued so far. With 5 queued, a connect event is
// stamped 5 and the signal pushed after it is the sixth message, so listeners hear the event
// first.
void CNetProxy::Raise(EN_NOTIFY_ID id) { events_.Raise(id, recvPushed_); }

void CNetProxy::PushReceived(CNetMsg* msg) {
  if (recvQueue_->Push(msg)) {
    // Only accepted messages count. Counting a refused one would put the stamps ahead of what the
    // main thread can deliver, and later events would be held back.
    ++recvPushed_;
  } else {
    delete msg;
  }
}

bool CNetProxy::Reconnect() {
  // The main thread reads the state right after asking for a connection; it must keep
  // reading "requested" while this attempt runs, never a passing "closed".
  if (const char* text = CloseReasonText(Reconect)) netlog::File("%s", text);
  socket_.CloseKeepingState();
  crypto_.reset(new CNetCrypto(CNetCrypto::Role::Client));
  crypto_->SetCheckFailedHandler([this] { Raise(EN_NOTIFY_CHECKCODE_ERROR); });
  socket_.FinishPendingClose();

  const bool ipv6 = socket_.isIPV6Net(threadSettings_.probeHost.c_str());
  std::string host;
  unsigned short port = 0;
  TargetOf(host, port);
  if (socket_.CreateStream(ipv6)) {
    if (socket_.Connect(host.c_str(), port)) {
      Raise(EN_NOTIFY_NET_CONNECTED);
      return true;
    }
    engine::log("%s:%d->connect to %s:%d error", NET_SRC, __LINE__, host.c_str(), port);
  } else {
    engine::log("%s:%d->create net error!", NET_SRC, __LINE__);
    socket_.CloseKeepingState();
  }
  socket_.SetState(CMySocket::kConnectRequested);
  Raise(EN_NOTIFY_NET_BREAK);
  return false;
}

void CNetProxy::RunPass(const NetSettings& settings) {
  socket_.FinishPendingClose();
  // The flag is cleared before connecting. A target set while the connect is running raises it
  // again, and the next pass reconnects even if this attempt succeeded.
  if (reconnectRequested_.exchange(false) ||
      socket_.GetState() == CMySocket::kConnectRequested) {
    if (!Reconnect()) {
      PushReceived(new CNetMsgAnk());
      Idle(settings.retryIntervalSeconds);
      return;
    }
    PushReceived(new CNetMsgAck());
    // Drops bytes left from the previous connection, which the new keys could not decipher. It
    // comes before the first Recv of this connection, so nothing new is lost.
    socket_.StreamBuffer().Init();
  }
  const int state = socket_.GetState();
  if (state == CMySocket::kNeverUsed || state == CMySocket::kClosed) {
    Idle(settings.idleIntervalSeconds);
    return;
  }

  // A failed send closes the socket without an announcement; the pass ends there.
  if (!SendOneMessage()) return;

  // The readiness wait is spent only when there is nothing else to do: not while a whole
  // packet waits in the stream buffer or a message waits to be sent.
  const bool busy = socket_.StreamBuffer().HoldsWholePacket() || sendQueue_->Size() > 0;
  if (socket_.Recv(busy ? 0 : CMySocket::kReadWaitMs) == -1) {
    engine::log("close socket by recv error ret=-1!\n");
    netlog::File("close socket by recv  error ret=-1 !\n");
    Raise(EN_NOTIFY_NET_BREAK);
    return;
  }
  // One pass sends at most one message and takes at most one packet, so neither direction can
  // starve the other.
  ReceiveOnePacket();
}

// Returns false only after a failed send has closed the socket; an empty queue or a dropped
// message returns true and the pass goes on to receive.
bool CNetProxy::SendOneMessage() {
  if (!crypto_) return true;
  CNetMsg* msg = sendQueue_->Pop();
  if (msg == nullptr) return true;
  unsigned char* buffer = CNetMsg::PacketBuffer();
  const unsigned int packed = msg->PackMsg();
  // The length can grow here: the first packet of a connection also carries the 4-byte key, so 12
  // packed bytes become 16.
  const unsigned short length =
      packed >= CNetMsg::kHeadSize
          ? crypto_->EncryptBuffer(buffer, static_cast<unsigned short>(packed),
                                   static_cast<unsigned short>(CNetMsg::kPacketBufferSize))
          : 0;
  if (length == 0) {
    // Nothing went on the wire: the connection stays as it is.
    engine::log("%s:%d msg (%d,%d) does not fit a packet (len=%u), dropped", NET_SRC, __LINE__,
                msg->wMainCmdID, msg->wSubCmdID, packed);
  } else if (socket_.Send(reinterpret_cast<const char*>(buffer), length, 0) != length) {
    // Saved at once, since the logging calls may change errno.
    int error = errno;
    engine::log("%s:%d Send msg (%d,%d) to net error! errno:%d, errstr:%s", NET_SRC, __LINE__,
                msg->wMainCmdID, msg->wSubCmdID, error, std::strerror(error));
    socket_.Close();
    delete msg;
    return false;
  } else {
    netlog::File("send message %d,%d len=%d", msg->wMainCmdID, msg->wSubCmdID, length);
    traffic_ += length;
  }
  delete msg;
  return true;
}

void CNetProxy::ReceiveOnePacket() {
  if (!crypto_) return;
  unsigned char* packet = CNetMsg::PacketBuffer();
  unsigned int len = 0;
  CNetMsgHead head;
  switch (CNetPacketReader::ReadPacket(socket_.StreamBuffer(), *crypto_, packet, len, head)) {
    case CNetPacketReader::Result::NeedMore:
    case CNetPacketReader::Result::Malformed:
      return;
    case CNetPacketReader::Result::DecipherFailed:
      CloseSocket(PacketErr);
      return;
    case CNetPacketReader::Result::Packet:
      break;
  }
  netlog::File("recv message %d,%d len=%d", head.wMainCmdID, head.wSubCmdID, len);
  traffic_ += static_cast<int>(len);

  CNetMsg* msg = DecodePacket(packet, len, head);
  if (msg == nullptr) return;
  // The main thread may have closed the socket or set a new target during decoding; a message from
  // the old connection is then discarded with the rest of the stream.
  if (socket_.GetState() == CMySocket::kConnected) {
    PushReceived(msg);
  } else {
    socket_.StreamBuffer().Init();
    delete msg;
  }
}

CNetMsg* CNetProxy::DecodePacket(unsigned char* packet, unsigned int len,
                                 const CNetMsgHead& head) {
  if (head.wMainCmdID > kMaxMainCmd) {
    engine::log("%s:%d->get a error msg(%d,%d)!!!", NET_SRC, __LINE__, head.wMainCmdID,
                head.wSubCmdID);
    return nullptr;
  }
  CNetMsg* msg = CreateNetMsg(NetMsgKey(head.wMainCmdID, head.wSubCmdID));
  if (msg == nullptr) {
    engine::log("%s:%d-> create net msg object for msg:(%d,%d) error", NET_SRC, __LINE__,
                head.wMainCmdID, head.wSubCmdID);
    return nullptr;
  }
  // The class must read exactly the packet's length: a 4-byte body in a 16-byte packet gives 12,
  // and the message is refused.
  const unsigned int used = msg->UnpackMsg(packet, len);
  if (used != len) {
    engine::log("%s:%d->unpack net msg(%d,%d) error, want:%d unpacked:%d", NET_SRC, __LINE__,
                head.wMainCmdID, head.wSubCmdID, len, used);
    delete msg;
    return nullptr;
  }
  return msg;
}
