// Builds a message body of variable length: fixed records, raw bytes and extension items
// (u16 size, u16 type, then the data; text items carry no terminating zero).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddzserver {

class CBodyWriter {
 public:
  template <typename T>
  CBodyWriter& Record(const T& record) {
    return Bytes(&record, sizeof(T));
  }
  CBodyWriter& Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
  }
  // A text item, cut at `maxBytes` so the reader's field keeps its terminating zero.
  CBodyWriter& TextItem(uint16_t type, const std::string& text, size_t maxBytes) {
    const size_t size = text.size() < maxBytes ? text.size() : maxBytes;
    const uint8_t head[4] = {static_cast<uint8_t>(size & 0xFF), static_cast<uint8_t>(size >> 8),
                             static_cast<uint8_t>(type & 0xFF), static_cast<uint8_t>(type >> 8)};
    Bytes(head, 4);
    return Bytes(text.data(), size);
  }
  const std::vector<uint8_t>& Body() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace ddzserver
