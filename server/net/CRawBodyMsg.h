// A message whose body is bytes the server has already laid out (a record's image or what
// CBodyWriter built), so that the packet head is written by CNetMsg like every other one.
// The bytes are not copied until packing; they must outlive the object.
//
// Threads: the thread that packs it.
#pragma once

#include <cstring>

#include "base/net/CNetMsg.h"

namespace ddzserver {

class CRawBodyMsg : public CNetMsg {
 public:
  CRawBodyMsg(uint16_t main, uint16_t sub, const void* body, unsigned int len)
      : body_(body), len_(len) {
    InitBaseInfo(sub, main);
  }
  unsigned int Pack(unsigned char* dst) override {
    if (len_ == 0 || !CheckPackLen(len_)) return 0;
    std::memcpy(dst, body_, len_);
    return len_;
  }

 private:
  const void* body_;
  unsigned int len_;
};

}  // namespace ddzserver
