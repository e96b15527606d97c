/*
 * Packs outgoing bodies, fixed or sized by their current content. Each Pack works out its length,
 * asks CheckPackLen for that much before writing to dst, and returns the bytes written, or 0 when
 * refused. The constructors zero the records, so fields left unset go out as zero.
 */
#include "protocol/SendMessages.h"

#include <cstring>

#include "protocol/WireBody.h"

namespace net_send {

CGpRegisterAccounts::CGpRegisterAccounts() {
  InitBaseInfo(13, 18);
  std::memset(&body, 0, sizeof(body));
  std::memset(&serial, 0, sizeof(serial));
}

unsigned int CGpRegisterAccounts::Pack(unsigned char* dst) {
  if (!CheckPackLen(kBodySize)) return 0;
  std::memcpy(dst, &body, sizeof(body));
  // The item writer checks no bounds; kBodySize already counts its 4-byte head and the serial.
  wire::WriteExtensionItem(dst + sizeof(body), kItemClientSerial, &serial,
                           static_cast<uint16_t>(sizeof(serial)));
  return kBodySize;
}

CGrUserSitReq::CGrUserSitReq() {
  InitBaseInfo(1, 8);
  std::memset(&body, 0, sizeof(body));
}

unsigned int CGrUserSitReq::Pack(unsigned char* dst) {
  const unsigned int cap = sizeof(body.szTablePass);
  // The cap keeps the scan inside the buffer and leaves room for the zero: "abc" gives n = 4 and 9
  // bytes in all.
  const unsigned int n = static_cast<unsigned int>(strnlen(body.szTablePass, cap - 1)) + 1;
  const unsigned int len = 5 + n;
  if (!CheckPackLen(len)) return 0;
  body.cbPassLen = static_cast<uint8_t>(n);
  std::memcpy(dst, &body, 5);
  std::memcpy(dst + 5, body.szTablePass, n - 1);
  dst[5 + n - 1] = 0;
  return len;
}

CGfUserChat::CGfUserChat() {
  InitBaseInfo(200, 23);
  std::memset(&head, 0, sizeof(head));
}

unsigned int CGfUserChat::Pack(unsigned char* dst) {
  const unsigned int n = static_cast<unsigned int>(strnlen(szText, kMaxText));
  const unsigned int len = static_cast<unsigned int>(sizeof(head)) + n;
  if (!CheckPackLen(len)) return 0;
  // Stored before the copy so that the sent head carries it; "hello" gives 5 and a 21-byte body.
  head.wChatLength = static_cast<uint16_t>(n);
  std::memcpy(dst, &head, sizeof(head));
  if (n > 0) std::memcpy(dst + sizeof(head), szText, n);
  return len;
}

CGfUserProp::CGfUserProp() {
  InitBaseInfo(504, 203);
  std::memset(&body, 0, sizeof(body));
}

unsigned int CGfUserProp::Pack(unsigned char* dst) {
  const unsigned int data =
      dataLength < sizeof(body.szData) ? dataLength : static_cast<unsigned int>(sizeof(body.szData));
  const unsigned int len = kUserPropHeadSize + data;
  if (!CheckPackLen(len)) return 0;
  // One copy covers head and data, which relies on szData starting at kUserPropHeadSize.
  std::memcpy(dst, &body, len);
  return len;
}

CGameCOutCard::CGameCOutCard() {
  InitBaseInfo(2, 17);
  std::memset(&body, 0, sizeof(body));
}

unsigned int CGameCOutCard::Pack(unsigned char* dst) {
  // A count of 25 is cut to 20, and the cut value is sent, so count byte and cards agree.
  const unsigned int n = body.bCardCount < kMaxHandCards ? body.bCardCount : kMaxHandCards;
  if (!CheckPackLen(1 + n)) return 0;
  dst[0] = static_cast<unsigned char>(n);
  if (n > 0) std::memcpy(dst + 1, body.bCardData, n);
  return 1 + n;
}

}  // namespace net_send
