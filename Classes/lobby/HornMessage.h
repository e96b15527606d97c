// The horn: a paid broadcast line sent as a prop-use message (203/504), from the lobby
// and from the table's chat panel, which judge the typed text here alike.
// The player's text is masked first (sensitive words become "***") and only then checked,
// so the masked text is what must fit; the joined "nickname:text" is cut to the 256-byte
// field at a whole character, always leaving the terminating zero.
//
// Threads: main thread only.
#pragma once

#include <optional>
#include <string>

#include "protocol/records/FrameRecords.h"

namespace horn {

constexpr unsigned kPropHorn = 224;
constexpr size_t kMaxTextBytes = 128;

enum class Check { Ok, TooShort, TooLong };

// Masks `text` (UTF-8) and says whether it may be sent.
Check PrepareText(std::string& text);

// What a sender (the lobby's horn, the table's chat) shows for a text it may not send: the
// language key of its message, and whether the input is emptied (a text too long is).
struct Refusal {
  const char* textKey;
  bool clearInput;
};
// PrepareText with the refusal to show; nothing when `text` may be sent.
std::optional<Refusal> Judge(std::string& text);

// Sends `textUtf8` as the own horn line; false (nothing sent) when the player holds no
// horn to use, which the caller tells with "GAS_UserChat".
bool SendOwnHorn(const std::string& textUtf8);

// The body of the prop-use message: the u32 224, the u16 1, the u16 257, then
// "nickname:text" in GBK, zero-padded.
void FillBody(const std::string& nicknameUtf8, const std::string& textUtf8, CMD_GF_UserProp& body);

}  // namespace horn
