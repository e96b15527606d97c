// The stream buffer of one socket: received bytes waiting to be cut into packets.
//
// `length` counts the bytes held from the start of the data area, taken ones included;
// `readPos` the bytes already taken. One zero byte is kept after the last byte held, so at
// most Capacity() - 1 bytes are held.
//
// The client's buffer has the fixed kCapacity. A server, which holds one buffer per
// connection, makes a growing one: it starts small, grows (up to its maximum) only when the
// packet at the front needs the room, and shrinks back once the unread bytes fit again.
//
// Threads: owned by the network thread (or, on a server, by the connection's thread).
#pragma once

#include <memory>

class CSocketBuf {
 public:
  static constexpr int kCapacity = 102400;

  CSocketBuf();  // fixed at kCapacity
  // Starts at `initial` bytes and may grow to `maximum` (initial <= maximum).
  CSocketBuf(int initial, int maximum);

  // Empties the buffer.
  void Init();
  // Accounts n bytes just written at WritePos(); the new length, or -1 when the buffer
  // would then hold more than Capacity() - 1 bytes (nothing is accounted then).
  int OnRecvNewData(int n);
  // Copies the next n unread bytes to dst without taking them: 0, or -1 when fewer are
  // unread (the unread bytes are then moved to the start when anything was taken).
  int FetchData(char* dst, int n);
  // Copies and takes the next n unread bytes: 0, or -1 when fewer are unread (the buffer is
  // emptied when n exceeds the largest capacity, otherwise compacted as in FetchData).
  int PopData(char* dst, int n);
  // Moves the unread bytes to the start of the data area.
  void Refresh();

  // Growing buffers: makes room to receive more when there is none, by compacting and
  // then growing towards what the packet at the front announces (at least doubling). False
  // when no byte fits even at the maximum.
  bool MakeRoom();
  // Growing buffers: goes back to the initial size when the unread bytes fit it.
  void ShrinkToFit();

  // Where the next received bytes go, and how many fit there while keeping the
  // terminating zero.
  char* WritePos() { return data_.get() + length_; }
  int FreeSpace() const { return capacity_ - 1 - length_; }
  int Capacity() const { return capacity_; }
  int Length() const { return length_; }
  int ReadPos() const { return readPos_; }
  int Unread() const { return length_ - readPos_; }
  // True when the unread bytes begin with a whole packet (or with a head that the
  // packet reader rejects at once), so that cutting can go on without new data.
  bool HoldsWholePacket() const;

 private:
  void Resize(int capacity);  // keeps the unread bytes, moved to the start

  int length_ = 0;
  int readPos_ = 0;
  int capacity_;
  int initial_;
  int maximum_;
  std::unique_ptr<char[]> data_;
};
