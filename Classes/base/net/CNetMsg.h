// A message exchanged with a server: the 8-byte packet head plus, in a derived class, the
// body. Bodies are the byte image of fixed records (little-endian, no padding).
//
// Packet head on the wire (little-endian):
//   offset 0  u16 wPacketSize  whole packet length, head included
//   offset 2  u8  cbCheckCode  set by the cipher
//   offset 3  u8  cbVersion    set by the cipher
//   offset 4  u16 wMainCmdID   message family
//   offset 6  u16 wSubCmdID    message within the family
//
// Threads: a message object has one owner at a time (its creator, a queue, then the thread
// that took it out). PackMsg uses the calling thread's packet buffer.
#pragma once

#include <cstdint>

#include "base/net/CDataPacker.h"

class CNetMsg : public CDataPacker {
 public:
  static constexpr unsigned int kHeadSize = 8;
  // Size of the packet buffer: bounds every packet in both directions.
  static constexpr unsigned int kPacketBufferSize = 10240;

  CNetMsg() = default;
  ~CNetMsg() override;

  // The base has no concrete class to copy: logs and returns null, like CDataPacker.
  CNetMsg* Create() override;
  void ShowData() override;

  // Sets the sub command from the first argument and the main command from the second.
  virtual void InitBaseInfo(unsigned short sub, unsigned short main);
  // Reads the head and the body of a packet of `len` bytes at `src`; returns the bytes
  // consumed (head included). The caller compares it with `len`. A packet shorter than
  // the head consumes nothing.
  virtual unsigned int UnpackMsg(unsigned char* src, unsigned int len);
  // Builds the packet in the packet buffer; returns its length (head included).
  virtual unsigned int PackMsg();

  // Builds the packet into `buf` of `capacity` bytes; returns its length, or 0 when the
  // body did not fit (nothing usable is in `buf` then).
  unsigned int PackMsgInto(unsigned char* buf, unsigned int capacity);

  // The packet buffer of the calling thread (kPacketBufferSize bytes). The client's network
  // thread is the only thread of the client that packs or unpacks, so for the client this
  // is the one packet buffer.
  static unsigned char* PacketBuffer();

  uint16_t wPacketSize = 0;
  uint8_t cbCheckCode = 0;
  uint8_t cbVersion = 0;
  uint16_t wMainCmdID = 0;
  uint16_t wSubCmdID = 0;

 protected:
  CNetMsg(const CNetMsg&) = default;
  CNetMsg& operator=(const CNetMsg&) = default;
};

// Key of the prototype table and of the receive path: main << 16 | sub.
constexpr int NetMsgKey(unsigned short main, unsigned short sub) {
  return static_cast<int>((static_cast<uint32_t>(main) << 16) | sub);
}
