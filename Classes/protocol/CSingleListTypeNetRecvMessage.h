// A received message whose body is whole T records back to back, with no count field.
// A body that is not a whole number of records is dropped (Unpack reports only the whole
// records). kMaxItems, when not 0, caps how many records are kept; records past the cap
// are counted as read but not stored.
//
// Threads: created and unpacked on the network thread, read on the main thread.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

#include "base/net/CNetMsg.h"
#include "engine/core/Log.h"
#include "protocol/WireBody.h"

namespace net_recv {

template <typename T, unsigned short kMain, unsigned short kSub, unsigned int kMaxItems = 0>
class CSingleListTypeNetRecvMessage : public CNetMsg {
  static_assert(std::is_trivially_copyable<T>::value &&
                    std::has_unique_object_representations<T>::value,
                "a list record must be a plain record without padding");

 public:
  static constexpr unsigned short kMainCmd = kMain;
  static constexpr unsigned short kSubCmd = kSub;

  CSingleListTypeNetRecvMessage() { InitBaseInfo(kSub, kMain); }

  unsigned int Unpack(unsigned char* src) override {
    items.clear();
    const unsigned int count = UnpackBytesLeft() / sizeof(T);
    const unsigned int bytes = count * static_cast<unsigned int>(sizeof(T));
    if (!CheckUnpackLen(bytes)) return bytes;
    const unsigned int kept = (kMaxItems != 0 && count > kMaxItems) ? kMaxItems : count;
    if (kept < count) {
      engine::log("list (%d,%d): %u records, %u kept", kMain, kSub, count, kept);
    }
    items.resize(kept);
    if (kept > 0) std::memcpy(items.data(), src, kept * sizeof(T));
    return bytes;
  }
  unsigned int Pack(unsigned char* dst) override {
    const unsigned int bytes = static_cast<unsigned int>(items.size() * sizeof(T));
    if (!CheckPackLen(bytes)) return 0;
    if (bytes > 0) std::memcpy(dst, items.data(), bytes);
    return bytes;
  }
  CNetMsg* Create() override { return new CSingleListTypeNetRecvMessage(); }
  void ShowData() override {
    CNetMsg::ShowData();
    engine::log("list (%d,%d): %zu records of %zu bytes", kMain, kSub, items.size(), sizeof(T));
  }

  std::vector<T> items;

 protected:
  CSingleListTypeNetRecvMessage(const CSingleListTypeNetRecvMessage&) = default;
};

}  // namespace net_recv
