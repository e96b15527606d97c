/*
 * Converts the two words to and from four bytes, low byte first whatever the host's byte order; a
 * failed length check returns 0 before anything is read or written.
 */
#include "base/net/CNetMsgAck.h"

unsigned int CNetMsgAck::Unpack(unsigned char* src) {
  if (!CheckUnpackLen(kBodySize)) return 0;
  wWord1 = static_cast<uint16_t>(src[0] | (src[1] << 8));
  wWord2 = static_cast<uint16_t>(src[2] | (src[3] << 8));
  return kBodySize;
}

unsigned int CNetMsgAck::Pack(unsigned char* dst) {
  if (!CheckPackLen(kBodySize)) return 0;
  dst[0] = static_cast<unsigned char>(wWord1);
  dst[1] = static_cast<unsigned char>(wWord1 >> 8);
  dst[2] = static_cast<unsigned char>(wWord2);
  dst[3] = static_cast<unsigned char>(wWord2 >> 8);
  return kBodySize;
}
