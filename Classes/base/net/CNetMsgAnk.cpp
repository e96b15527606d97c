/*
 * Converts the 8-byte body: two words, low byte first, then the four pad bytes unchanged. A failed
 * length check returns 0 with fields and buffer untouched.
 */
#include "base/net/CNetMsgAnk.h"

#include <cstring>

unsigned int CNetMsgAnk::Unpack(unsigned char* src) {
  if (!CheckUnpackLen(kBodySize)) return 0;
  wReserved = static_cast<uint16_t>(src[0] | (src[1] << 8));
  wCode = static_cast<uint16_t>(src[2] | (src[3] << 8));
  std::memcpy(cbPad, src + 4, sizeof cbPad);
  return kBodySize;
}

unsigned int CNetMsgAnk::Pack(unsigned char* dst) {
  if (!CheckPackLen(kBodySize)) return 0;
  dst[0] = static_cast<unsigned char>(wReserved);
  dst[1] = static_cast<unsigned char>(wReserved >> 8);
  // The default code 3 becomes 03 00 at body offset 2.
  dst[2] = static_cast<unsigned char>(wCode);
  dst[3] = static_cast<unsigned char>(wCode >> 8);
  std::memcpy(dst + 4, cbPad, sizeof cbPad);
  return kBodySize;
}
