/*
 * Unpacks room bodies that need their own code: a fixed record followed by typed text items, and a
 * frame message whose text lands inside the record itself. Each Unpack takes the remaining length
 * first, checks the head, claims the rest, and returns that length or the differing count from
 * wire::Reject.
 */
#include "protocol/RoomRecvMessages.h"

#include <cstring>

#include "engine/core/Log.h"

namespace net_recv {

CGrUserCome::CGrUserCome() {
  InitBaseInfo(100, 8);
  std::memset(&body, 0, sizeof(body));
}

unsigned int CGrUserCome::Unpack(unsigned char* src) {
  const unsigned int bodyLen = UnpackBytesLeft();
  if (!CheckUnpackLen(kFixedSize)) {
    return wire::Reject("CGrUserCome", bodyLen, kFixedSize, "shorter than its fixed part");
  }
  CheckUnpackLen(bodyLen - kFixedSize);
  std::memcpy(&body, src, kFixedSize);
  // A text whose item is absent keeps what it held, zeros in a new object; a repeated item
  // overwrites the earlier one.
  const wire::ExtensionField fields[] = {
      {kItemAccounts, szAccounts, sizeof(szAccounts)},
      {kItemText9, szText9, sizeof(szText9)},
      {kItemNickName, szNickName, sizeof(szNickName)},
      {kItemText301, szText301, sizeof(szText301)},
  };
  wire::ReadExtensionItems(src, kFixedSize, bodyLen, fields, sizeof(fields) / sizeof(fields[0]),
                           "CGrUserCome");
  return bodyLen;
}

void CGrUserCome::ShowData() {
  CNetMsg::ShowData();
  engine::log("user come: user %u table %u chair %u status %u nickname '%s'", body.dwUserID,
              body.wTableID, body.wChairID, body.wUserStatus, szNickName);
}

CGfMessage::CGfMessage() {
  InitBaseInfo(300, 23);
  std::memset(&body, 0, sizeof(body));
}

unsigned int CGfMessage::Unpack(unsigned char* src) {
  const unsigned int bodyLen = UnpackBytesLeft();
  if (!CheckUnpackLen(kFrameMessageHeadSize)) {
    return wire::Reject("CGfMessage", bodyLen, kFrameMessageHeadSize, "shorter than its head");
  }
  // The text is n bytes and two more (its terminator pair) after the 14-byte head.
  const unsigned int textLen = wire::ReadU16(src + 12) + 2u;
  // With 10 in the length field, textLen is 12 and need is 26, so a 25-byte body is rejected.
  const unsigned int need = kFrameMessageHeadSize + textLen;
  if (need != bodyLen) {
    return wire::Reject("CGfMessage", bodyLen, need, "length field and body disagree");
  }
  CheckUnpackLen(textLen);
  std::memcpy(&body, src, kFrameMessageHeadSize);
  // Text beyond szContent is cut, while the copied head keeps the length as sent.
  wire::CopyText(body.szContent, sizeof(body.szContent), src + kFrameMessageHeadSize, textLen);
  return bodyLen;
}

void CGfMessage::ShowData() {
  CNetMsg::ShowData();
  engine::log("frame message: type %u code %d length %u text '%s'", body.wType, body.lCode,
              body.wLength, body.szContent);
}

unsigned int CMatchProcessArr::StageCount() const {
  // Below 4 bytes the subtraction would wrap. A dwCount of 40 with bytes for 10 whole records is
  // cut to 36, then to 10.
  unsigned int byBytes = bodyLength < 4 ? 0 : (bodyLength - 4) / sizeof(tagMatchProcess);
  unsigned int count = body.dwCount < kMaxStages ? body.dwCount : kMaxStages;
  return count < byBytes ? count : byBytes;
}

}  // namespace net_recv
