// The reconnected signal: pushed to the receive queue by the network thread after a
// successful (re)connect; never sent to a server. Main 0, sub 0; body two u16 words, 0.
#pragma once

#include <cstdint>

#include "base/net/CNetMsg.h"

class CNetMsgAck : public CNetMsg {
 public:
  static constexpr unsigned int kBodySize = 4;

  CNetMsgAck() { InitBaseInfo(0, 0); }
  CNetMsgAck* Create() override { return new CNetMsgAck(); }
  unsigned int Unpack(unsigned char* src) override;
  unsigned int Pack(unsigned char* dst) override;

  uint16_t wWord1 = 0;
  uint16_t wWord2 = 0;
};
