// Reads the head of a received packet (main 0, sub 0, no body). Network thread only.
#pragma once

#include "base/net/CNetMsg.h"

class CNetMsgHead : public CNetMsg {
 public:
  CNetMsgHead() { InitBaseInfo(0, 0); }
  CNetMsgHead* Create() override { return new CNetMsgHead(); }
};
