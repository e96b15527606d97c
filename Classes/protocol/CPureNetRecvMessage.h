// A received message without a body: a packet longer than the 8-byte head is dropped.
//
// Threads: created and unpacked on the network thread, read on the main thread.
#pragma once

#include "base/net/CNetMsg.h"

namespace net_recv {

template <unsigned short kMain, unsigned short kSub>
class CPureNetRecvMessage : public CNetMsg {
 public:
  static constexpr unsigned short kMainCmd = kMain;
  static constexpr unsigned short kSubCmd = kSub;

  CPureNetRecvMessage() { InitBaseInfo(kSub, kMain); }

  CNetMsg* Create() override { return new CPureNetRecvMessage(); }
};

}  // namespace net_recv
