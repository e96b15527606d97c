/*
 * Checks a typed horn line and packs it into the prop-use message. Judge turns the result of
 * PrepareText into the refusal to show. SendOwnHorn neither masks nor measures, so the text has to
 * pass Judge or PrepareText first. Text stays UTF-8 until FillBody joins it to the nickname and
 * converts the line to GBK.
 */
#include "lobby/HornMessage.h"

#include <cstring>

#include "base/CGlobal.h"
#include "base/Utils.h"
#include "database/CGamePlayer.h"
#include "database/CPropsData.h"
#include "protocol/SendMessages.h"

namespace horn {
namespace {

// The length of the longest prefix of the GBK text that fits in `room` bytes without
// splitting a two-byte character.
size_t GbkPrefix(const std::string& text, size_t room) {
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A lead byte with nothing after it counts as one byte. With room for 255, 127 two-byte
    // characters take 254 and the next would need 256, so the cut is at 254.
    const size_t step = (lead >= 0x81 && lead <= 0xFE && at + 1 < text.size()) ? 2 : 1;
    if (at + step > room) break;
    at += step;
  }
  return at;
}

}  // namespace

Check PrepareText(std::string& text) {
  CGlobal::getInstance()->ReplaceXXWords(text);
  if (text.empty()) return Check::TooShort;
  // The limit counts UTF-8 bytes: 42 three-byte characters make 126 and pass, 43 make 129 and do
  // not.
  if (text.size() > kMaxTextBytes) return Check::TooLong;
  return Check::Ok;
}

std::optional<Refusal> Judge(std::string& text) {
  switch (PrepareText(text)) {
    case Check::TooShort:
      return Refusal{"GAS_UserChatTooShort", false};
    case Check::TooLong:
      return Refusal{"GAS_UserChatTooLong", true};
    case Check::Ok:
      break;
  }
  return std::nullopt;
}

bool SendOwnHorn(const std::string& textUtf8) {
  if (!CPropsData::getInstance()->OnUserCanUsesHorn()) return false;
  CGamePlayer* player = CGamePlayer::getInstance();
  // The length is bounded by the field, so a name filling it without a terminator is not read past
  // its end.
  std::string nickname(player->m_szNickName,
                       strnlen(player->m_szNickName, sizeof player->m_szNickName));
  GBKToUTF8(nickname);
  auto* message = new net_send::CGfUserProp();
  FillBody(nickname, textUtf8, message->body);
  message->SendSelfToNetwork();
  return true;
}

void FillBody(const std::string& nicknameUtf8, const std::string& textUtf8, CMD_GF_UserProp& body) {
  std::memset(&body, 0, sizeof body);
  // The three words as the room server reads them: prop 224, one horn, value 257.
  body.dwTargetUserID = kPropHorn;
  body.wPropID = 1;
  body.wCount = 257;
  std::string line = nicknameUtf8 + ":" + textUtf8;
  UTF8ToGBK(line);
  // Measured after the conversion, since the field holds GBK bytes.
  const size_t kept = GbkPrefix(line, sizeof body.szData - 1);
  std::memcpy(body.szData, line.data(), kept);
}

}  // namespace horn
