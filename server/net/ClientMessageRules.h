// Every message a client may send, with the body lengths it may have. Anything else on the
// wire is bad input: the connection that sent it is closed.
//
// Threads: constant data; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ddzserver {

struct ClientMessageRule {
  uint16_t main;
  uint16_t sub;
  uint16_t minBody;
  uint16_t maxBody;
};

// The rule of (main, sub), or null when a client never sends that pair.
const ClientMessageRule* FindClientMessage(uint16_t main, uint16_t sub);

}  // namespace ddzserver
