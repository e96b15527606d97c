// Protects the password digests clients send (32 hexadecimal characters of an MD5 of
// the password): only a salted PBKDF2-HMAC-SHA256 of the digest is stored, in the text
// form "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", so the iteration count can
// be raised later without breaking stored accounts.
//
// Threads: stateless apart from its settings; any thread may call it.
#pragma once

#include <string>

namespace ddzserver {

class CPasswordHasher {
 public:
  static constexpr int kDefaultIterations = 20000;
  explicit CPasswordHasher(int iterations = kDefaultIterations);

  // A fresh random salt (16 bytes from RAND_bytes) each call; empty text on failure.
  std::string protect(const std::string& digest) const;
  // Compares in constant time; false for any malformed stored text.
  bool matches(const std::string& digest, const std::string& stored) const;

 private:
  int iterations_;
};

}  // namespace ddzserver
