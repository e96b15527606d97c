// An outgoing message without a body: the packet is the 8-byte head alone.
//
// Threads: see CNetworkSendMessage.
#pragma once

#include "protocol/CNetworkSendMessage.h"

namespace net_send {

template <unsigned short kMain, unsigned short kSub>
class CPureNetOutMessage : public CNetworkSendMessage {
 public:
  static constexpr unsigned short kMainCmd = kMain;
  static constexpr unsigned short kSubCmd = kSub;

  CPureNetOutMessage() { InitBaseInfo(kSub, kMain); }
};

}  // namespace net_send
