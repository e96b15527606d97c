// Small helpers for the protocol tests: build a packet around a body, unpack it into a
// message object, and pack an object into bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/net/CNetMsg.h"

namespace prototest {

using Bytes = std::vector<unsigned char>;

inline void PutU16(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<unsigned char>(v & 0xFF);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}

inline void PutU32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void Append(Bytes& b, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  b.insert(b.end(), p, p + n);
}

// One extension item: u16 size, u16 type, data.
inline void AppendItem(Bytes& b, uint16_t type, const Bytes& data) {
  size_t at = b.size();
  PutU16(b, at, static_cast<uint16_t>(data.size()));
  PutU16(b, at + 2, type);
  b.insert(b.end(), data.begin(), data.end());
}

inline Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// A plain packet: the 8-byte head and the body.
inline Bytes Packet(uint16_t main, uint16_t sub, const Bytes& body) {
  Bytes p(8 + body.size(), 0);
  PutU16(p, 0, static_cast<uint16_t>(p.size()));
  PutU16(p, 4, main);
  PutU16(p, 6, sub);
  if (!body.empty()) std::memcpy(p.data() + 8, body.data(), body.size());
  return p;
}

// Unpacks `body` as a packet for `msg`; true when the message took exactly the packet,
// which is what the receive path requires.
inline bool Accepts(CNetMsg& msg, const Bytes& body) {
  Bytes p = Packet(msg.wMainCmdID, msg.wSubCmdID, body);
  // An exact-size heap copy, so the sanitizers catch any read past the packet.
  std::vector<unsigned char> exact(p);
  return msg.UnpackMsg(exact.data(), static_cast<unsigned int>(exact.size())) == exact.size();
}

// The body bytes `msg` packs (without the head).
inline Bytes BodyOf(CNetMsg& msg) {
  unsigned char buf[CNetMsg::kPacketBufferSize];
  unsigned int n = msg.PackMsgInto(buf, sizeof(buf));
  if (n < 8) return {};
  return Bytes(buf + 8, buf + n);
}

}  // namespace prototest
