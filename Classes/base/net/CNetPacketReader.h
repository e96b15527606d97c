// Cuts the next packet out of a stream buffer and deciphers it into the packet buffer.
//
// A head is malformed when its version byte is not 0x42, its size is 7 or less, or the
// packet and the cipher's up to three padding bytes would not fit the packet buffer; the
// stream buffer is then emptied. A packet that fails to decipher empties it as well.
//
// Threads: the thread that owns the stream buffer and the cipher.
#pragma once

#include "base/net/CNetMsgHead.h"

class CSocketBuf;
class CNetCrypto;

class CNetPacketReader {
 public:
  enum class Result {
    NeedMore,        // no whole packet yet
    Malformed,       // bad head: stream emptied, connection kept
    DecipherFailed,  // check failed: stream emptied, the connection must be closed
    Packet,          // `packet` holds a plain packet of `len` bytes, its head in `head`
  };

  // Largest packet size a head may announce.
  static constexpr unsigned int kMaxPacketSize = CNetMsg::kPacketBufferSize - 3;

  // `packet` is a buffer of CNetMsg::kPacketBufferSize bytes.
  static Result ReadPacket(CSocketBuf& stream, CNetCrypto& crypto, unsigned char* packet,
                           unsigned int& len, CNetMsgHead& head);
};
