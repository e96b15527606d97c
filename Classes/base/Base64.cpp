/*
 * Encodes bytes through OpenSSL and decodes with a strict loop of its own. The decoder packs each
 * four characters into a 24-bit group and takes up to three bytes from it.
 */
#include "base/Base64.h"

#include <openssl/evp.h>

namespace {

// The six-bit value of an alphabet character, -1 for any other byte (padding included).
int SextetOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(const std::vector<unsigned char>& bytes) {
  // Four characters for each started group of three bytes, plus room for the zero EVP_EncodeBlock
  // appends: 4 bytes need 4 * 2 + 1 = 9, and the resize below leaves 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

bool Base64Decode(const std::string& text, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  std::vector<unsigned char> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    // Padding stands only in the last quantum: "xx==" or "xxx=".
    int padding = 0;
    if (last && text[at + 3] == '=') padding = text[at + 2] == '=' ? 2 : 1;
    int sextets[4] = {0, 0, 0, 0};
    // Padded places keep the value 0. A "=" anywhere else gives -1 and refuses the text.
    for (int i = 0; i < 4 - padding; ++i) {
      sextets[i] = SextetOf(static_cast<unsigned char>(text[at + i]));
      if (sextets[i] < 0) return false;
    }
    // "TQ==" gives 19 and 16, so the group is 0x4D0000 and yields the byte 0x4D. "TR==" gives
    // 0x4D1000, whose low 16 bits are not zero, and is refused.
    const unsigned long group = static_cast<unsigned long>(sextets[0]) << 18 |
                                static_cast<unsigned long>(sextets[1]) << 12 |
                                static_cast<unsigned long>(sextets[2]) << 6 |
                                static_cast<unsigned long>(sextets[3]);
    // The bits the padding leaves unused are zero in the encoder's text.
    if ((padding == 2 && (group & 0xFFFF) != 0) || (padding == 1 && (group & 0xFF) != 0)) {
      return false;
    }
    out.push_back(static_cast<unsigned char>(group >> 16));
    if (padding < 2) out.push_back(static_cast<unsigned char>(group >> 8 & 0xFF));
    if (padding < 1) out.push_back(static_cast<unsigned char>(group & 0xFF));
  }
  // Reached only when every group passed, so a failure midway leaves the caller's vector empty.
  bytes.swap(out);
  return true;
}
