/*
 * Maps a close reason to a string literal, which callers must not free and must test for null
 * before formatting it as text.
 */
#include "base/net/CloseReason.h"

const char* CloseReasonText(int reason) {
  switch (reason) {
    case PacketErr: return "close socket reson PacketErr!!";
    case RecveErr0: return "close socket reson RecveErr0!!";
    case RecveErr_1: return "close socket reson RecveErr_1!!";
    case UserClose: return "close socket reson UserClose!!";
    case Reconect: return "close socket reson Reconect!!";
    case HertBreak: return "close socket reson HertBreak!!";
    case EnterRoom: return "close socket reson EnterRoom!!";
    default: return nullptr;
  }
}
