/*
 * Looks at the first four bytes of the stream, checks size and version, and only then takes the
 * whole packet out, deciphers it in place and reads its head.
 */
#include "base/net/CNetPacketReader.h"

#include "base/net/CNetCrypto.h"
#include "base/net/CSocketBuf.h"
#include "base/net/CipherTables.h"
#include "base/net/NetLog.h"
#include "engine/core/Log.h"

CNetPacketReader::Result CNetPacketReader::ReadPacket(CSocketBuf& stream, CNetCrypto& crypto,
                                                      unsigned char* packet, unsigned int& len,
                                                      CNetMsgHead& head) {
  unsigned char start[4];
  if (stream.FetchData(reinterpret_cast<char*>(start), 4) != 0) return Result::NeedMore;

  const unsigned int size = start[0] | (start[1] << 8);
  // Bytes 0C 00 give size 12; sizes from 8 to 10237 pass.
  if (start[3] != cipher::kPacketVersion || size < CNetMsg::kHeadSize || size > kMaxPacketSize) {
    engine::log("%s:%d-> bodylen err bodylen=%d max_len=%d\n", NET_SRC, __LINE__, size,
                kMaxPacketSize);
    stream.Init();
    return Result::Malformed;
  }
  if (stream.PopData(reinterpret_cast<char*>(packet), static_cast<int>(size)) != 0) {
    return Result::NeedMore;
  }

  const unsigned short plain = crypto.CrevasseBuffer(packet, static_cast<unsigned short>(size));
  // Covers the 0 of a failed check as well as a plain length too short for a head.
  if (plain < CNetMsg::kHeadSize) {
    engine::log(" packet error when CrevasseBuffer\n");
    stream.Init();
    return Result::DecipherFailed;
  }
  len = plain;
  // Only the head is read, so the length passed is 8.
  head.UnpackMsg(packet, CNetMsg::kHeadSize);
  return Result::Packet;
}
