// Building blocks of the hand-written receive classes: the shapes a variable body takes.
// Each reads only what the body holds, copies at most its capacity, terminates its text
// and reports the bytes it took; a body whose own length fields disagree with the packet
// is reported with a different count, so the receive path drops it.
//
//   CHeadAndTextRecvMessage   fixed head, then text filling the rest of the body
//   CCountedTextRecvMessage   fixed head with a u16 length n (plus kExtra), then n bytes
//   CCountedListRecvMessage   fixed head with a count n, then n records
//   CWholeBodyRecvMessage     the body copied whole into a record (shorter: zero-filled,
//                             longer: cut at the record's size)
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

template <typename Head, unsigned short kMain, unsigned short kSub, unsigned int kCapacity>
class CHeadAndTextRecvMessage : public CNetMsg {
 public:
  CHeadAndTextRecvMessage() {
    InitBaseInfo(kSub, kMain);
    std::memset(&head, 0, sizeof(head));
  }

  unsigned int Unpack(unsigned char* src) override {
    const unsigned int bodyLen = UnpackBytesLeft();
    if (!CheckUnpackLen(sizeof(Head))) {
      return wire::Reject("head+text", bodyLen, sizeof(Head), "shorter than its head");
    }
    std::memcpy(&head, src, sizeof(Head));
    const unsigned int textLen = bodyLen - static_cast<unsigned int>(sizeof(Head));
    CheckUnpackLen(textLen);
    textLength = wire::CopyText(szText, sizeof(szText), src + sizeof(Head), textLen);
    return bodyLen;
  }
  void ShowData() override {
    CNetMsg::ShowData();
    wire::LogBody("head", &head, sizeof(head));
    engine::log("text (%u bytes): %s", textLength, szText);
  }

  Head head;
  char szText[kCapacity + 1] = {};  // GBK, always terminated
  unsigned int textLength = 0;

 protected:
  CHeadAndTextRecvMessage(const CHeadAndTextRecvMessage&) = default;
};

template <typename Head, unsigned int kLengthOffset, unsigned short kMain, unsigned short kSub,
          unsigned int kCapacity, unsigned int kExtra = 0>
class CCountedTextRecvMessage : public CNetMsg {
  static_assert(kLengthOffset + 2 <= sizeof(Head), "the length field lies in the head");

 public:
  CCountedTextRecvMessage() {
    InitBaseInfo(kSub, kMain);
    std::memset(&head, 0, sizeof(head));
  }

  unsigned int Unpack(unsigned char* src) override {
    const unsigned int bodyLen = UnpackBytesLeft();
    if (!CheckUnpackLen(sizeof(Head))) {
      return wire::Reject("counted text", bodyLen, sizeof(Head), "shorter than its head");
    }
    std::memcpy(&head, src, sizeof(Head));
    const unsigned int n = wire::ReadU16(src + kLengthOffset) + kExtra;
    const unsigned int need = static_cast<unsigned int>(sizeof(Head)) + n;
    if (need != bodyLen) {
      return wire::Reject("counted text", bodyLen, need, "length field and body disagree");
    }
    CheckUnpackLen(n);
    textLength = wire::CopyText(szText, sizeof(szText), src + sizeof(Head), n);
    return bodyLen;
  }
  void ShowData() override {
    CNetMsg::ShowData();
    wire::LogBody("head", &head, sizeof(head));
    engine::log("text (%u bytes): %s", textLength, szText);
  }

  Head head;
  char szText[kCapacity + 1] = {};  // GBK, always terminated
  unsigned int textLength = 0;

 protected:
  CCountedTextRecvMessage(const CCountedTextRecvMessage&) = default;
};

template <typename Head, typename Item, unsigned int kCountOffset, unsigned int kCountWidth,
          unsigned short kMain, unsigned short kSub, unsigned int kMaxItems>
class CCountedListRecvMessage : public CNetMsg {
  static_assert(kCountWidth == 2 || kCountWidth == 4, "a count is 16 or 32 bits");
  static_assert(kCountOffset + kCountWidth <= sizeof(Head), "the count lies in the head");
  static_assert(std::is_trivially_copyable<Item>::value, "items are plain records");

 public:
  CCountedListRecvMessage() {
    InitBaseInfo(kSub, kMain);
    std::memset(&head, 0, sizeof(head));
  }

  unsigned int Unpack(unsigned char* src) override {
    items.clear();
    const unsigned int bodyLen = UnpackBytesLeft();
    if (!CheckUnpackLen(sizeof(Head))) {
      return wire::Reject("counted list", bodyLen, sizeof(Head), "shorter than its head");
    }
    std::memcpy(&head, src, sizeof(Head));
    const unsigned long long count = kCountWidth == 2 ? wire::ReadU16(src + kCountOffset)
                                                      : wire::ReadU32(src + kCountOffset);
    const unsigned long long need = sizeof(Head) + count * sizeof(Item);
    if (need != bodyLen) {
      const unsigned int reported =
          need > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(need);
      return wire::Reject("counted list", bodyLen, reported, "count and body disagree");
    }
    CheckUnpackLen(bodyLen - static_cast<unsigned int>(sizeof(Head)));
    const size_t kept = count > kMaxItems ? kMaxItems : static_cast<size_t>(count);
    if (kept < count) {
      engine::log("list (%d,%d): %llu records, %zu kept", kMain, kSub, count, kept);
    }
    items.resize(kept);
    if (kept > 0) std::memcpy(items.data(), src + sizeof(Head), kept * sizeof(Item));
    return bodyLen;
  }
  void ShowData() override {
    CNetMsg::ShowData();
    engine::log("list (%d,%d): %zu records", kMain, kSub, items.size());
  }

  Head head;
  std::vector<Item> items;

 protected:
  CCountedListRecvMessage(const CCountedListRecvMessage&) = default;
};

template <typename T, unsigned short kMain, unsigned short kSub>
class CWholeBodyRecvMessage : public CNetMsg {
  static_assert(std::is_trivially_copyable<T>::value, "a body is a plain record");

 public:
  CWholeBodyRecvMessage() {
    InitBaseInfo(kSub, kMain);
    std::memset(&body, 0, sizeof(body));
  }

  unsigned int Unpack(unsigned char* src) override {
    const unsigned int bodyLen = UnpackBytesLeft();
    CheckUnpackLen(bodyLen);
    bodyLength = bodyLen < sizeof(T) ? bodyLen : static_cast<unsigned int>(sizeof(T));
    if (bodyLen > sizeof(T)) {
      engine::log("(%d,%d): body of %u bytes cut at %zu", kMain, kSub, bodyLen, sizeof(T));
    }
    std::memset(&body, 0, sizeof(body));
    if (bodyLength > 0) std::memcpy(&body, src, bodyLength);
    return bodyLen;
  }
  void ShowData() override {
    CNetMsg::ShowData();
    wire::LogBody("whole body", &body, bodyLength);
  }

  T body;
  unsigned int bodyLength = 0;  // bytes received and kept (at most sizeof(T))

 protected:
  CWholeBodyRecvMessage(const CWholeBodyRecvMessage&) = default;
};

}  // namespace net_recv
