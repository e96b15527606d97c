// A received message whose body is exactly one record of type T (or one plain integer).
// A packet of any other length is dropped: Unpack always reports sizeof(T), and reads
// nothing when the body is shorter.
//
// Threads: created and unpacked on the network thread, read on the main thread.
#pragma once

#include <cstring>
#include <type_traits>

#include "base/net/CNetMsg.h"
#include "protocol/WireBody.h"

namespace net_recv {

template <typename T, unsigned short kMain, unsigned short kSub>
class CSingleTypeNetRecvMessage : public CNetMsg {
  static_assert(std::is_trivially_copyable<T>::value &&
                    std::has_unique_object_representations<T>::value,
                "a body must be a plain record without padding");

 public:
  static constexpr unsigned short kMainCmd = kMain;
  static constexpr unsigned short kSubCmd = kSub;

  CSingleTypeNetRecvMessage() {
    InitBaseInfo(kSub, kMain);
    std::memset(&body, 0, sizeof(body));
  }

  unsigned int Unpack(unsigned char* src) override {
    if (CheckUnpackLen(sizeof(T))) std::memcpy(&body, src, sizeof(T));
    return sizeof(T);
  }
  unsigned int Pack(unsigned char* dst) override {
    if (!CheckPackLen(sizeof(T))) return 0;
    std::memcpy(dst, &body, sizeof(T));
    return sizeof(T);
  }
  CNetMsg* Create() override { return new CSingleTypeNetRecvMessage(); }
  void ShowData() override {
    CNetMsg::ShowData();
    wire::LogBody("CSingleTypeNetRecvMessage", &body, sizeof(T));
  }

  T body;

 protected:
  CSingleTypeNetRecvMessage(const CSingleTypeNetRecvMessage&) = default;
};

}  // namespace net_recv
