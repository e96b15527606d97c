/*
 * Turns a user's arrival message into the client's own record. Numbers come from the fixed body,
 * texts from the message's separate fields through CopyText, and the voice pack from the caller.
 * The result is a value of its own that keeps no pointer into the message.
 */
#include "database/tagUserData.h"

#include <cstring>

#include "protocol/RoomRecvMessages.h"

namespace {

// Copies a received text into a wider field; the source is always terminated.
template <size_t kDst, size_t kSrc>
void CopyText(char (&dst)[kDst], const char (&src)[kSrc]) {
  static_assert(kDst >= 1, "room for the terminator");
  const size_t n = strnlen(src, kSrc);
  // One byte is left for the terminator: 40 characters into a 32-byte field keep 31.
  const size_t kept = n < kDst - 1 ? n : kDst - 1;
  std::memcpy(dst, src, kept);
  // Zeroes the whole tail, which also terminates the text.
  std::memset(dst + kept, 0, kDst - kept);
}

}  // namespace

tagUserData MakeUserData(const net_recv::CGrUserCome& arrival, uint8_t voicePack) {
  const CMD_GR_UserCome& b = arrival.body;
  tagUserData u;
  u.wFaceID = b.wFaceID;
  u.dwValue112 = b.dwValue112;
  u.dwUserID = b.dwUserID;
  u.dwValue12 = b.dwValue12;
  u.dwValue8 = b.dwValue8;
  u.dwUserRight = b.dwUserRight;
  u.dwValue20 = b.dwValue20;
  u.dwValue24 = b.dwValue24;
  CopyText(u.szAccount, arrival.szAccounts);
  CopyText(u.szNickName, arrival.szNickName);
  CopyText(u.szText301, arrival.szText301);
  CopyText(u.szText9, arrival.szText9);
  u.wValue38 = b.wValue38;
  u.cbGender = b.cbGender;
  u.cbMemberOrder = b.cbMemberOrder;
  u.cbValue30 = b.cbValue30;
  u.dwValue56 = b.dwValue56;
  u.dwGold = b.dwGold;
  u.dwValue40 = b.dwValue40;
  u.llScore = b.llScore;
  // The five wire counters are split: 0 and 1 become wins and losses, 2 to 4 move down to dwRecord
  // 0 to 2.
  u.dwWinCount = b.dwRecord[0];
  u.dwLostCount = b.dwRecord[1];
  u.dwRecord[0] = b.dwRecord[2];
  u.dwRecord[1] = b.dwRecord[3];
  u.dwRecord[2] = b.dwRecord[4];
  u.dwValue80 = b.dwValue80;
  u.dwValue84 = b.dwValue84;
  u.wTableID = b.wTableID;
  u.wChairID = b.wChairID;
  // The wire carries the status in 16 bits; every status value fits the record's byte.
  u.cbUserStatus = static_cast<uint8_t>(b.wUserStatus);
  u.cbPrevStatus = 0;
  u.cbVoicePack = voicePack;
  u.cbGenderCopy = b.cbGender;
  u.dwValue116 = b.dwValue116;
  return u;
}
