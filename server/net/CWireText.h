// Text conversion between the wire (GBK) and the store (UTF-8), and the safe reading of
// fixed, possibly unterminated text fields of client records.
//
// Threads: pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>

namespace ddzserver {

class CWireText {
 public:
  // The text of a fixed field: up to its first zero byte or its end.
  static std::string Field(const char* field, size_t capacity);
  // GBK to UTF-8 and back. Text that cannot be converted is returned empty.
  static std::string ToUtf8(const std::string& gbk);
  static std::string ToGbk(const std::string& utf8);
  // Copies the text into a fixed field, cut at capacity - 1 bytes and zero-filled.
  static void Put(char* field, size_t capacity, const std::string& text);
};

}  // namespace ddzserver
