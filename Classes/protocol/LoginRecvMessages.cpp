/*
 * Unpacks the two login answers that carry free text: the logon success, a fixed record followed
 * by tagged text items, and the broadcast, which is text throughout.
 */
#include "protocol/LoginRecvMessages.h"

#include <cstring>

#include "engine/core/Log.h"

namespace net_recv {

CGpLogonSuccess::CGpLogonSuccess() {
  // The sub-command comes first, so this is 18/100.
  InitBaseInfo(100, 18);
  std::memset(&body, 0, sizeof(body));
}

unsigned int CGpLogonSuccess::Unpack(unsigned char* src) {
  const unsigned int bodyLen = UnpackBytesLeft();
  if (!CheckUnpackLen(kFixedSize)) {
    return wire::Reject("CGpLogonSuccess", bodyLen, kFixedSize, "shorter than its fixed part");
  }
  // The subtraction cannot wrap, because the fixed part was found to fit just above.
  CheckUnpackLen(bodyLen - kFixedSize);
  std::memcpy(&body, src, kFixedSize);
  // A new text needs an item type, a member buffer and a row here.
  const wire::ExtensionField fields[] = {
      {kItemPassWord, szPassWord, sizeof(szPassWord)},
      {kItemAccounts, szAccounts, sizeof(szAccounts)},
      {kItemText9, szText9, sizeof(szText9)},
      {kItemNickName, szNickName, sizeof(szNickName)},
      {kItemText301, szText301, sizeof(szText301)},
      {kItemText1001, szText1001, sizeof(szText1001)},
  };
  wire::ReadExtensionItems(src, kFixedSize, bodyLen, fields, sizeof(fields) / sizeof(fields[0]),
                           "CGpLogonSuccess");
  return bodyLen;
}

void CGpLogonSuccess::ShowData() {
  CNetMsg::ShowData();
  engine::log("logon success: user %u face %u gold %u account '%s' nickname '%s'",
              body.dwUserID, body.wFaceID, body.dwGold, szAccounts, szNickName);
}

unsigned int CGpLogonBoardCast::Unpack(unsigned char* src) {
  const unsigned int bodyLen = UnpackBytesLeft();
  CheckUnpackLen(bodyLen);
  // All of the body counts as read however much text is kept, so an overlong broadcast is not
  // dropped for its length.
  textLength = wire::CopyText(szText, sizeof(szText), src, bodyLen);
  return bodyLen;
}

}  // namespace net_recv
