#include "engine/ui/Utf8Text.h"

namespace engine::ui {
namespace {

// Byte length of the character starting at text[i]: a lead byte with the right number of
// continuation bytes after it, or 1 for anything malformed.
size_t charLength(const std::string& text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t n = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
  } else if (lead >= 0xE0) {
    n = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    n = 2;
  }
  if (n == 1 || i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

}  // namespace

size_t utf8Length(const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += charLength(text, i)) ++count;
  return count;
}

std::string utf8Prefix(const std::string& text, size_t maxChars) {
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < maxChars; ++count) i += charLength(text, i);
  return text.substr(0, i);
}

std::string utf8DropLast(const std::string& text) {
  size_t last = 0;
  for (size_t i = 0; i < text.size(); i += charLength(text, i)) last = i;
  return text.substr(0, text.empty() ? 0 : last);
}

}  // namespace engine::ui
