// The last order answer of the room server (main 203, subs 1000 and 1001); the shop
// screens read it.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

struct CRetData {
  static int32_t g_orderid;   // the order id, 0 when no order was created
  static int32_t g_buy_prop;  // the prop id bought
  static int8_t g_PayType;    // the payment type

  // All three back to 0. Test fixtures call it.
  static void ResetForTests();
};
