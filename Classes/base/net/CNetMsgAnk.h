// The connection-lost signal: pushed to the receive queue by the network thread after a
// failed (re)connect; never sent to a server. Main 0, sub 1 (the keep-alive's pair: tell
// them apart by class). Body: u16 0, u16 code 3, four zero bytes.
#pragma once

#include <cstdint>

#include "base/net/CNetMsg.h"

class CNetMsgAnk : public CNetMsg {
 public:
  static constexpr unsigned int kBodySize = 8;
  static constexpr uint16_t kLostCode = 3;

  CNetMsgAnk() { InitBaseInfo(1, 0); }
  CNetMsgAnk* Create() override { return new CNetMsgAnk(); }
  unsigned int Unpack(unsigned char* src) override;
  unsigned int Pack(unsigned char* dst) override;

  uint16_t wReserved = 0;
  uint16_t wCode = kLostCode;
  uint8_t cbPad[4] = {0, 0, 0, 0};
};
