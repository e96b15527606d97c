/*
 * Judges a horn request, charges for it and builds the system message, leaving the sending to the
 * caller. The line is checked before the item is used up, so a malformed one costs nothing.
 */
#include "server/net/HornBlast.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "protocol/records/FrameRecords.h"
#include "server/net/CWireText.h"

namespace ddzserver {
namespace {

constexpr int kPropHorn = 224;

}  // namespace

HornBlast BlowHorn(CTaskStore& tasks, std::uint32_t userId, const std::string& nicknameUtf8,
                   const uint8_t* body, size_t len) {
  HornBlast out;
  CMD_GF_UserProp use{};
  std::memcpy(&use, body, std::min(len, sizeof(use)));
  const size_t dataLen = len > kUserPropHeadSize ? len - kUserPropHeadSize : 0;
  const size_t textLen = strnlen(use.szData, dataLen);
  const std::string prefix = CWireText::ToGbk(nicknameUtf8) + ":";
  const std::string line(use.szData, textLen);
  // The text needs a zero byte within the received data and must go beyond the prefix: for
  // nickname "ann", "ann:hi" passes and "ann:" is refused.
  if (use.dwTargetUserID != kPropHorn || textLen >= dataLen || line.size() <= prefix.size() ||
      line.compare(0, prefix.size(), prefix) != 0) {
    out.refusal = "no horn line of its own";
    return out;
  }
  if (!tasks.useProp(userId, kPropHorn)) {
    out.refusal = "no horn left";
    return out;
  }
  CMD_GF_Message message{};
  message.wWordA = 0xFFFF;  // words A and B 0xFFFF: a plain line in GBK
  message.dwWordB = 0xFFFF;
  message.wLength = static_cast<uint16_t>(line.size());
  std::memcpy(message.szContent, line.data(), line.size());
  // Only the used part is sent, plus two zero bytes after the text: "ann:hi" takes 8 bytes after
  // the head.
  const size_t messageLen = offsetof(CMD_GF_Message, szContent) + line.size() + 2u;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&message);
  out.message.assign(bytes, bytes + messageLen);
  out.blown = true;
  return out;
}

}  // namespace ddzserver
