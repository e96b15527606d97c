// Base of every outgoing message.
//
// Threads: created and filled on the main thread; after SendSelfToNetwork the network
// proxy owns the object and the network thread packs and destroys it.
#pragma once

#include "base/net/CNetMsg.h"

namespace net_send {

class CNetworkSendMessage : public CNetMsg {
 public:
  CNetworkSendMessage() = default;

  // Posts EN_NOTIFY_OUT_NET_MSG with this message; from this call on the caller must not
  // touch the object. With nobody listening (no network proxy) the message is logged and
  // destroyed, so it never leaks.
  void SendSelfToNetwork();

  // A send class without a body has nothing to copy.
  CNetMsg* Create() override { return nullptr; }

 protected:
  CNetworkSendMessage(const CNetworkSendMessage&) = default;
};

}  // namespace net_send
