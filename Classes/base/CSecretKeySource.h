// Where the key that protects stored secrets comes from. On the desktop it is a random
// key in its own owner-only file in the writable folder (CFileSecretKeySource); a device
// host that keeps keys itself (the Android key store) provides its own source.
//
// Threads: main thread only.
#pragma once

#include <array>
#include <cstddef>

class CSecretKeySource {
 public:
  static constexpr size_t kKeySize = 32;  // AES-256
  using Key = std::array<unsigned char, kKeySize>;

  virtual ~CSecretKeySource() = default;
  // Fills `key`, creating the key on first use. False when no key can be had (logged);
  // secrets can then be neither written nor read.
  virtual bool GetKey(Key& key) = 0;
};
