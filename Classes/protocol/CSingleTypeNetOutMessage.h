// An outgoing message whose body is exactly one record of type T. It also reads that
// record back, because a few of them (the keep-alive, the fun item, the match fee) come
// from the server with the same body and are registered as receive prototypes.
//
// Threads: see CNetworkSendMessage.
#pragma once

#include <cstring>
#include <type_traits>

#include "protocol/CNetworkSendMessage.h"
#include "protocol/WireBody.h"

namespace net_send {

template <typename T, unsigned short kMain, unsigned short kSub>
class CSingleTypeNetOutMessage : public CNetworkSendMessage {
  static_assert(std::is_trivially_copyable<T>::value &&
                    std::has_unique_object_representations<T>::value,
                "a body must be a plain record without padding");

 public:
  static constexpr unsigned short kMainCmd = kMain;
  static constexpr unsigned short kSubCmd = kSub;

  CSingleTypeNetOutMessage() {
    InitBaseInfo(kSub, kMain);
    std::memset(&body, 0, sizeof(body));
  }

  unsigned int Pack(unsigned char* dst) override {
    if (!CheckPackLen(sizeof(T))) return 0;
    std::memcpy(dst, &body, sizeof(T));
    return sizeof(T);
  }
  unsigned int Unpack(unsigned char* src) override {
    if (CheckUnpackLen(sizeof(T))) std::memcpy(&body, src, sizeof(T));
    return sizeof(T);
  }
  // A copy, body included (a received keep-alive is sent back as it came).
  CNetMsg* Create() override { return new CSingleTypeNetOutMessage(*this); }
  void ShowData() override {
    CNetMsg::ShowData();
    wire::LogBody("CSingleTypeNetOutMessage", &body, sizeof(T));
  }

  T body;

 protected:
  CSingleTypeNetOutMessage(const CSingleTypeNetOutMessage&) = default;
};

}  // namespace net_send
