/*
 * Reads and writes the variable parts of message bodies byte by byte, so neither alignment nor
 * host byte order matters. The readers trust their caller for the bytes they touch, the text copy
 * bounds itself by its destination, and the item walk checks each item against the body before
 * handing its data to that copy.
 */
#include "protocol/WireBody.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace wire {

uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const unsigned char* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more never reaches the sign
  // bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

unsigned int CopyText(char* dst, unsigned int dstSize, const unsigned char* src,
                      unsigned int srcLen) {
  if (dst == nullptr || dstSize == 0) return 0;
  // The cut counts bytes, so it can split a two-byte GBK character; zeros inside the source are
  // copied too.
  unsigned int n = std::min(srcLen, dstSize - 1);
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = '\0';
  return n;
}

unsigned int Reject(const char* what, unsigned int bodyLen, unsigned int need,
                    const char* why) {
  engine::log("%s: malformed body of %u bytes (%s)", what, bodyLen, why);
  // A 10-byte body needing 14 returns 14; if need is also 10, the answer is 11.
  return need != bodyLen ? need : bodyLen + 1;
}

void ReadExtensionItems(const unsigned char* body, unsigned int fixedLen, unsigned int bodyLen,
                        const ExtensionField* fields, size_t fieldCount, const char* what) {
  unsigned int pos = fixedLen;
  while (pos + 4 <= bodyLen) {
    uint16_t size = ReadU16(body + pos);
    uint16_t type = ReadU16(body + pos + 2);
    pos += 4;
    if (type == 0) return;
    // With fixedLen 120, an item of size 5 has its data at 124 and needs a body of at least 129
    // bytes.
    if (pos + size > bodyLen) {
      engine::log("%s: extension item type %u of %u bytes runs past the body (%u of %u)", what,
                  type, size, pos, bodyLen);
      return;
    }
    for (size_t i = 0; i < fieldCount; ++i) {
      if (fields[i].type == type) {
        CopyText(fields[i].text, fields[i].capacity, body + pos, size);
        break;
      }
    }
    // Advances by the full size even when the text was truncated or its type unknown, which keeps
    // the next head aligned.
    pos += size;
  }
}

// The caller must have reserved 4 + size bytes. Size goes before type: 16 and 1000 become 10 00 e8
// 03.
unsigned int WriteExtensionItem(unsigned char* dst, uint16_t type, const void* data,
                                uint16_t size) {
  dst[0] = static_cast<unsigned char>(size & 0xFF);
  dst[1] = static_cast<unsigned char>(size >> 8);
  dst[2] = static_cast<unsigned char>(type & 0xFF);
  dst[3] = static_cast<unsigned char>(type >> 8);
  if (size > 0) std::memcpy(dst + 4, data, size);
  return 4u + size;
}

void LogBody(const char* what, const void* body, unsigned int len) {
  static const char kHex[] = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(body);
  // At most 64 bytes are dumped, three characters each, whatever the body's length.
  unsigned int shown = std::min(len, 64u);
  std::string hex;
  hex.reserve(shown * 3);
  for (unsigned int i = 0; i < shown; ++i) {
    hex += kHex[p[i] >> 4];
    hex += kHex[p[i] & 0xF];
    hex += ' ';
  }
  engine::log("%s body %u bytes: %s%s", what, len, hex.c_str(), len > shown ? "..." : "");
}

}  // namespace wire
