/*
 * Checks the card count of both out-card bodies before the shared whole-body Unpack copies
 * anything.
 */
#include "protocol/GameRecvMessages.h"

namespace net_recv {

unsigned int CServerOutCard::Unpack(unsigned char* src) {
  const unsigned int bodyLen = UnpackBytesLeft();
  if (bodyLen < kOutCardHeadSize) {
    return wire::Reject("CServerOutCard", bodyLen, kOutCardHeadSize, "shorter than its head");
  }
  const unsigned int count = src[0];
  // With the 6-byte head, a count of 5 needs 11 bytes, so a 10-byte body is refused.
  if (count > kMaxHandCards || kOutCardHeadSize + count > bodyLen) {
    return wire::Reject("CServerOutCard", bodyLen, kOutCardHeadSize + count,
                        "card count exceeds the cards carried");
  }
  return CWholeBodyRecvMessage::Unpack(src);
}

unsigned int lz_CServerOutCard::Unpack(unsigned char* src) {
  const unsigned int bodyLen = UnpackBytesLeft();
  if (bodyLen < kOutCardHeadSize) {
    return wire::Reject("lz_CServerOutCard", bodyLen, kOutCardHeadSize, "shorter than its head");
  }
  if (src[0] > kMaxHandCards) {
    // The count sets no length here, so bodyLen + 1 serves as a length this body cannot meet.
    return wire::Reject("lz_CServerOutCard", bodyLen, bodyLen + 1, "card count above a hand");
  }
  return CWholeBodyRecvMessage::Unpack(src);
}

}  // namespace net_recv
