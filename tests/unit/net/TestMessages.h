// Small message classes for the network tests: a fixed-size body read and written through
// the bounds hooks, and a count of live objects to catch leaks and double frees.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "base/net/CNetMsg.h"

inline std::atomic<int>& LiveTestMessages() {
  static std::atomic<int> live{0};
  return live;
}

template <uint16_t Main, uint16_t Sub, unsigned N>
class FixedMsg : public CNetMsg {
 public:
  FixedMsg() {
    InitBaseInfo(Sub, Main);
    ++LiveTestMessages();
  }
  FixedMsg(const FixedMsg& other) : CNetMsg(other) {
    std::memcpy(body, other.body, N);
    ++LiveTestMessages();
  }
  ~FixedMsg() override { --LiveTestMessages(); }

  // A copy, body included: serves as a receive prototype and as the keep-alive answer.
  FixedMsg* Create() override { return new FixedMsg(*this); }
  unsigned int Unpack(unsigned char* src) override {
    if (!CheckUnpackLen(N)) return 0;
    std::memcpy(body, src, N);
    return N;
  }
  unsigned int Pack(unsigned char* dst) override {
    if (!CheckPackLen(N)) return 0;
    std::memcpy(dst, body, N);
    return N;
  }

  uint8_t body[N == 0 ? 1 : N] = {};
};

using KeepAliveMsg = FixedMsg<0, 1, 8>;
using GameMsg = FixedMsg<17, 100, 12>;
using PureMsg = FixedMsg<7, 102, 0>;
