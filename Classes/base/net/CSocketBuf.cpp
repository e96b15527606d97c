/*
 * Keeps unread bytes between readPos_ and length_ in one flat array: new data lands at WritePos()
 * and is then accounted by OnRecvNewData, while a failed fetch or pop slides the rest to the
 * front, regaining the space of bytes already taken.
 */
#include "base/net/CSocketBuf.h"

#include <cstring>

CSocketBuf::CSocketBuf() : data_(new char[kCapacity]()) {}

void CSocketBuf::Init() {
  length_ = 0;
  readPos_ = 0;
  data_[0] = 0;
}

int CSocketBuf::OnRecvNewData(int n) {
  // Widening to 64 bits keeps a huge n from overflowing the sum and passing the limit.
  if (n < 0 || static_cast<long long>(length_) + n > kCapacity - 1) return -1;
  length_ += n;
  data_[length_] = 0;
  return length_;
}

int CSocketBuf::FetchData(char* dst, int n) {
  if (n < 0 || Unread() < n) {
    if (readPos_ > 0) Refresh();
    return -1;
  }
  std::memcpy(dst, data_.get() + readPos_, static_cast<size_t>(n));
  return 0;
}

int CSocketBuf::PopData(char* dst, int n) {
  if (n < 0 || Unread() < n) {
    if (n > kCapacity) {
      Init();
    } else if (readPos_ > 0) {
      Refresh();
    }
    return -1;
  }
  std::memcpy(dst, data_.get() + readPos_, static_cast<size_t>(n));
  readPos_ += n;
  return 0;
}

void CSocketBuf::Refresh() {
  int unread = Unread();
  if (readPos_ > 0 && unread > 0) {
    std::memmove(data_.get(), data_.get() + readPos_, static_cast<size_t>(unread));
  }
  length_ = unread;
  readPos_ = 0;
  data_[length_] = 0;
}

bool CSocketBuf::HoldsWholePacket() const {
  if (Unread() < 4) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data_.get() + readPos_);
  // The size is little-endian and counts from the first unread byte: 0x10 0x01 gives 16 + 256 =
  // 272.
  int size = p[0] | (p[1] << 8);
  return size <= Unread();
}
