#include "base/net/CSocketBuf.h"

#include <algorithm>
#include <cstring>

CSocketBuf::CSocketBuf() : CSocketBuf(kCapacity, kCapacity) {}

CSocketBuf::CSocketBuf(int initial, int maximum)
    : capacity_(initial), initial_(initial), maximum_(std::max(initial, maximum)),
      data_(new char[static_cast<size_t>(initial)]()) {}

void CSocketBuf::Init() {
  length_ = 0;
  readPos_ = 0;
  data_[0] = 0;
}

int CSocketBuf::OnRecvNewData(int n) {
  if (n < 0 || static_cast<long long>(length_) + n > capacity_ - 1) return -1;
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
    if (n > maximum_) {  // can never be held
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

bool CSocketBuf::MakeRoom() {
  if (FreeSpace() > 0) return true;
  Refresh();
  if (FreeSpace() > 0) return true;
  if (capacity_ >= maximum_) return false;
  // The buffer is full of one unfinished packet: room for all of it, and its zero.
  int wanted = capacity_ * 2;
  if (Unread() >= 2) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data_.get());
    wanted = std::max(wanted, (p[0] | (p[1] << 8)) + 1);
  }
  Resize(std::min(wanted, maximum_));
  return FreeSpace() > 0;
}

void CSocketBuf::ShrinkToFit() {
  if (capacity_ > initial_ && Unread() < initial_) Resize(initial_);
}

void CSocketBuf::Resize(int capacity) {
  const int unread = Unread();
  std::unique_ptr<char[]> data(new char[static_cast<size_t>(capacity)]);
  std::memcpy(data.get(), data_.get() + readPos_, static_cast<size_t>(unread));
  data[unread] = 0;
  data_ = std::move(data);
  capacity_ = capacity;
  length_ = unread;
  readPos_ = 0;
}

bool CSocketBuf::HoldsWholePacket() const {
  if (Unread() < 4) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data_.get() + readPos_);
  // The size is little-endian and counts from the first unread byte: 0x10 0x01 gives 16 + 256 =
  // 272.
  int size = p[0] | (p[1] << 8);
  return size <= Unread();
}
