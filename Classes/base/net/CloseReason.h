// Why a connection is closed; every value writes its text to the debug log file.
#pragma once

enum CLOSE_RESON {
  PacketErr = 1,   // a received packet failed to decipher
  RecveErr0 = 2,
  RecveErr_1 = 3,
  UserClose = 4,
  Reconect = 5,    // before every (re)connect
  HertBreak = 6,   // the table scenes saw the keep-alive stop
  EnterRoom = 7,
};

// The logged text of a reason, or null for a value outside 1-7 (closed without a log).
const char* CloseReasonText(int reason);
