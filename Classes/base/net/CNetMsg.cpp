/*
 * Wraps the 8-byte head around a body that the derived class handles in Pack and Unpack. Both
 * directions set the available length first, then check the head against it before touching the
 * buffer. PackMsg writes into the calling thread's one buffer, so each call overwrites that
 * thread's previous packet.
 */
#include "base/net/CNetMsg.h"

#include <cstring>
#include <memory>

#include "base/net/NetLog.h"
#include "engine/core/Log.h"

namespace {

void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// Low byte first: the bytes 34 12 read as 0x1234.
uint16_t GetU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

CNetMsg::~CNetMsg() = default;

CNetMsg* CNetMsg::Create() {
  engine::log("%s:%d-> not implement create, get NULL!!!! *************************************** ",
              NET_SRC, __LINE__);
  return nullptr;
}

void CNetMsg::ShowData() {
  engine::log("CNetMsg:-------------------------------------------- begin");
  engine::log("wPacketSize=%d,cbCheckCode=%d cbVersion=%d || wMainCmdID=%d wSubCmdID=%d",
              wPacketSize, cbCheckCode, cbVersion, wMainCmdID, wSubCmdID);
  engine::log("CNetMsg:-------------------------------------------- end");
}

void CNetMsg::InitBaseInfo(unsigned short sub, unsigned short main) {
  wSubCmdID = sub;
  wMainCmdID = main;
}

unsigned int CNetMsg::UnpackMsg(unsigned char* src, unsigned int len) {
  InitUnpackData(len);
  if (src == nullptr || !CheckUnpackLen(kHeadSize)) return 0;
  wPacketSize = GetU16(src);
  cbCheckCode = src[2];
  cbVersion = src[3];
  wMainCmdID = GetU16(src + 4);
  wSubCmdID = GetU16(src + 6);
  // When the body is refused and Unpack returns 0, the result is still 8, so 0 is not the only
  // sign of failure.
  return Unpack(src + kHeadSize) + kHeadSize;
}

unsigned int CNetMsg::PackMsg() { return PackMsgInto(PacketBuffer(), kPacketBufferSize); }

unsigned int CNetMsg::PackMsgInto(unsigned char* buf, unsigned int capacity) {
  InitPackData(capacity);
  if (buf == nullptr || !CheckPackLen(kHeadSize)) return 0;
  unsigned int bodyLen = Pack(buf + kHeadSize);
  // A body length of 0 may just mean an empty body, so failure is read from the packer's state
  // instead.
  if (!ProcessSuccessed()) return 0;
  unsigned int total = bodyLen + kHeadSize;
  wPacketSize = static_cast<uint16_t>(total);
  PutU16(buf, wPacketSize);
  buf[2] = cbCheckCode;
  buf[3] = cbVersion;
  PutU16(buf + 4, wMainCmdID);
  PutU16(buf + 6, wSubCmdID);
  return total;
}

unsigned char* CNetMsg::PacketBuffer() {
  // On the heap, so that the sanitizers see any access past its end.
  thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[kPacketBufferSize]());
  return buffer.get();
}
