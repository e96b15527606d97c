/*
 * Converts text with iconv through one shared helper, and reads and writes fixed fields within
 * their capacity.
 */
#include "server/net/CWireText.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ddzserver {

namespace {

std::string Convert(const std::string& text, const char* from, const char* to) {
  if (text.empty()) return {};
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  // Ample for both directions, so the output cannot run out: a two-byte GBK character takes at
  // most three bytes in UTF-8.
  std::vector<char> out(text.size() * 4 + 4);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  // An invalid or incomplete sequence discards the whole text, not just its tail.
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return {};
  return std::string(out.data(), out.size() - outLeft);
}

}  // namespace

std::string CWireText::Field(const char* field, size_t capacity) {
  return std::string(field, strnlen(field, capacity));
}

std::string CWireText::ToUtf8(const std::string& gbk) { return Convert(gbk, "GBK", "UTF-8"); }

std::string CWireText::ToGbk(const std::string& utf8) { return Convert(utf8, "UTF-8", "GBK"); }

void CWireText::Put(char* field, size_t capacity, const std::string& text) {
  std::memset(field, 0, capacity);
  if (capacity == 0) return;
  // A capacity of 8 takes at most 7 bytes; the last stays zero as terminator.
  std::memcpy(field, text.data(), text.size() < capacity - 1 ? text.size() : capacity - 1);
}

}  // namespace ddzserver
