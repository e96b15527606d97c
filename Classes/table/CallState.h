// Per-chair answer of the calling and grabbing. The server's table keeps these codes and the
// client's table model keeps the same ones.
#pragma once

#include <cstdint>

enum CallState : uint8_t {
  CALL_NONE = 0,
  CALL_CALLED = 1,
  CALL_REFUSED = 2,
  CALL_GRABBED = 3,
  CALL_NOT_GRABBED = 4,
};
