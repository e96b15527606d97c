/*
 * Turns a client's password digest into a salted, iterated hash for storage and checks later
 * digests against it. Protecting draws a salt, derives 32 bytes and joins the settings, salt and
 * hash into one text. Matching takes that text apart, derives again with the salt and iteration
 * count found in it, and compares the results.
 */
#include "server/store/CPasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace ddzserver {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Upper bound for a count read from stored text, so that a damaged record cannot demand an endless
// derivation.
constexpr int kMaxIterations = 10000000;
const char kScheme[] = "pbkdf2-sha256";

std::string toHex(const unsigned char* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 0x0F]);
  }
  return out;
}

// Takes two digits per byte, in either case: "a3" becomes 10 * 16 + 3 = 163. Empty text succeeds
// with no bytes, so callers that need data must check for that; on failure the output may be
// partly filled.
bool fromHex(const std::string& text, std::vector<unsigned char>& out) {
  if (text.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    for (size_t j = i; j < i + 2; ++j) {
      char c = text[j];
      int nibble = (c >= '0' && c <= '9') ? c - '0'
                   : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                   : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                            : -1;
      if (nibble < 0) return false;
      value = value * 16 + nibble;
    }
    out.push_back(static_cast<unsigned char>(value));
  }
  return true;
}

// Writes exactly kHashBytes bytes, so the output buffer must have at least that size.
bool derive(const std::string& digest, const unsigned char* salt, size_t saltSize,
            int iterations, unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(digest.data(), static_cast<int>(digest.size()), salt,
                           static_cast<int>(saltSize), iterations, EVP_sha256(),
                           static_cast<int>(kHashBytes), out) == 1;
}

}  // namespace

// PBKDF2 needs at least one iteration, so 0 and negative settings become 1.
CPasswordHasher::CPasswordHasher(int iterations)
    : iterations_(iterations < 1 ? 1 : iterations) {}

std::string CPasswordHasher::protect(const std::string& digest) const {
  unsigned char salt[kSaltBytes];
  unsigned char hash[kHashBytes];
  if (RAND_bytes(salt, sizeof salt) != 1 || !derive(digest, salt, sizeof salt, iterations_, hash)) {
    engine::log("ddz-server store: cannot derive a password hash");
    return {};
  }
  return std::string(kScheme) + "$" + std::to_string(iterations_) + "$" +
         toHex(salt, sizeof salt) + "$" + toHex(hash, sizeof hash);
}

bool CPasswordHasher::matches(const std::string& digest, const std::string& stored) const {
  // scheme $ iterations $ salt $ hash
  size_t a = stored.find('$');
  // A missing separator is passed on as npos, so the single test of c covers all three.
  size_t b = a == std::string::npos ? a : stored.find('$', a + 1);
  size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
  if (c == std::string::npos || stored.compare(0, a, kScheme) != 0) return false;
  std::string count = stored.substr(a + 1, b - a - 1);
  // At most 8 digits keeps the number within int for atoi; the digit test also refuses signs and
  // spaces.
  if (count.empty() || count.size() > 8 || count.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // The stored count is used rather than iterations_, so a changed setting leaves older records
  // verifiable.
  int iterations = std::atoi(count.c_str());
  std::vector<unsigned char> salt, expected;
  // The length test matters for the comparison below, which reads kHashBytes bytes from the
  // expected hash.
  if (iterations < 1 || iterations > kMaxIterations ||
      !fromHex(stored.substr(b + 1, c - b - 1), salt) ||
      !fromHex(stored.substr(c + 1), expected) || salt.empty() ||
      expected.size() != kHashBytes) {
    return false;
  }
  unsigned char hash[kHashBytes];
  if (!derive(digest, salt.data(), salt.size(), iterations, hash)) return false;
  return CRYPTO_memcmp(hash, expected.data(), kHashBytes) == 0;
}

}  // namespace ddzserver
