// The horn: a paid broadcast line sent from the lobby as a prop-use message (203/504).
// The player's text is masked first (sensitive words become "***") and only then checked,
// so the masked text is what must fit; the joined "nickname:text" is cut to the 256-byte
// field at a whole character, always leaving the terminating zero.
//
// Threads: main thread only.
#pragma once

#include <string>

#include "protocol/records/FrameRecords.h"

namespace horn {

constexpr unsigned kPropHorn = 224;
constexpr size_t kMaxTextBytes = 128;

enum class Check { Ok, TooShort, TooLong };

// Masks `text` (UTF-8) and says whether it may be sent.
Check PrepareText(std::string& text);

// The body of the prop-use message: the u32 224, the u16 1, the u16 257, then
// "nickname:text" in GBK, zero-padded.
void FillBody(const std::string& nicknameUtf8, const std::string& textUtf8, CMD_GF_UserProp& body);

}  // namespace horn
