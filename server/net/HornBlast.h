// A horn (prop use 203/504): a paid line every listener hears as a system message. The
// line is "nickname:text" in GBK, the nickname the sender's own and some text after it;
// blowing it uses up one horn item (prop 224). The room's horn reaches the room, the
// lobby's every logged-on player; both are judged here.
//
// Threads: the io_context thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/store/CTaskStore.h"

namespace ddzserver {

struct HornBlast {
  bool blown = false;
  const char* refusal = "";      // why not, for the log
  std::vector<uint8_t> message;  // the system message (23/300) to send when blown
};

// Checks the horn line of `nicknameUtf8` and uses up one of the user's horns.
HornBlast BlowHorn(CTaskStore& tasks, std::uint32_t userId, const std::string& nicknameUtf8,
                   const uint8_t* body, size_t len);

}  // namespace ddzserver
