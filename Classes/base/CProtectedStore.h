// Protected values in the application's key-value store: secrets (the password digests)
// are written encrypted with AES-256-GCM under the key of a CSecretKeySource and read
// back decrypted. The stored text is "ddzp1:" followed by base64 of nonce (12 bytes),
// cipher text and tag (16 bytes); the store key is bound into the tag, so a value moved
// under another key does not open. A plain value found under a key (written by an older
// client) is returned as it is and rewritten protected. A value that does not open is
// logged (never its contents), read as empty and left in the store untouched.
//
// No secret is ever written to a log.
//
// Threads: main thread only. Created on first use and never destroyed; ResetForTests()
// puts back the default key source (test fixtures call it in SetUp/TearDown).
#pragma once

#include <memory>
#include <string>

#include "base/CSecretKeySource.h"

class CProtectedStore {
 public:
  static constexpr const char* kPrefix = "ddzp1:";

  static CProtectedStore* getInstance();
  // Back to the default key source: the key file in the current writable folder.
  static void ResetForTests();

  // Installs the key source (null restores the default) and returns the previous one.
  std::unique_ptr<CSecretKeySource> SetKeySource(std::unique_ptr<CSecretKeySource> source);

  // Encrypts `secret` and stores it under `key`; false when no key is available or the
  // store could not be written. An empty secret is stored as the empty text.
  bool SaveSecret(const std::string& key, const std::string& secret);
  // The secret stored under `key`; "" when nothing is stored or it cannot be opened.
  std::string LoadSecret(const std::string& key);

  // True when `stored` has the protected form (whether or not it opens).
  static bool IsProtected(const std::string& stored);

  CProtectedStore(const CProtectedStore&) = delete;
  CProtectedStore& operator=(const CProtectedStore&) = delete;

 private:
  CProtectedStore();
  std::string Seal(const std::string& key, const std::string& secret, bool& ok);
  bool Open(const std::string& key, const std::string& stored, std::string& secret);

  std::unique_ptr<CSecretKeySource> source_;
};
